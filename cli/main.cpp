// quorvel-cli: the scriptable face of the encryption engine.
#include "CliCommands.h"
#ifdef QUORVEL_HAVE_DATA
#include "CompanyListCommand.h"
#endif

#include "Console.h"
#include "SecretMemory.h"
#include "WorkerThreads.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <system_error>

using namespace quorvel::cli;

namespace {

// The argument as a terminal may show it: bytes outside printable ASCII as \xNN.
QString escapedBytes(const char* argument)
{
    QString shown;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(argument); *c; ++c)
        shown += (*c >= 0x20 && *c < 0x7F) ? QString(QChar(*c))
                                           : QStringLiteral("\\x%1").arg(*c, 2, 16, QLatin1Char('0'));
    return shown;
}

// Arguments are read as UTF-8. A file name that is not (an old archive's Latin-1 name, say) would turn into another
// name that does not exist, and the file would be reported unreadable; such an argument is named and refused.
const char* argumentNotUtf8(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        [[maybe_unused]] const QString decoded = decoder(QByteArrayView(argv[i]));
        if (decoder.hasError())
            return argv[i];
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // Passwords and messages never end up in a core file.
    quorvel::platform::disableCoreDumps();
    // Before any thread exists: an interruption takes back our temporary files and the terminal's echo.
    quorvel::platform::exitCleanlyOnInterruption();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));

    if (const char* argument = argumentNotUtf8(argc, argv)) {
        printError(QStringLiteral("the name %1 is not valid UTF-8, and this program reads names as UTF-8: rename the "
                                  "file (convmv does it for many files) and try again")
                       .arg(escapedBytes(argument)));
        return ExitUsage;
    }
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
        {QStringLiteral("encrypt-text"), encryptTextCommand},
        {QStringLiteral("decrypt-text"), decryptTextCommand},
        {QStringLiteral("encrypt-files"), encryptFilesCommand},
        {QStringLiteral("decrypt-file"), decryptFileCommand},
        {QStringLiteral("wipe"), wipeCommand},
#ifdef QUORVEL_HAVE_DATA
        {QStringLiteral("company-list"), companyListCommand},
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
