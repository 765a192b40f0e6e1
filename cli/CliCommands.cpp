#include "CliCommands.h"

#include "SecureWipe.h"
#include "PasswordInput.h"
#include "Console.h"
#include "PackageEngine.h"
#include "OutputFolder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <memory>

namespace quorvel::cli {

namespace {

const QString DocumentsFolderName = QStringLiteral("Quorvel");

void fail(const QString& message)
{
    std::fprintf(stderr, "quorvel-cli: %s\n", qPrintable(message));
}

// Parses the arguments of one command. Returns false, having printed what
// went wrong (or the help), when the command should stop with `status`.
bool parseArguments(QCommandLineParser& parser, const QStringList& arguments, const QString& description, int& status)
{
    parser.setApplicationDescription(description);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        status = ExitUsage;
        return false;
    }
    if (parser.isSet(help)) {
        // The parser names the program by its path; the usage line names the command too.
        QString text = parser.helpText();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        const QString firstLine = text.left(lineEnd);
        const qsizetype options = firstLine.indexOf(QLatin1String(" [options]"));
        text.replace(0, options < 0 ? lineEnd : options,
                     QStringLiteral("Usage: quorvel-cli %1").arg(arguments.value(0)));
        std::fputs(qPrintable(text), stdout);
        status = ExitSuccess;
        return false;
    }
    return true;
}

QCommandLineOption passwordFileOption()
{
    return {
        QStringLiteral("password-file"),
        QStringLiteral("Read the password from the first line of FILE (else from QUORVEL_PASSWORD, else a prompt)."),
        QStringLiteral("FILE")};
}

QCommandLineOption documentsOption()
{
    return {QStringLiteral("documents"),
            QStringLiteral("Documents root for the copies kept of messages (default: the user's documents folder/%1).")
                .arg(DocumentsFolderName),
            QStringLiteral("DIR")};
}

QCommandLineOption noSealOption()
{
    return {QStringLiteral("no-seal"),
            QStringLiteral("Write no seal: the bytes older programs write, for a peer that cannot read sealed input.")};
}

QCommandLineOption requireSealOption()
{
    return {QStringLiteral("require-seal"),
            QStringLiteral("Refuse input without a seal (made by an older program or with the seal turned off).")};
}

// Says on stderr what the seal of an opened input told; a broken or refused one is in the failure's text.
void reportSeal(SealStatus status)
{
    if (status == SealStatus::Verified) {
        std::fputs("seal: verified\n", stderr);
    } else if (status == SealStatus::NotVerified) {
        std::fputs("seal: not verified\n", stderr);
    }
}

QString documentsRoot(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("documents"))) {
        return QDir(parser.value(QStringLiteral("documents"))).absolutePath();
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(DocumentsFolderName);
}

bool obtainPassword(const QCommandLineParser& parser, QString& password)
{
    const PasswordResult result = ReadPassword(parser.value(QStringLiteral("password-file")));
    if (!result.error.isEmpty()) {
        fail(result.error);
        return false;
    }
    password = result.password;
    return true;
}

QByteArray readStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    return input.readAll();
}

void writeStandardOutput(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// A progress bar on stderr, drawn only for a terminal.
ProgressHandler progressBar()
{
    if (!platform::IsTerminal(platform::StandardStream::Error)) {
        return {};
    }
    auto lastShown = std::make_shared<std::atomic<int>>(-1);
    return [lastShown](qint64 done, qint64 total) {
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        if (percent == lastShown->exchange(percent)) {
            return;
        }
        const int width = 40;
        const int filled = percent * width / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, ' ').constData(), percent);
        if (percent >= 100) {
            std::fputs("\n", stderr);
        }
        std::fflush(stderr);
    };
}

// Runs an engine operation with the progress bar on stderr.
PackageResult runWithProgress(PackageEngine::Operation operation, const PackageRequest& request)
{
    PackageEngine engine;
    engine.onProgress = progressBar();
    return runAndWait(engine, operation, request);
}

} // namespace

void PrintGeneralHelp(std::FILE* stream)
{
    std::fputs("Usage: quorvel-cli COMMAND [OPTIONS]\n"
               "\n"
               "Encrypts and decrypts messages and files for people who share a password.\n"
               "\n"
               "Commands:\n"
               "  encrypt-text    message on stdin, armoured text on stdout\n"
               "  decrypt-text    armoured text on stdin, message on stdout\n"
               "  encrypt-files   pack a message and files into one .aes package\n"
               "  decrypt-file    open a .aes package into a folder\n"
               "  wipe            securely wipe a file, or empty a folder tree\n"
#ifdef QUORVEL_HAVE_DATA
               "  company-list    build an organisation's company contact list (.cpwl) from two CSV files\n"
#endif
               "\n"
               "The password comes from --password-file FILE (its first line), else from the\n"
               "environment variable QUORVEL_PASSWORD, else from a prompt when stdin is a terminal.\n"
               "New packages and texts carry a seal that shows any change made after packing\n"
               "(--no-seal leaves it out). Opening says \"seal: verified\" or \"seal: not verified\"\n"
               "on stderr and refuses a broken seal (with --require-seal also a missing one).\n"
               "Exit status: 0 success, 1 encryption or decryption failed (a broken or refused\n"
               "seal too), 2 usage error or unreadable input.\n"
               "Run 'quorvel-cli COMMAND --help' for the options of a command.\n",
               stream);
}

int EncryptTextCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption peer(QStringLiteral("peer-id"), QStringLiteral("User ID of the contact."),
                                  QStringLiteral("ID"));
    parser.addOptions({passwordFileOption(), documentsOption(), peer, noSealOption()});
    int status = ExitSuccess;
    if (!parseArguments(parser, arguments,
                        QStringLiteral("Reads a message (UTF-8) from stdin and writes its armoured text to stdout."),
                        status)) {
        return status;
    }
    PackageRequest request;
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    request.message = QString::fromUtf8(readStandardInput());
    if (request.message.isEmpty()) {
        fail(QStringLiteral("the message on stdin is empty"));
        return ExitUsage;
    }
    request.copiesRoot = QDir(documentsRoot(parser)).filePath(QStringLiteral("Encrypted"));
    request.peerUserId = parser.value(peer);
    request.sealNewOutput = !parser.isSet(QStringLiteral("no-seal"));
    PackageEngine engine;
    PackageResult result;
    engine.onResult = [&result](PackageEngine*, const PackageResult& delivered) { result = delivered; };
    try {
        engine.encryptText(request);
    } catch (const std::exception& error) {
        fail(QStringLiteral("could not keep a copy of the text: %1").arg(result.errorText));
    }
    if (!result.success) {
        fail(QStringLiteral("encryption failed: %1").arg(result.errorText));
        return ExitFailure;
    }
    writeStandardOutput(result.armouredText.toLatin1());
    return ExitSuccess;
}

int DecryptTextCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption peer(QStringLiteral("peer-id"), QStringLiteral("User ID of the contact."),
                                  QStringLiteral("ID"));
    parser.addOptions({passwordFileOption(), documentsOption(), peer, requireSealOption()});
    int status = ExitSuccess;
    if (!parseArguments(parser, arguments,
                        QStringLiteral("Reads an armoured text from stdin and writes its message to stdout."),
                        status)) {
        return status;
    }
    PackageRequest request;
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    request.armouredText = QString::fromLatin1(readStandardInput());
    if (request.armouredText.trimmed().isEmpty()) {
        fail(QStringLiteral("the text on stdin is empty"));
        return ExitUsage;
    }
    request.copiesRoot = documentsRoot(parser);
    request.peerUserId = parser.value(peer);
    request.requireSeal = parser.isSet(QStringLiteral("require-seal"));
    const PackageResult result = runWithProgress(&PackageEngine::decryptText, request);
    reportSeal(result.seal);
    if (!result.success) {
        fail(QStringLiteral("decryption failed: %1").arg(result.errorText));
        return ExitFailure;
    }
    writeStandardOutput(result.message.toUtf8());
    return ExitSuccess;
}

int EncryptFilesCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder that receives PEER/package.aes."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption own(QStringLiteral("own-id"), QStringLiteral("Your own user ID."), QStringLiteral("ID"));
    const QCommandLineOption peer(QStringLiteral("peer-id"), QStringLiteral("User ID of the contact (default nsu)."),
                                  QStringLiteral("ID"));
    const QCommandLineOption message(QStringLiteral("message"), QStringLiteral("Message to pack with the files."),
                                     QStringLiteral("TEXT"));
    const QCommandLineOption messageFile(QStringLiteral("message-file"),
                                         QStringLiteral("Read the message (UTF-8) from FILE."), QStringLiteral("FILE"));
    parser.addOptions({passwordFileOption(), out, own, peer, message, messageFile, noSealOption()});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to pack."), QStringLiteral("FILE..."));
    int status = ExitSuccess;
    if (!parseArguments(parser, arguments, QStringLiteral("Packs a message and files into one package."), status)) {
        return status;
    }
    if (!parser.isSet(out) || !parser.isSet(own) || parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("encrypt-files needs --out DIR, --own-id ID and at least one FILE"));
        return ExitUsage;
    }
    if (parser.isSet(message) && parser.isSet(messageFile)) {
        fail(QStringLiteral("give either --message or --message-file, not both"));
        return ExitUsage;
    }
    PackageRequest request;
    if (parser.isSet(messageFile)) {
        QFile file(parser.value(messageFile));
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read %1").arg(file.fileName()));
            return ExitUsage;
        }
        request.message = QString::fromUtf8(file.readAll());
    } else {
        request.message = parser.value(message);
    }
    for (const QString& path : parser.positionalArguments()) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            fail(QStringLiteral("cannot read %1").arg(path));
            return ExitUsage;
        }
        request.files.append(info.absoluteFilePath());
    }
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    request.outputFolder = QDir(parser.value(out)).absolutePath();
    request.ownUserId = parser.value(own);
    request.peerUserId = parser.value(peer);
    request.sealNewOutput = !parser.isSet(QStringLiteral("no-seal"));
    const PackageResult result = runWithProgress(&PackageEngine::encryptFiles, request);
    if (!result.success) {
        fail(QStringLiteral("encryption failed; no package was written: %1").arg(result.errorText));
        return ExitFailure;
    }
    writeStandardOutput(result.packagePath.toUtf8() + "\n");
    return ExitSuccess;
}

int DecryptFileCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Folder for the message and the files (created if missing)."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption peer(QStringLiteral("peer-id"), QStringLiteral("User ID of the contact."),
                                  QStringLiteral("ID"));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QStringLiteral("Replace files of the same name in DIR (by default new files get the next free name)."));
    parser.addOptions({passwordFileOption(), documentsOption(), out, peer, overwrite, requireSealOption()});
    parser.addPositionalArgument(QStringLiteral("PACKAGE"), QStringLiteral("The .aes package to open."));
    int status = ExitSuccess;
    if (!parseArguments(parser, arguments, QStringLiteral("Opens a package into a folder."), status)) {
        return status;
    }
    if (!parser.isSet(out) || parser.positionalArguments().size() != 1) {
        fail(QStringLiteral("decrypt-file needs --out DIR and exactly one PACKAGE"));
        return ExitUsage;
    }
    const QFileInfo package(parser.positionalArguments().first());
    if (!package.isFile() || !package.isReadable()) {
        fail(QStringLiteral("cannot read %1").arg(package.filePath()));
        return ExitUsage;
    }
    PackageRequest request;
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    const QString outputFolder = QDir(parser.value(out)).absolutePath();
    const bool createdFolder = !QFileInfo::exists(outputFolder);
    try {
        platform::MakeFolders(outputFolder);
    } catch (const platform::FileWriteError& error) {
        fail(error.Message());
        return ExitUsage;
    }
    request.overwriteExisting = parser.isSet(overwrite);
    request.package = package.absoluteFilePath();
    request.outputFolder = outputFolder;
    request.copiesRoot = documentsRoot(parser);
    request.peerUserId = parser.value(peer);
    request.requireSeal = parser.isSet(QStringLiteral("require-seal"));
    const PackageResult result = runWithProgress(&PackageEngine::decryptFile, request);
    reportSeal(result.seal);
    if (!result.success) {
        if (createdFolder) {
            QDir().rmdir(outputFolder); // only when it stayed empty
        }
        fail(QStringLiteral("decryption failed: %1").arg(result.errorText));
        return ExitFailure;
    }
    QByteArray listing;
    for (const QString& path : result.outputFiles) {
        listing += path.toUtf8() + "\n";
    }
    writeStandardOutput(listing);
    return ExitSuccess;
}

int WipeCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("A file to wipe, or a folder to empty."));
    int status = ExitSuccess;
    if (!parseArguments(parser, arguments,
                        QStringLiteral("Overwrites a file with random data and deletes it; for a folder, every file "
                                       "below it, then its empty sub-folders (the folder itself stays)."),
                        status)) {
        return status;
    }
    if (parser.positionalArguments().size() != 1) {
        fail(QStringLiteral("wipe needs exactly one PATH"));
        return ExitUsage;
    }
    const QFileInfo target(parser.positionalArguments().first());
    if (!target.exists() && !target.isSymLink()) {
        fail(QStringLiteral("%1 does not exist").arg(target.filePath()));
        return ExitUsage;
    }
    try {
        QStringList problems;
        const bool wiped = target.isDir() && !target.isSymLink() ? WipeFolder(target.filePath(), &problems)
                                                                 : WipeFile(target.filePath(), &problems);
        if (!wiped) {
            fail(QStringLiteral("some data could not be wiped below %1").arg(target.filePath()));
            for (const QString& problem : std::as_const(problems)) {
                fail(problem);
            }
            return ExitFailure;
        }
    } catch (const WipeOpenError& error) {
        fail(QStringLiteral("cannot open %1 for wiping (read-only, in use or not accessible)").arg(error.Path()));
        return ExitUsage;
    }
    return ExitSuccess;
}

} // namespace quorvel::cli
