/*
 * Keeps each started worker thread in a process-wide list guarded by a mutex, so a thread outlives
 * whoever started it and is joined later. start first joins and drops workers whose shared
 * finished flag is set, then adds the new one. Each thread sets that flag once its work returns.
 * joinAll takes the whole list under the lock, joins outside it, and pumps application events
 * while waiting when it runs on the application thread. defaultDispatcher runs a call directly on
 * the application thread, or when there is no application object, and otherwise blocks on a queued
 * call into that thread.
 */
#include "WorkerThreads.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace quorvel {

ResultDispatcher defaultDispatcher()
{
    return [](const std::function<void()>& call) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            call();
            return;
        }
        // Blocks this worker until the application thread runs call, so that thread must keep
        // handling events, as joinAll does while waiting.
        QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
    };
}

namespace {

struct Worker
{
    std::thread thread;
    // The thread's lambda holds the flag as well, so moving the Worker into the list does not
    // disturb the flag the thread writes.
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

std::mutex& workersMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::list<Worker>& workers()
{
    static std::list<Worker> list;
    return list;
}

void reapFinished(std::list<Worker>& list)
{
    for (auto it = list.begin(); it != list.end();) {
        if (it->finished->load()) {
            // The flag is stored only after the work returns, so this join waits at most for the
            // thread to exit.
            it->thread.join();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

std::atomic<bool>& failNextStart()
{
    static std::atomic<bool> fail {false};
    return fail;
}

} // namespace

void WorkerThreads::failNextStartForTesting()
{
    failNextStart() = true;
}

void WorkerThreads::start(std::function<void()> work)
{
    // exchange clears the flag, so only the one next start fails.
    if (failNextStart().exchange(false))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    std::lock_guard lock(workersMutex());
    reapFinished(workers());
    Worker worker;
    worker.thread = std::thread([work = std::move(work), finished = worker.finished]() {
        work();
        finished->store(true);
    });
    workers().push_back(std::move(worker));
}

void WorkerThreads::joinAll()
{
    std::list<Worker> running;
    {
        std::lock_guard lock(workersMutex());
        running.swap(workers());
    }
    // A worker may be waiting for the application thread to run its result:
    // keep serving those calls while waiting, or both would wait forever.
    QCoreApplication* app = QCoreApplication::instance();
    const bool onApplicationThread = app && QThread::currentThread() == app->thread();
    for (Worker& worker : running) {
        while (onApplicationThread && !worker.finished->load()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        worker.thread.join();
    }
}

} // namespace quorvel
