#include "PackageEngine.h"

#include "FileNames.h"
#include "NamedValueContainer.h"
#include "NonceSource.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace quorvel {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

QString peerOrDefault(QString& peer)
{
    if (peer.isEmpty()) {
        peer = NoSpecificUser;
    }
    return safeIdComponent(peer);
}

QString joinPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

using platform::CommitMode;
using platform::OutputFolder;

// A failure the user can act on: its text says what, where and why.
class OperationError : public std::runtime_error
{
public:
    explicit OperationError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// Reading runs on threads of its own and holds some memory: either may be refused by the system.
const QString NoMemoryText = QStringLiteral("not enough memory to open it");
const QString NoThreadText = QStringLiteral("cannot start a thread to read it: ");

QString describe(const std::exception& error)
{
    if (const auto* fileError = dynamic_cast<const platform::FileWriteError*>(&error)) {
        return fileError->message();
    }
    return QString::fromStdString(error.what());
}

// Commits a finished copy under the first free form of name.
QString commitUnderFreeName(OutputFolder& folder, platform::OutputFile& file, const QString& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString free = folder.freeName(name);
        if (file.commit(free, CommitMode::NeverReplace)) {
            return folder.filePath(free);
        }
    }
    throw platform::FileWriteError(QStringLiteral("cannot find a free name for"), folder.filePath(name), EEXIST);
}

// Stores a new file under name, or under the next free name when that is
// taken; never replaces anything. Returns the path it got.
QString storeNewFile(OutputFolder& folder, const QString& name, const QByteArray& bytes)
{
    const auto file = folder.createFile();
    file->write(bytes);
    return commitUnderFreeName(folder, *file, name);
}

// Reads a device through and writes everything read into a file as well: the received text goes into its copy
// while it is decoded, and is never held whole.
class CopyingReader : public QIODevice
{
public:
    CopyingReader(QIODevice& source, platform::OutputFile& copy)
        : m_source(source)
        , m_copy(copy)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 got = m_source.read(data, maxSize);
        if (got > 0) {
            m_copy.write(data, got);
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    platform::OutputFile& m_copy;
};

// The folders of path that do not exist yet, outermost first.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(path); !folder.isEmpty() && !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    return missing;
}

// The copy of an opened package kept in the archive folder. It is made while
// the package is being opened, as soon as the package has shown itself
// genuine, so that copying and its way to the disk overlap with decrypting;
// the file system makes it where it can (a clone, or inside the kernel). It
// only gets its name when the whole opening succeeded, never replaces a file
// of that name, and otherwise leaves nothing behind, not even the folders
// made for it. The copy is a convenience: its failures are not the opening's.
class ArchiveCopy
{
public:
    ArchiveCopy(const QString& folderPath, const QString& packagePath)
        : m_folderPath(folderPath)
        , m_packagePath(packagePath)
        , m_name(QFileInfo(packagePath).fileName())
    {
    }
    ~ArchiveCopy()
    {
        wait();
        m_file.reset();
        m_folder.reset();
        if (!m_committed) {
            for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder) {
                QDir().rmdir(*folder); // only when empty: nothing of anybody else's goes
            }
        }
    }
    ArchiveCopy(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(const ArchiveCopy&) = delete;

    // Starts the copy on a thread of its own; from any thread, once.
    void start()
    {
        std::call_once(m_started, [this] { m_thread = std::thread([this] { make(); }); });
    }

    void commit()
    {
        start();
        wait();
        try {
            m_committed = m_file && m_file->commit(m_name, CommitMode::NeverReplace);
        } catch (const std::exception&) {
        }
    }

private:
    void wait()
    {
        std::call_once(m_started, [] {});
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    void make()
    {
        try {
            m_madeFolders = missingFolders(m_folderPath);
            platform::makeFolders(m_folderPath, platform::FolderAccess::OwnerOnly);
            m_folder = std::make_unique<OutputFolder>(m_folderPath);
            if (m_folder->exists(m_name)) {
                return;
            }
            m_file = m_folder->createFile();
            m_file->copyFrom(m_packagePath);
            m_file->finish();
        } catch (const std::exception&) {
            m_file.reset();
        }
    }

    QString m_folderPath;
    QString m_packagePath;
    QString m_name;
    std::once_flag m_started;
    std::thread m_thread;
    QStringList m_madeFolders;
    std::unique_ptr<OutputFolder> m_folder;
    std::unique_ptr<platform::OutputFile> m_file;
    bool m_committed = false;
};

QByteArray serialise(const NamedValueContainer& container)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    container.saveToStream(buffer);
    return buffer.data();
}

QByteArray messageContainer(const QString& message)
{
    NamedValueContainer container;
    container.writeValue(QVariant::fromValue<uchar>(1), "type");
    container.writeValue(message, "msg");
    return serialise(container);
}

// The armoured text of one plaintext, the way the small operations do it.
QString armour(PasswordCodec& codec, const QString& password, QByteArray plaintext, bool seal)
{
    codec.setPassword(password);
    if (seal) {
        // The seal's key depends on the nonce: draw it first, then seal and encrypt under it.
        const QByteArray nonce = NonceSource::instance().read(PasswordCodec::NonceSize);
        const auto mac = codec.createSealMac(nonce);
        mac->update(plaintext.constData(), plaintext.size());
        plaintext += sealEntry(mac->finalTag());
        QByteArray cipherText = nonce + plaintext;
        wipeBytes(plaintext);
        codec.createStream(nonce)->process(cipherText.constData() + nonce.size(), cipherText.data() + nonce.size(),
                                           cipherText.size() - nonce.size());
        QBuffer cipher(&cipherText);
        cipher.open(QIODevice::ReadOnly);
        return PasswordCodec::base64Encode(cipher);
    }
    QBuffer plain(&plaintext);
    plain.open(QIODevice::ReadOnly);
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    codec.encryptStream(plain, cipher);
    wipeBytes(plaintext);
    return PasswordCodec::base64Encode(cipher);
}

// The characters of an armoured text as the bytes a package file would hold: characters beyond ASCII are
// outside the alphabet, and any non-alphabet byte serves as their stand-in.
QByteArray armourBytes(const QString& text)
{
    QByteArray chars(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        chars[i] = unit < 0x80 ? static_cast<char>(unit) : '\x80';
    }
    return chars;
}

// Stores a finished package in folder under the first free name of the day;
// whatever holds a name (a file, a folder, a dangling link) moves it on.
QString commitPackage(platform::OutputFile& package, const OutputFolder& folder, const QString& ownId,
                      const QString& peerId)
{
    constexpr int MaxCounter = 100000;
    const QDate today = QDate::currentDate();
    for (int counter = 0; counter < MaxCounter; ++counter) {
        const QString name = packageFileName(today, ownId, peerId, counter);
        if (!folder.exists(name) && package.commit(name, CommitMode::NeverReplace)) {
            return folder.filePath(name);
        }
    }
    throw OperationError(
        QStringLiteral("cannot store the package in %1: every name of the day is taken").arg(folder.path()));
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.append(text.mid(start));
    }
    return lines;
}

// The name list of a package: UTF-8 in current packages; older ones are
// told by their byte-order mark, or else use the Windows code page.
QStringList parseNameList(const QByteArray& bytes, bool isUtf8)
{
    if (isUtf8 || bytes.startsWith(Utf8Bom)) {
        return splitLines(QString::fromUtf8(bytes.startsWith(Utf8Bom) ? bytes.mid(3) : bytes));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return splitLines(decoder(bytes.mid(2)));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return splitLines(decoder(bytes.mid(2)));
    }
    QStringDecoder windows("windows-1252");
    if (windows.isValid()) {
        return splitLines(windows(bytes));
    }
    return splitLines(QString::fromLatin1(bytes));
}

// One piece of a package's plaintext: bytes in memory or a file's content.
struct PlainPart
{
    QByteArray bytes;
    QString filePath;
    qint64 fileSize = 0;
};

// Hands a file's content to the sink in pieces; false when the pipeline
// stopped.
bool streamFile(const PlainPart& part, ChunkSink& sink, qint64& done, qint64 total, const ProgressHandler& progress)
{
    QFile file(part.filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw OperationError(QStringLiteral("cannot read %1: %2").arg(part.filePath, file.errorString()));
    }
    qint64 left = part.fileSize;
    while (left > 0) {
        QByteArray chunk = sink.spare();
        chunk.resize(qMin(left, PipelineChunk));
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0) {
            throw OperationError(QStringLiteral("cannot read %1: %2").arg(part.filePath, file.errorString()));
        }
        if (got == 0) {
            throw OperationError(QStringLiteral("%1 changed while it was being packed").arg(part.filePath));
        }
        chunk.resize(got);
        if (!sink.push(std::move(chunk))) {
            return false;
        }
        left -= got;
        done += got;
        if (progress) {
            progress(done, total);
        }
    }
    char probe;
    if (file.read(&probe, 1) != 0) {
        throw OperationError(QStringLiteral("%1 changed while it was being packed").arg(part.filePath));
    }
    return true;
}

} // namespace

struct PackageEngine::Job
{
    PackageEngine* engine = nullptr;
    PackageOperation operation = PackageOperation::EncryptText;
    QString password;
    QString message;
    QString armouredText;
    std::shared_ptr<QIODevice> armouredInput;
    QString baseFolder;
    QString outputFolder;
    bool overwriteExisting = false;
    bool sealNewOutput = true;
    bool requireSeal = false;
    QString ownUserId;
    QString peerUserId;
    QString inputPackage;
    QStringList filesToEncrypt;
    std::shared_ptr<PasswordCodec> codec;
    ResultHandler onResult;
    std::function<void()> onFailureNotice;
    ProgressHandler onProgress;
    ResultDispatcher dispatcher;

    // Results, handed to the engine on the result thread.
    QString resultMessage;
    QStringList outputFiles;
    QString packagePath;
    QString errorText;
    SealStatus seal = SealStatus::NotChecked;

    ~Job() { wipeString(password); }
};

PackageEngine::PackageEngine()
    : m_codec(std::make_shared<PasswordCodec>())
{
}

PackageEngine::~PackageEngine() = default;

std::shared_ptr<PackageEngine::Job> PackageEngine::snapshot(PackageOperation operation, const PackageRequest& request)
{
    auto job = std::make_shared<Job>();
    job->engine = this;
    job->operation = operation;
    job->password = request.password;
    job->message = request.message;
    job->armouredText = request.armouredText;
    job->armouredInput = request.armouredInput;
    job->baseFolder = request.copiesRoot;
    job->outputFolder = request.outputFolder;
    job->overwriteExisting = request.overwriteExisting;
    job->sealNewOutput = request.sealNewOutput;
    job->requireSeal = request.requireSeal;
    job->ownUserId = request.ownUserId;
    job->peerUserId = request.peerUserId;
    job->inputPackage = request.package;
    job->filesToEncrypt = request.files;
    job->codec = m_codec;
    job->onResult = onResult;
    job->onFailureNotice = onFailureNotice;
    job->onProgress = onProgress;
    job->dispatcher = dispatcher ? dispatcher : defaultDispatcher();
    return job;
}

void PackageEngine::deliver(const std::shared_ptr<Job>& job, bool success)
{
    const bool isDecryption
        = job->operation == PackageOperation::DecryptText || job->operation == PackageOperation::DecryptFile;
    if (!success && isDecryption && job->onFailureNotice) {
        job->dispatcher(job->onFailureNotice);
    }
    job->dispatcher([&job, success] {
        PackageResult result;
        result.operation = job->operation;
        result.success = success;
        result.message = job->resultMessage;
        result.packagePath = job->packagePath;
        result.outputFiles = job->outputFiles;
        result.peerUserId = job->peerUserId;
        result.errorText = job->errorText;
        result.seal = job->seal;
        // The receiver may destroy the engine: call through our own copy.
        const ResultHandler handler = job->onResult;
        if (handler) {
            handler(job->engine, result);
        }
    });
}

void PackageEngine::reportNow(PackageResult result)
{
    const ResultHandler handler = onResult; // the receiver may destroy the engine
    if (handler) {
        handler(this, result);
    }
}

// --- Text messages ----------------------------------------------------------

void PackageEngine::encryptText(const PackageRequest& request)
{
    PackageResult result;
    result.operation = PackageOperation::EncryptText;
    QString peer = request.peerUserId;
    result.peerUserId = peerOrDefault(peer);
    if (request.message.isEmpty() || request.password.isEmpty()) {
        result.errorText = QStringLiteral("nothing to encrypt: the message or the password is empty");
        reportNow(result);
        return;
    }
    try {
        result.armouredText
            = armour(*m_codec, request.password, messageContainer(request.message), request.sealNewOutput);
    } catch (const std::exception& error) {
        result.errorText = describe(error);
        reportNow(result);
        return;
    }
    result.success = true;
    // The copy is a convenience: failing to write it does not undo the
    // encryption, but the caller still hears of it after the result.
    std::exception_ptr copyError;
    try {
        const QString folder
            = joinPath(joinPath(joinPath(request.copiesRoot, QStringLiteral("Encrypted")), result.peerUserId),
                       QStringLiteral("Plaintextmsg"));
        platform::makeFolders(folder, platform::FolderAccess::OwnerOnly);
        platform::OutputFolder copies(folder);
        storeNewFile(copies, encryptedTextCopyName(QDateTime::currentDateTime()), result.armouredText.toLatin1());
    } catch (const std::exception& error) {
        result.errorText = describe(error);
        copyError = std::current_exception();
    }
    reportNow(result);
    if (copyError) {
        std::rethrow_exception(copyError);
    }
}

void PackageEngine::decryptText(const PackageRequest& request)
{
    auto job = snapshot(PackageOperation::DecryptText, request);
    WorkerThreads::start([job] { runDecryptText(job); });
}

void PackageEngine::runDecryptText(const std::shared_ptr<Job>& job)
{
    const bool streamed = job->armouredInput != nullptr;
    if (job->password.isEmpty() || (!streamed && job->armouredText.isEmpty())) {
        deliver(job, true); // nothing to open is not an error: the message stays empty
        return;
    }
    bool success = false;
    try {
        const QString wrongOrDamaged = QStringLiteral("wrong password, or the text is damaged or not a message");
        const QString peer = peerOrDefault(job->peerUserId);
        const QString plainFolder = QStringLiteral("Plaintextmsg");
        const QString incoming = joinPath(joinPath(joinPath(job->baseFolder, "Incoming"), peer), plainFolder);
        // A text read from a device goes into its Incoming file as it is read; a text at hand is stored at the end.
        std::unique_ptr<OutputFolder> incomingFolder;
        std::unique_ptr<platform::OutputFile> incomingCopy;
        std::unique_ptr<QIODevice> device;
        QByteArray chars;
        if (streamed) {
            platform::makeFolders(incoming, platform::FolderAccess::OwnerOnly);
            incomingFolder = std::make_unique<OutputFolder>(incoming);
            incomingCopy = incomingFolder->createFile();
            device = std::make_unique<CopyingReader>(*job->armouredInput, *incomingCopy);
        } else {
            chars = armourBytes(job->armouredText);
            auto buffer = std::make_unique<QBuffer>(&chars);
            buffer->open(QIODevice::ReadOnly);
            device = std::move(buffer);
        }
        PackageReader reader;
        job->codec->setPassword(job->password);
        try {
            reader.read(*device, streamed ? 0 : chars.size(), *job->codec, {});
        } catch (const platform::FileWriteError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw OperationError(NoMemoryText);
        } catch (const std::system_error& error) {
            throw OperationError(NoThreadText + QString::fromLocal8Bit(error.what()));
        } catch (const PackageLimitError& error) {
            throw OperationError(QString::fromStdString(error.what()));
        } catch (...) {
            throw OperationError(wrongOrDamaged);
        }
        const auto& type = reader.entry("type");
        if (!type) {
            throw OperationError(wrongOrDamaged);
        }
        acceptSeal(*job, reader.seal());
        QString message;
        if (NamedValueContainer::convertValue(type->valueType, type->data).toLongLong() == 1) {
            if (const auto& msg = reader.entry("msg")) {
                message = QString::fromUtf8(NamedValueContainer::convertValue(msg->valueType, msg->data).toByteArray());
            }
        }
        const QDateTime now = QDateTime::currentDateTime();
        const QString decrypted = joinPath(joinPath(joinPath(job->baseFolder, "Decrypted"), peer), plainFolder);
        platform::makeFolders(decrypted, platform::FolderAccess::OwnerOnly);
        platform::OutputFolder decryptedFolder(decrypted);
        storeNewFile(decryptedFolder, decryptedTextCopyName(now, "_msg.txt"), Utf8Bom + message.toUtf8() + "\r\n");
        if (streamed) {
            commitUnderFreeName(*incomingFolder, *incomingCopy, decryptedTextCopyName(now, "_msg.aes"));
        } else {
            platform::makeFolders(incoming, platform::FolderAccess::OwnerOnly);
            platform::OutputFolder folder(incoming);
            storeNewFile(folder, decryptedTextCopyName(now, "_msg.aes"), job->armouredText.toUtf8());
        }
        job->resultMessage = message;
        success = true;
    } catch (const std::exception& error) {
        job->codec->burn();
        job->errorText = describe(error);
        success = false;
    }
    deliver(job, success);
}

void PackageEngine::acceptSeal(Job& job, SealStatus status)
{
    job.seal = status;
    if (status == SealStatus::Broken) {
        throw OperationError(SealBrokenText);
    }
    if (status == SealStatus::NotVerified && job.requireSeal) {
        job.seal = SealStatus::Refused;
        throw OperationError(SealRefusedText);
    }
}

// --- File packages ----------------------------------------------------------

void PackageEngine::encryptMessageFile(const PackageRequest& request)
{
    PackageResult result;
    result.operation = PackageOperation::EncryptFiles;
    QString peer = request.peerUserId;
    result.peerUserId = peerOrDefault(peer);
    if (request.message.isEmpty() || request.password.isEmpty()) {
        result.errorText = QStringLiteral("nothing to encrypt: the message or the password is empty");
    } else {
        try {
            const QString text
                = armour(*m_codec, request.password, messageContainer(request.message), request.sealNewOutput);
            const QString folderPath = joinPath(request.outputFolder, result.peerUserId);
            platform::makeFolders(folderPath);
            platform::OutputFolder folder(folderPath);
            const auto package = folder.createFile();
            package->write(text.toLatin1());
            result.packagePath = commitPackage(*package, folder, request.ownUserId, peer);
            result.armouredText = text;
            result.success = true;
        } catch (const std::exception& error) {
            result.errorText = describe(error);
        }
    }
    reportNow(result);
}

void PackageEngine::encryptFiles(const PackageRequest& request)
{
    auto job = snapshot(PackageOperation::EncryptFiles, request);
    WorkerThreads::start([job] { runEncryptFiles(job); });
}

void PackageEngine::runEncryptFiles(const std::shared_ptr<Job>& job)
{
    bool success = false;
    try {
        if (job->password.isEmpty() || job->filesToEncrypt.isEmpty()) {
            throw OperationError(QStringLiteral("nothing to encrypt: no files or no password"));
        }
        // Every size is known before packing, so each entry's header is
        // written just before its bytes stream through the cipher.
        QList<PlainPart> parts;
        NamedValueContainer head;
        head.writeValue(QVariant::fromValue<uchar>(3), "type");
        head.writeValue(QVariant::fromValue<uchar>(1), "version");
        if (!job->message.isEmpty()) {
            head.writeValue(job->message, "msg");
        }
        parts.append(PlainPart {serialise(head), {}, 0});
        QByteArray names = Utf8Bom;
        for (qsizetype i = 0; i < job->filesToEncrypt.size(); ++i) {
            const QFileInfo info(job->filesToEncrypt.at(i));
            if (!info.isFile() || !info.isReadable()) {
                throw OperationError(
                    QStringLiteral("cannot read %1: %2")
                        .arg(info.filePath(),
                             info.exists() ? QStringLiteral("Permission denied") : QStringLiteral("No such file")));
            }
            if (info.size() > NamedValueContainer::MaxDataLength) {
                throw OperationError(
                    QStringLiteral("cannot pack %1: a package entry holds at most %2 bytes, the file has %3")
                        .arg(info.filePath())
                        .arg(NamedValueContainer::MaxDataLength)
                        .arg(info.size()));
            }
            const QByteArray header = NamedValueContainer::entryHeader(QByteArray::number(i), ValueTypeStream,
                                                                       static_cast<qint32>(info.size()));
            parts.append(PlainPart {header, {}, 0});
            parts.append(PlainPart {{}, info.filePath(), info.size()});
            names += info.fileName().toUtf8() + "\r\n";
        }
        parts.append(PlainPart {
            NamedValueContainer::entryHeader("files", ValueTypeStream, static_cast<qint32>(names.size())) + names,
            {},
            0});

        qint64 total = 0;
        for (const PlainPart& part : parts) {
            total += part.filePath.isEmpty() ? part.bytes.size() : part.fileSize;
        }
        const QString folderPath = joinPath(job->outputFolder, peerOrDefault(job->peerUserId));
        platform::makeFolders(folderPath);
        platform::OutputFolder folder(folderPath);
        const auto package = folder.createFile();
        try {
            job->codec->setPassword(job->password);
            const auto produce = [&parts, total, &job](ChunkSink& sink) {
                qint64 done = 0;
                for (const PlainPart& part : parts) {
                    if (!part.filePath.isEmpty()) {
                        if (!streamFile(part, sink, done, total, job->onProgress)) {
                            return;
                        }
                        continue;
                    }
                    QByteArray chunk = sink.spare();
                    chunk.append(part.bytes);
                    if (!sink.push(std::move(chunk))) {
                        return;
                    }
                    done += part.bytes.size();
                }
            };
            writeArmoured(package->device(), *job->codec, produce, job->sealNewOutput);
            job->codec->burn();
        } catch (const OperationError&) {
            throw;
        } catch (const std::exception&) {
            // The writer only knows that a write failed; the file knows why.
            package->finish();
            throw;
        }
        job->packagePath = commitPackage(*package, folder, job->ownUserId, job->peerUserId);
        success = true;
    } catch (const std::exception& error) {
        job->codec->burn();
        job->errorText = describe(error);
        success = false;
    }
    deliver(job, success);
}

void PackageEngine::decryptFile(const PackageRequest& request)
{
    auto job = snapshot(PackageOperation::DecryptFile, request);
    WorkerThreads::start([job] { runDecryptFile(job); });
}

namespace {

// Names the files of one DecryptFile run. Within the run later files replace
// earlier ones of the same name (an attached "quorvel_msg.txt" replaces the
// message file); a file that was there before the run is replaced only when
// asked to, else the new one takes the next free name.
class ReceivedFiles
{
public:
    ReceivedFiles(platform::OutputFolder& folder, bool overwrite)
        : m_folder(folder)
        , m_overwrite(overwrite)
    {
    }

    template <typename CommitFunction> QString store(const QString& name, CommitFunction commit)
    {
        if (m_overwrite || m_written.contains(name)) {
            commit(name, CommitMode::Replace);
            m_written.insert(name);
            return m_folder.filePath(name);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString free = m_folder.freeName(name);
            if (commit(free, CommitMode::NeverReplace)) {
                m_written.insert(name);
                m_written.insert(free);
                return m_folder.filePath(free);
            }
        }
        throw platform::FileWriteError(QStringLiteral("cannot find a free name for"), m_folder.filePath(name), EEXIST);
    }

private:
    platform::OutputFolder& m_folder;
    bool m_overwrite;
    QSet<QString> m_written;
};

const QString DamagedPackage = QStringLiteral("wrong password, or the package is damaged or not a package");

} // namespace

void PackageEngine::runDecryptFile(const std::shared_ptr<Job>& job)
{
    bool success = false;
    try {
        const QString output = job->outputFolder;
        // Without a real output folder there is nowhere safe to write to.
        if (!QFileInfo(job->inputPackage).isFile()) {
            throw OperationError(QStringLiteral("cannot read %1: not a file").arg(job->inputPackage));
        }
        if (output.isEmpty() || !QFileInfo(output).isDir()) {
            throw OperationError(QStringLiteral("cannot open the folder %1: not a folder").arg(output));
        }
        platform::OutputFolder folder(output);
        // One sync for all received files at the end, not one per file: a package of many small files would
        // otherwise wait on the disk once for each of them.
        folder.deferDurability();
        PackageReader reader(folder);
        ArchiveCopy archive(
            joinPath(joinPath(job->baseFolder, QStringLiteral("Incoming")), peerOrDefault(job->peerUserId)),
            job->inputPackage);
        reader.onFirstEntry([&archive] { archive.start(); });
        job->codec->setPassword(job->password);
        try {
            reader.readFile(job->inputPackage, *job->codec, job->onProgress);
        } catch (const platform::FileWriteError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw OperationError(NoMemoryText);
        } catch (const std::system_error& error) {
            throw OperationError(NoThreadText + QString::fromLocal8Bit(error.what()));
        } catch (const PackageLimitError& error) {
            throw OperationError(QString::fromStdString(error.what()));
        } catch (const std::exception&) {
            throw OperationError(DamagedPackage);
        }
        const auto& type = reader.entry("type");
        if (!type) {
            throw OperationError(DamagedPackage);
        }
        // Nothing is stored before the seal was judged: the received files are still temporaries.
        acceptSeal(*job, reader.seal());
        NamedValueContainer::convertValue(type->valueType, type->data);
        qlonglong version = 0;
        if (const auto& entry = reader.entry("version")) {
            version = NamedValueContainer::convertValue(entry->valueType, entry->data).toLongLong();
        }
        ReceivedFiles received(folder, job->overwriteExisting);
        if (const auto& msg = reader.entry("msg")) {
            job->resultMessage
                = QString::fromUtf8(NamedValueContainer::convertValue(msg->valueType, msg->data).toByteArray());
            const QByteArray text = job->resultMessage.toUtf8();
            job->outputFiles.append(
                received.store(MessageFileName, [&folder, &text](const QString& name, CommitMode mode) {
                    const auto file = folder.createFile();
                    file->write(text);
                    return file->commit(name, mode);
                }));
        }
        if (reader.hasImg()) {
            job->outputFiles.append(received.store(
                imageEntryFileName(QDateTime::currentDateTime()),
                [&reader](const QString& name, CommitMode mode) { return reader.commitImg(name, mode); }));
        }
        // A file that cannot be written fails the operation, but the others
        // are still written; the first reason is the one reported.
        QString firstFailure;
        int failures = 0;
        if (const auto& files = reader.entry("files"); files && files->valueType == ValueTypeStream) {
            const QStringList names = parseNameList(files->data, version != 0);
            for (qsizetype k = 0; k < names.size(); ++k) {
                const QString name = safeFileName(names.at(k));
                try {
                    if (name.isEmpty()) {
                        throw OperationError(QStringLiteral("the package names a file that cannot be stored: \"%1\"")
                                                 .arg(shownName(names.at(k))));
                    }
                    job->outputFiles.append(
                        received.store(name, [&reader, k](const QString& finalName, CommitMode mode) {
                            return reader.commitNumbered(k, finalName, mode);
                        }));
                } catch (const std::exception& error) {
                    if (failures++ == 0) {
                        firstFailure = describe(error);
                    }
                }
            }
        }
        // The files stored are on the disk before the run reports on them.
        folder.sync();
        if (failures > 0) {
            throw OperationError(
                failures == 1
                    ? firstFailure
                    : QStringLiteral("%1 files could not be stored; the first: %2").arg(failures).arg(firstFailure));
        }
        success = true;
        archive.commit();
    } catch (const std::exception& error) {
        job->codec->burn();
        job->errorText = describe(error);
        success = false;
    }
    deliver(job, success);
}

PackageResult runAndWait(PackageEngine& engine, PackageEngine::Operation operation, const PackageRequest& request)
{
    QEventLoop loop;
    std::optional<PackageResult> delivered;
    engine.onResult = [&](PackageEngine*, const PackageResult& result) {
        delivered = result;
        loop.quit();
    };
    (engine.*operation)(request);
    // The synchronous operations have delivered already; a loop started now would wait for nothing.
    if (!delivered)
        loop.exec();
    return *delivered;
}

} // namespace quorvel
