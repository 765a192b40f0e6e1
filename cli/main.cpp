// quorvel-cli: the scriptable face of the encryption engine.
#include "CliCommands.h"
#ifdef QUORVEL_HAVE_DATA
#include "CompanyListCommand.h"
#endif

#include "Console.h"
#include "SecretMemory.h"
#include "WorkerThreads.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>

using namespace quorvel::cli;

int main(int argc, char** argv)
{
    // Passwords and messages never end up in a core file.
    quorvel::platform::DisableCoreDumps();
    // Before any thread exists: an interruption takes back our temporary files and the terminal's echo.
    quorvel::platform::ExitCleanlyOnInterruption();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));

    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        PrintGeneralHelp(stderr);
        return ExitUsage;
    }
    if (arguments.at(1) == QLatin1String("--help") || arguments.at(1) == QLatin1String("-h")) {
        PrintGeneralHelp(stdout);
        return FinishStandardOutput() ? ExitSuccess : ExitFailure;
    }
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("encrypt-text"), EncryptTextCommand},
        {QStringLiteral("decrypt-text"), DecryptTextCommand},
        {QStringLiteral("encrypt-files"), EncryptFilesCommand},
        {QStringLiteral("decrypt-file"), DecryptFileCommand},
        {QStringLiteral("wipe"), WipeCommand},
#ifdef QUORVEL_HAVE_DATA
        {QStringLiteral("company-list"), CompanyListCommand},
#endif
    };
    const auto command = commands.find(arguments.at(1));
    if (command == commands.end()) {
        PrintError(QStringLiteral("unknown command '%1' (see quorvel-cli --help)").arg(arguments.at(1)));
        return ExitUsage;
    }
    int status = command->second(arguments.mid(1));
    quorvel::WorkerThreads::JoinAll();
    // No thread reads the password any more.
    WipeKeptSecrets();
    if (!FinishStandardOutput() && status == ExitSuccess)
        status = ExitFailure;
    return status;
}
