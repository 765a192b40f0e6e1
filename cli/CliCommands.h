#pragma once

#include <QStringList>

#include <cstdio>

namespace quorvel::cli {

enum ExitCode { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// Each command takes its own arguments (the command name first) and returns
// the process exit code.
int encryptTextCommand(const QStringList& arguments);
int decryptTextCommand(const QStringList& arguments);
int encryptFilesCommand(const QStringList& arguments);
int decryptFileCommand(const QStringList& arguments);
int wipeCommand(const QStringList& arguments);

// The overview of the commands: on stdout when asked for, on stderr when the command is missing.
void printGeneralHelp(std::FILE* stream);

// "quorvel-cli: MESSAGE" on stderr, with control characters (terminal escapes, line breaks) and bidirectional
// overrides shown as \xNN or \uNNNN: names and paths in a message may come from a received package.
void printError(const QString& message);
QString escapeControlCharacters(const QString& text);

// Writes to stdout, flushes and reports a failure (a full disk, a closed pipe, /dev/full) on stderr.
bool writeStandardOutput(const QByteArray& bytes);
// Flushes and closes stdout at the end; false (after saying why) when something written earlier did not arrive.
bool finishStandardOutput();

// A secret (a password, a company key) whose buffer is overwritten with zeros at the end of the program, once no
// thread uses it any more: also the copies the engine made of it share that buffer. Kept out of swap while it lives,
// where the system allows.
void keepSecretForWiping(const QString& secret);
void wipeKeptSecrets();

} // namespace quorvel::cli
