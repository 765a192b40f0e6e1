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
#include <new>
#include <system_error>

using namespace quorvel::cli;

int main(int argc, char** argv)
{
    // Passwords and messages never end up in a core file.
    quorvel::platform::disableCoreDumps();
    // Before any thread exists: an interruption takes back our temporary files and the terminal's echo.
    quorvel::platform::exitCleanlyOnInterruption();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));

    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        printGeneralHelp(stderr);
        return ExitUsage;
    }
    if (arguments.at(1) == QLatin1String("--help") || arguments.at(1) == QLatin1String("-h")) {
        printGeneralHelp(stdout);
        return finishStandardOutput() ? ExitSuccess : ExitFailure;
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
        printError(QStringLiteral("unknown command '%1' (see quorvel-cli --help)").arg(arguments.at(1)));
        return ExitUsage;
    }
    int status = ExitFailure;
    try {
        status = command->second(arguments.mid(1));
    } catch (const std::bad_alloc&) {
        // An input too large for the memory at hand is a failure to report, not a reason to abort.
        printError(QStringLiteral("%1: not enough memory").arg(arguments.at(1)));
    } catch (const std::system_error& error) {
        // A worker thread that could not be started, for one.
        printError(QStringLiteral("%1: %2").arg(arguments.at(1), QString::fromLocal8Bit(error.what())));
    } catch (const std::exception& error) {
        printError(QStringLiteral("%1: %2").arg(arguments.at(1), QString::fromUtf8(error.what())));
    }
    quorvel::WorkerThreads::joinAll();
    // No thread reads the password any more.
    wipeKeptSecrets();
    if (!finishStandardOutput() && status == ExitSuccess)
        status = ExitFailure;
    return status;
}
