/*
 * Implements the command-line commands that encrypt and decrypt texts and packages and that wipe
 * files. Each command parses its own options with parseArguments, builds a request (through
 * PackageFolders where copies are kept), obtains the password, runs one PackageEngine operation to
 * its end with runAndWait, and turns a failed result into words with failureText. Passwords are
 * added to a shared, mutex-guarded list so that wipeKeptSecrets can zero and unlock them later.
 * Writes to stdout go through writeStandardOutput and finishStandardOutput, which share one flag
 * so that a failure is reported once. Every error line passes through escapeControlCharacters
 * before it reaches stderr.
 */
#include "CliCommands.h"

#include "Console.h"
#include "OutputFolder.h"
#include "PackageEngine.h"
#include "PackageFolders.h"
#include "PasswordInput.h"
#include "SecretMemory.h"
#include "SecureWipe.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace quorvel::cli {

namespace {

// The default folder under the user's documents location. It is also named in the help text of
// --documents.
const QString DocumentsFolderName = QStringLiteral("Quorvel");

void fail(const QString& message)
{
    printError(message);
}

// Appends ": reason" only when the failure carries a system reason, e.g. "cannot read a.txt:
// Permission denied".
QString withReason(const QString& text, const PackageFailure& failure)
{
    return failure.systemReason.isEmpty() ? text : text + QStringLiteral(": ") + failure.systemReason;
}

// The words for a LimitReached failure, filled in from the failure's limitValue and path. A
// file-size limit reuses the system's text for EFBIG. Limit::None falls through to the generic
// sentence.
QString limitText(const PackageFailure& failure)
{
    using Limit = PackageFailure::Limit;
    switch (failure.limit) {
    case Limit::EntryCount:
        return QStringLiteral("the package holds more than %1 entries; at most %1 are read").arg(failure.limitValue);
    case Limit::NameListSize:
        return QStringLiteral("the package's list of file names is larger than %1 bytes; it is not read")
            .arg(failure.limitValue);
    case Limit::EntrySize:
        return QStringLiteral("cannot pack %1: a package entry holds at most %2 bytes")
            .arg(failure.path)
            .arg(failure.limitValue);
    case Limit::FileSystemFileSize:
        return QStringLiteral("cannot write %1: %2").arg(failure.path, QString::fromLocal8Bit(std::strerror(EFBIG)));
    case Limit::NamesOfTheDay:
        return QStringLiteral("cannot store the package in %1: every name of the day is taken").arg(failure.path);
    case Limit::StorableName:
        return QStringLiteral("the package names a file that cannot be stored: \"%1\"").arg(failure.path);
    case Limit::None:
        break;
    }
    return QStringLiteral("a limit was reached");
}

// The command line's words for a failed operation: what failed, where and why.
QString failureText(const PackageFailure& failure, PackageOperation operation)
{
    using Kind = PackageFailure::Kind;
    // The text operations speak of "the text", where the file operations speak of "the package".
    const bool text = operation == PackageOperation::DecryptText || operation == PackageOperation::EncryptText;
    QString said;
    switch (failure.kind) {
    // A failure of kind None shares the words of Unexpected, so every failure still prints
    // something.
    case Kind::None:
    case Kind::Unexpected:
        said = QStringLiteral("an unexpected error");
        break;
    case Kind::NothingToDo:
        said = QStringLiteral("nothing to do: the password or the content is empty");
        break;
    case Kind::WrongPasswordOrNotPackage:
        said = text ? QStringLiteral("wrong password, or the text is damaged or not a message")
                    : QStringLiteral("wrong password, or the package is damaged or not a package");
        break;
    case Kind::Damaged:
        said = text ? QStringLiteral("the text is damaged: the password fits, but it does not read to its end")
                    : QStringLiteral("the package is damaged: the password fits, but it does not read to its end");
        break;
    case Kind::SealBroken:
        said = QStringLiteral("The package was changed or damaged after it was packed.");
        break;
    case Kind::SealMissing:
        said = QStringLiteral("Refused: it carries no seal, and unsealed packages are not accepted.");
        break;
    case Kind::CannotRead:
        said = withReason(QStringLiteral("cannot read %1").arg(failure.path), failure);
        break;
    case Kind::ChangedWhileReading:
        said = QStringLiteral("%1 changed while it was being packed").arg(failure.path);
        break;
    case Kind::CannotWrite:
        said = withReason(QStringLiteral("cannot write %1").arg(failure.path), failure);
        break;
    // NoSpace uses the system's text for ENOSPC, not the failure's systemReason.
    case Kind::NoSpace:
        said = QStringLiteral("cannot write %1: %2").arg(failure.path, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        break;
    case Kind::LimitReached:
        said = limitText(failure);
        break;
    case Kind::NoResources:
        said = withReason(QStringLiteral("the system has not enough memory or threads left"), failure);
        break;
    }
    // When several files failed, the count leads and the first failure's words follow, e.g. "3
    // files could not be stored; the first: cannot write b.txt".
    if (failure.failedFiles > 1) {
        said = QStringLiteral("%1 files could not be stored; the first: %2").arg(failure.failedFiles).arg(said);
    }
    return said;
}

// The passwords registered for wiping, with the mutex that every access to the list takes.
struct KeptSecrets
{
    std::mutex mutex;
    std::vector<QString> secrets;
};

// A function-local static, created on first use and shared by keepSecretForWiping and
// wipeKeptSecrets.
KeptSecrets& keptSecrets()
{
    static KeptSecrets kept;
    return kept;
}

// Parses the arguments of one command. Returns false, having printed what
// went wrong (or the help), when the command should stop with `status`.
bool parseArguments(QCommandLineParser& parser, const QStringList& arguments, const QString& description, int& status)
{
    parser.setApplicationDescription(description);
    // Options are still taken after positional arguments, so "decrypt-file pkg.aes --out dir"
    // parses like "--out dir pkg.aes".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    // A parse error is printed and ends the command with ExitUsage.
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        status = ExitUsage;
        return false;
    }
    // Help also stops the command, with ExitSuccess, because nothing else is to be done.
    if (parser.isSet(help)) {
        // The parser names the program by its path; the usage line names the command too.
        QString text = parser.helpText();
        // The first argument, which the parser treats as the program name, is the command word.
        // Everything before " [options]" on the first line becomes "Usage: quorvel-cli
        // decrypt-file". Without " [options]", the whole first line is replaced.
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

// A --documents value is made absolute. Otherwise the root is the Quorvel folder inside the user's
// writable documents location.
QString documentsRoot(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("documents"))) {
        return QDir(parser.value(QStringLiteral("documents"))).absolutePath();
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(DocumentsFolderName);
}

// On failure the reason has already been printed and callers return ExitUsage. On success the
// password is also registered for wiping.
bool obtainPassword(const QCommandLineParser& parser, QString& password)
{
    const PasswordResult result = readPassword(parser.value(QStringLiteral("password-file")));
    if (!result.error.isEmpty()) {
        fail(result.error);
        return false;
    }
    password = result.password;
    keepSecretForWiping(password);
    return true;
}

// Reads stdin to its end. If stdin cannot be opened, it returns an empty array, which encrypt-text
// rejects as an empty message.
QByteArray readStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    return input.readAll();
}

// Standard input of which a first part was read already: that part, then the rest as it comes.
class ResumedStandardInput : public QIODevice
{
public:
    // Opens both stdin and this device unbuffered, so reads pass straight through to the source.
    explicit ResumedStandardInput(QByteArray head)
        : m_head(std::move(head))
    {
        m_rest.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Sequential: the device offers no seeking and no size, only reading in order.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The head is served first, possibly over several calls, and only then is stdin read.
        if (m_offset < m_head.size()) {
            const qint64 count = qMin(maxSize, m_head.size() - m_offset);
            std::memcpy(data, m_head.constData() + m_offset, size_t(count));
            m_offset += count;
            return count;
        }
        return m_rest.read(data, maxSize);
    }
    // Read-only: every write is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_offset = 0;
    QFile m_rest;
};

// An armoured text that fits in this is read whole; a longer one is decoded as it arrives, so that a huge input
// (junk, most likely) costs no more memory than its message.
constexpr qint64 WholeTextLimit = 1024 * 1024;

// The armoured text on stdin: whole when it is short (armouredText), else as a stream (armouredInput).
void takeArmouredText(DecryptTextRequest& request)
{
    // If stdin cannot be opened, neither field is set, and the caller reports an empty text.
    QFile input;
    // Unbuffered: nothing is read ahead of what is asked for, so the rest can be read on through stdin.
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return;
    }
    // A pipe gives what has arrived so far: read on until the head is full or the input has ended.
    QByteArray head;
    // got starts at 1 so the loop runs at least once. The loop stops on an empty read or once head
    // holds more than the limit. For a 2 MiB pipe it stops at 1,048,577 bytes, one over the limit,
    // and those bytes are replayed before the rest.
    for (qint64 got = 1; got > 0 && head.size() <= WholeTextLimit;) {
        const QByteArray more = input.read(WholeTextLimit + 1 - head.size());
        got = more.size();
        head += more;
    }
    // At most 1 MiB: the whole text, read as Latin-1.
    if (head.size() <= WholeTextLimit) {
        request.armouredText = QString::fromLatin1(head);
        return;
    }
    // Over the limit, the bytes already read go ahead of the remaining stdin as one stream for the
    // engine.
    request.armouredInput = std::make_shared<ResumedStandardInput>(std::move(head));
}

// A progress bar on stderr, drawn only for a terminal.
ProgressHandler progressBar()
{
    // Not a terminal: an empty handler, so no progress is drawn.
    if (!platform::isTerminal(platform::StandardStream::Error)) {
        return {};
    }
    // Starts at -1 so the first call always draws. exchange redraws only when the percentage
    // changes: a thousand calls within one percent draw once.
    auto lastShown = std::make_shared<std::atomic<int>>(-1);
    return [lastShown](qint64 done, qint64 total) {
        // A total of 0 counts as finished, which avoids dividing by zero.
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        if (percent == lastShown->exchange(percent)) {
            return;
        }
        const int width = 40;
        // Forty columns: 37% gives 37*40/100 = 14 '#' and 26 spaces.
        const int filled = percent * width / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, ' ').constData(), percent);
        // At 100% the bar ends its line, so later stderr output starts on a new one.
        if (percent >= 100) {
            std::fputs("\n", stderr);
        }
        std::fflush(stderr);
    };
}

// Runs an engine operation with the progress bar on stderr.
template <typename Request>
PackageResult runWithProgress(void (PackageEngine::*operation)(const Request&), const Request& request)
{
    // The engine lives only for this call; runAndWait returns once the operation has ended.
    PackageEngine engine;
    engine.onProgress = progressBar();
    return runAndWait(engine, operation, request);
}

} // namespace

QString escapeControlCharacters(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        const bool bidiOverride = (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
        if (control)
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (bidiOverride)
            shown += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void printError(const QString& message)
{
    // Every error line carries the "quorvel-cli:" prefix and has its control characters escaped.
    std::fprintf(stderr, "quorvel-cli: %s\n", escapeControlCharacters(message).toUtf8().constData());
}

namespace {
// A failed write to stdout is reported once, where it happened.
std::atomic<bool> standardOutputFailed {false};
} // namespace

bool writeStandardOutput(const QByteArray& bytes)
{
    // errno is cleared so that a failure which does not set it is reported as EIO.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
    // Only the first failed write prints a message; every failed write still returns false.
    if (!written && !standardOutputFailed.exchange(true)) {
        const int error = errno ? errno : EIO;
        printError(
            QStringLiteral("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    return written;
}

// Flushes, then closes stdout, so that an error which only shows when the stream is closed is
// caught as well. The flush's errno takes precedence over the close's. The reporting flag is
// shared with writeStandardOutput, so a failure is reported once either way.
bool finishStandardOutput()
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    int error = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (!closed && !error)
        error = errno;
    if (flushed && closed)
        return true;
    if (standardOutputFailed.exchange(true))
        return false;
    printError(QStringLiteral("cannot write to standard output: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
    return false;
}

void keepSecretForWiping(const QString& secret)
{
    // An empty password is not kept.
    if (secret.isEmpty())
        return;
    KeptSecrets& kept = keptSecrets();
    std::lock_guard lock(kept.mutex);
    kept.secrets.push_back(secret);
    // The string's characters are passed to the platform to lock in memory, for size() ×
    // sizeof(QChar) bytes.
    platform::lockInMemory(secret.constData(), size_t(secret.size()) * sizeof(QChar));
}

void wipeKeptSecrets()
{
    KeptSecrets& kept = keptSecrets();
    std::lock_guard lock(kept.mutex);
    for (QString& secret : kept.secrets) {
        // The address and size are taken before zeroing, so the unlock covers the same range that
        // keepSecretForWiping locked.
        const void* buffer = secret.constData();
        const size_t size = size_t(secret.size()) * sizeof(QChar);
        platform::zeroSharedString(secret);
        platform::unlockFromMemory(buffer, size);
    }
    kept.secrets.clear();
}

void printGeneralHelp(std::FILE* stream)
{
    // The company-list line appears only when the build defines QUORVEL_HAVE_DATA.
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

int encryptTextCommand(const QStringList& arguments)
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
    // Parsing happens first, so --help never asks for a password; the empty-message check comes
    // after the password is obtained.
    EncryptTextRequest request = data::PackageFolders(documentsRoot(parser)).encryptText(parser.value(peer));
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    request.message = QString::fromUtf8(readStandardInput());
    if (request.message.isEmpty()) {
        fail(QStringLiteral("the message on stdin is empty"));
        return ExitUsage;
    }
    request.seal = !parser.isSet(QStringLiteral("no-seal"));
    PackageEngine engine;
    const PackageResult result = runAndWait(engine, &PackageEngine::encryptText, request);
    if (!result.success) {
        fail(QStringLiteral("encryption failed: %1").arg(failureText(result.failure, result.operation)));
        return ExitFailure;
    }
    // The operation succeeded but a failure is set, meaning the kept copy was not written. This is
    // reported, and the armoured text is still written.
    if (result.failure.failed()) {
        fail(
            QStringLiteral("could not keep a copy of the text: %1").arg(failureText(result.failure, result.operation)));
    }
    return writeStandardOutput(result.armouredText.toLatin1()) ? ExitSuccess : ExitFailure;
}

int decryptTextCommand(const QStringList& arguments)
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
    DecryptTextRequest request = data::PackageFolders(documentsRoot(parser)).decryptText(parser.value(peer));
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    takeArmouredText(request);
    // A streamed input skips this check. A whole text that is empty or only whitespace stops with
    // ExitUsage before the engine runs.
    if (!request.armouredInput && request.armouredText.trimmed().isEmpty()) {
        fail(QStringLiteral("the text on stdin is empty"));
        return ExitUsage;
    }
    request.requireSeal = parser.isSet(QStringLiteral("require-seal"));
    const PackageResult result = runWithProgress(&PackageEngine::decryptText, request);
    // The seal is reported before success is checked, so a failed opening still says what its seal
    // showed.
    reportSeal(result.seal);
    if (!result.success) {
        fail(QStringLiteral("decryption failed: %1").arg(failureText(result.failure, result.operation)));
        return ExitFailure;
    }
    QByteArray message = result.message.toUtf8();
    const bool written = writeStandardOutput(message);
    // The UTF-8 copy of the message is zeroed once it has been written.
    std::fill(message.begin(), message.end(), '\0');
    return written ? ExitSuccess : ExitFailure;
}

int encryptFilesCommand(const QStringList& arguments)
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
    // All three are required. A peer ID may be left out, in which case it is passed on empty.
    if (!parser.isSet(out) || !parser.isSet(own) || parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("encrypt-files needs --out DIR, --own-id ID and at least one FILE"));
        return ExitUsage;
    }
    if (parser.isSet(message) && parser.isSet(messageFile)) {
        fail(QStringLiteral("give either --message or --message-file, not both"));
        return ExitUsage;
    }
    const QString outFolder = QDir(parser.value(out)).absolutePath();
    EncryptFilesRequest request;
    request.packageFolder = data::PackageFolders::peerFolder(outFolder, parser.value(peer));
    request.packageName = data::PackageFolders::packageNamer(parser.value(own), parser.value(peer));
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
    // Every file is checked before the password is asked for, so a bad path fails without a
    // prompt. Paths are stored as absolute paths.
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
    request.seal = !parser.isSet(QStringLiteral("no-seal"));
    const PackageResult result = runWithProgress(&PackageEngine::encryptFiles, request);
    if (!result.success) {
        fail(QStringLiteral("encryption failed; no package was written: %1")
                 .arg(failureText(result.failure, result.operation)));
        return ExitFailure;
    }
    // On success, the path of the written package is the one line on stdout.
    return writeStandardOutput(result.packagePath.toUtf8() + "\n") ? ExitSuccess : ExitFailure;
}

int decryptFileCommand(const QStringList& arguments)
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
    const QString outputFolder = QDir(parser.value(out)).absolutePath();
    DecryptFileRequest request = data::PackageFolders(documentsRoot(parser))
                                     .decryptFile(package.absoluteFilePath(), outputFolder, parser.value(peer));
    if (!obtainPassword(parser, request.password)) {
        return ExitUsage;
    }
    // Checked before makeFolders, so on failure only a folder this run created is removed; rmdir
    // leaves a non-empty folder in place.
    const bool createdFolder = !QFileInfo::exists(outputFolder);
    try {
        // A folder that cannot be made ends the command with ExitUsage before the engine runs.
        platform::makeFolders(outputFolder, platform::FolderAccess::OwnerOnly);
    } catch (const platform::FileWriteError& error) {
        fail(error.message());
        return ExitUsage;
    }
    request.overwriteExisting = parser.isSet(overwrite);
    request.requireSeal = parser.isSet(QStringLiteral("require-seal"));
    const PackageResult result = runWithProgress(&PackageEngine::decryptFile, request);
    reportSeal(result.seal);
    if (!result.success) {
        if (createdFolder) {
            QDir().rmdir(outputFolder); // only when it stayed empty
        }
        fail(QStringLiteral("decryption failed: %1").arg(failureText(result.failure, result.operation)));
        return ExitFailure;
    }
    // One written path per line on stdout.
    QByteArray listing;
    for (const QString& path : result.outputFiles) {
        listing += path.toUtf8() + "\n";
    }
    return writeStandardOutput(listing) ? ExitSuccess : ExitFailure;
}

int wipeCommand(const QStringList& arguments)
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
    // A link whose target is missing still counts as present and is passed on to be wiped.
    if (!target.exists() && !target.isSymLink()) {
        fail(QStringLiteral("%1 does not exist").arg(target.filePath()));
        return ExitUsage;
    }
    try {
        QStringList problems;
        // A symbolic link, even one to a folder, goes to wipeFile; only a real folder is emptied
        // by wipeFolder.
        const bool wiped = target.isDir() && !target.isSymLink() ? wipeFolder(target.filePath(), &problems)
                                                                 : wipeFile(target.filePath(), &problems);
        // A partial wipe prints one summary line, then each collected problem, and exits with
        // ExitFailure.
        if (!wiped) {
            fail(QStringLiteral("some data could not be wiped below %1").arg(target.filePath()));
            for (const QString& problem : std::as_const(problems)) {
                fail(problem);
            }
            return ExitFailure;
        }
    } catch (const WipeOpenError& error) {
        fail(QStringLiteral("cannot open %1 for wiping (read-only, in use or not accessible)").arg(error.path()));
        return ExitUsage;
    }
    return ExitSuccess;
}

} // namespace quorvel::cli
