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

} // namespace quorvel::cli
