#pragma once

#include <QStringList>

#include <cstdio>

namespace quorvel::cli {

enum ExitCode { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// Each command takes its own arguments (the command name first) and returns
// the process exit code.
int EncryptTextCommand(const QStringList& arguments);
int DecryptTextCommand(const QStringList& arguments);
int EncryptFilesCommand(const QStringList& arguments);
int DecryptFileCommand(const QStringList& arguments);
int WipeCommand(const QStringList& arguments);

// The overview of the commands: on stdout when asked for, on stderr when the command is missing.
void PrintGeneralHelp(std::FILE* stream);

// "quorvel-cli: MESSAGE" on stderr, with control characters (terminal escapes, line breaks) and bidirectional
// overrides shown as \xNN or \uNNNN: names and paths in a message may come from a received package.
void PrintError(const QString& message);
QString EscapeControlCharacters(const QString& text);

// Writes to stdout, flushes and reports a failure (a full disk, a closed pipe, /dev/full) on stderr.
bool WriteStandardOutput(const QByteArray& bytes);
// Flushes and closes stdout at the end; false (after saying why) when something written earlier did not arrive.
bool FinishStandardOutput();

// A secret (a password, a company key) whose buffer is overwritten with zeros at the end of the program, once no
// thread uses it any more: also the copies the engine made of it share that buffer. Kept out of swap while it lives,
// where the system allows.
void KeepSecretForWiping(const QString& secret);
void WipeKeptSecrets();

} // namespace quorvel::cli
