#include "Console.h"

#include "OutputFolder.h"

#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>

namespace quorvel::platform {

namespace {

// The terminal settings to restore while the echo is off.
struct SavedTerminal
{
    std::mutex mutex;
    bool hidden = false;
    termios settings {};
};

SavedTerminal& savedTerminal()
{
    static SavedTerminal* saved = new SavedTerminal; // still there while the process ends
    return *saved;
}

void restoreTerminal()
{
    SavedTerminal& saved = savedTerminal();
    std::lock_guard lock(saved.mutex);
    if (saved.hidden) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.settings);
        saved.hidden = false;
    }
}

sigset_t interruptionSignals()
{
    sigset_t caught;
    sigemptyset(&caught);
    sigaddset(&caught, SIGINT);
    sigaddset(&caught, SIGTERM);
    sigaddset(&caught, SIGHUP);
    return caught;
}

} // namespace

bool isTerminal(StandardStream stream)
{
    switch (stream) {
    case StandardStream::Input:
        return ::isatty(STDIN_FILENO) == 1;
    case StandardStream::Output:
        return ::isatty(STDOUT_FILENO) == 1;
    case StandardStream::Error:
        return ::isatty(STDERR_FILENO) == 1;
    }
    return false;
}

std::string readLineWithoutEcho()
{
    {
        SavedTerminal& saved = savedTerminal();
        std::lock_guard lock(saved.mutex);
        if (::tcgetattr(STDIN_FILENO, &saved.settings) == 0) {
            termios silent = saved.settings;
            silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            saved.hidden = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
        }
    }
    std::string line;
    std::getline(std::cin, line);
    restoreTerminal();
    return line;
}

void exitCleanlyOnInterruption()
{
    const sigset_t caught = interruptionSignals();
    if (::pthread_sigmask(SIG_BLOCK, &caught, nullptr) != 0) {
        return;
    }
    try {
        std::thread([caught] {
            int received = 0;
            while (::sigwait(&caught, &received) != 0) { }
            removeOwnTemporaries();
            restoreTerminal();
            // The prompt's line was never ended.
            const char newline = '\n';
            if (::isatty(STDERR_FILENO) == 1) {
                [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, &newline, 1);
            }
            ::_exit(128 + received);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait for the signals (the system's limit of threads or memory): they keep their default
        // effect, and a temporary an interruption leaves behind is removed by the next run in its folder.
        ::pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
    }
}

} // namespace quorvel::platform
