#pragma once

// The terminal and the signals of a command-line program: what a console needs from the system, kept out of the
// program itself.

#include <string>

namespace quorvel::platform {

enum class StandardStream { Input, Output, Error };

bool isTerminal(StandardStream stream);

// Reads one line from standard input with the terminal's echo off (echo stays as it is when the input is no
// terminal). The echo comes back on every way out, an interruption included. The line ends without its newline.
std::string readLineWithoutEcho();

// From now on an interrupt, termination or hang-up signal removes this process's temporary files, restores the
// terminal and ends the process with 128 + the signal's number (130 for Ctrl-C, 143 for a termination request).
// Call it first thing in main, before any thread starts, so that every thread leaves the signals to the one
// thread that handles them.
void exitCleanlyOnInterruption();

} // namespace quorvel::platform
