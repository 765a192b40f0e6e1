#include "PackageEngine.h"

#include "FileNames.h"
#include "NamedValueContainer.h"
#include "NonceSource.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quorvel {

PackageFailure writeFailure(const QString& path, int errorNumber, bool pathIsFolder)
{
    PackageFailure failure;
    failure.path = path;
    failure.pathIsFolder = pathIsFolder;
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        failure.kind = PackageFailure::Kind::NoSpace;
        break;
    case EFBIG:
        failure.kind = PackageFailure::Kind::LimitReached;
        failure.limit = PackageFailure::Limit::FileSystemFileSize;
        break;
    default:
        failure.kind = PackageFailure::Kind::CannotWrite;
        failure.systemReason = QString::fromLocal8Bit(std::strerror(errorNumber));
        break;
    }
    return failure;
}

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

using platform::CommitMode;
using platform::OutputFolder;

PackageFailure failureOf(PackageFailure::Kind kind)
{
    PackageFailure failure;
    failure.kind = kind;
    return failure;
}

PackageFailure failureAt(PackageFailure::Kind kind, const QString& path)
{
    PackageFailure failure = failureOf(kind);
    failure.path = path;
    return failure;
}

PackageFailure readFailure(const QString& path, const QString& systemReason)
{
    PackageFailure failure = failureAt(PackageFailure::Kind::CannotRead, path);
    failure.systemReason = systemReason;
    return failure;
}

// A file being written has a hidden temporary name: the user knows the folder.
QString shownWritePath(const QString& path)
{
    const QFileInfo info(path);
    return info.fileName().startsWith(QLatin1Char('.')) ? info.path() : path;
}

} // namespace

PackageFailure packageFailureFrom(const std::exception& error)
{
    if (const auto* known = dynamic_cast<const PackageFailureError*>(&error)) {
        return known->failure();
    }
    if (const auto* file = dynamic_cast<const platform::FileWriteError*>(&error)) {
        if (file->failedStep().startsWith(QLatin1String("cannot read"))) {
            return readFailure(file->path(), QString::fromLocal8Bit(std::strerror(file->errorNumber())));
        }
        // The platform says "cannot create the folder", "cannot open the folder", "cannot create a file in".
        const QString step = file->failedStep();
        const bool folder = step.contains(QLatin1String("folder")) || step.endsWith(QLatin1String(" in"));
        const QString shown = shownWritePath(file->path());
        return writeFailure(shown, file->errorNumber(), folder || shown != file->path());
    }
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        PackageFailure failure = failureOf(PackageFailure::Kind::NoResources);
        failure.systemReason = QString::fromLocal8Bit(std::strerror(ENOMEM));
        return failure;
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        PackageFailure failure = failureOf(PackageFailure::Kind::NoResources);
        failure.systemReason = QString::fromStdString(system->code().message());
        return failure;
    }
    return failureOf(PackageFailure::Kind::Unexpected);
}

namespace {

// A failure while a package or text was being read: what is not a known failure is a wrong password before the
// key check passed and damage after it.
PackageFailure readingFailure(const std::exception& error, bool keyAccepted)
{
    PackageFailure failure = packageFailureFrom(error);
    if (failure.kind == PackageFailure::Kind::Unexpected) {
        failure.kind = keyAccepted ? PackageFailure::Kind::Damaged : PackageFailure::Kind::WrongPasswordOrNotPackage;
    }
    return failure;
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

// Stores a finished package in folder under the first free name the namer gives;
// whatever holds a name (a file, a folder, a dangling link) moves it on.
QString commitPackage(platform::OutputFile& package, const OutputFolder& folder, const PackageNamer& packageName)
{
    constexpr int MaxCounter = 100000;
    for (int counter = 0; counter < MaxCounter; ++counter) {
        const QString name = packageName(counter);
        if (!folder.exists(name) && package.commit(name, CommitMode::NeverReplace)) {
            return folder.filePath(name);
        }
    }
    PackageFailure failure = failureAt(PackageFailure::Kind::LimitReached, folder.path());
    failure.limit = PackageFailure::Limit::NamesOfTheDay;
    failure.limitValue = MaxCounter;
    throw PackageFailureError(failure);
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
        throw PackageFailureError(readFailure(part.filePath, file.errorString()));
    }
    qint64 left = part.fileSize;
    while (left > 0) {
        QByteArray chunk = sink.spare();
        chunk.resize(qMin(left, PipelineChunk));
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0) {
            throw PackageFailureError(readFailure(part.filePath, file.errorString()));
        }
        if (got == 0) {
            throw PackageFailureError(failureAt(PackageFailure::Kind::ChangedWhileReading, part.filePath));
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
        throw PackageFailureError(failureAt(PackageFailure::Kind::ChangedWhileReading, part.filePath));
    }
    return true;
}

} // namespace

template <typename Request> struct PackageEngine::Job
{
    PackageEngine* engine = nullptr;
    Request request;
    std::shared_ptr<PasswordCodec> codec;
    ResultHandler onResult;
    std::function<void()> onFailureNotice;
    ProgressHandler onProgress;
    ResultDispatcher dispatcher;
    // Handed to the receiver on the result thread.
    PackageResult result;

    ~Job() { wipeString(request.password); }

    void fail(const PackageFailure& failure)
    {
        codec->burn();
        result.success = false;
        result.failure = failure;
    }
};

PackageEngine::PackageEngine()
    : m_codec(std::make_shared<PasswordCodec>())
{
}

PackageEngine::~PackageEngine() = default;

template <typename Request> std::shared_ptr<PackageEngine::Job<Request>> PackageEngine::snapshot(const Request& request)
{
    auto job = std::make_shared<Job<Request>>();
    job->engine = this;
    job->request = request;
    job->codec = m_codec;
    job->onResult = onResult;
    job->onFailureNotice = onFailureNotice;
    job->onProgress = onProgress;
    job->dispatcher = dispatcher ? dispatcher : defaultDispatcher();
    job->result.operation = Request::operation;
    return job;
}

template <typename Request> void PackageEngine::deliver(const std::shared_ptr<Job<Request>>& job)
{
    const bool isDecryption
        = Request::operation == PackageOperation::DecryptText || Request::operation == PackageOperation::DecryptFile;
    if (!job->result.success && isDecryption && job->onFailureNotice) {
        job->dispatcher(job->onFailureNotice);
    }
    job->dispatcher([&job] {
        // The receiver may destroy the engine: call through our own copy.
        const ResultHandler handler = job->onResult;
        if (handler) {
            handler(job->engine, job->result);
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

namespace {

// Records the seal's verdict; throws when it refuses the input.
void acceptSeal(PackageResult& result, SealStatus status, bool requireSeal)
{
    result.seal = status;
    if (status == SealStatus::Broken) {
        throw PackageFailureError(failureOf(PackageFailure::Kind::SealBroken));
    }
    if (status == SealStatus::NotVerified && requireSeal) {
        result.seal = SealStatus::Refused;
        throw PackageFailureError(failureOf(PackageFailure::Kind::SealMissing));
    }
}

// Without a whole "type" entry: the password did not open it, unless the entry's head deciphered (the key check
// passed) and the damage came after it.
PackageFailure missingTypeFailure(PackageResult& result, const PackageReader& reader, bool requireSeal)
{
    if (!reader.keyAccepted()) {
        return failureOf(PackageFailure::Kind::WrongPasswordOrNotPackage);
    }
    acceptSeal(result, reader.seal(), requireSeal);
    return failureOf(PackageFailure::Kind::Damaged);
}

} // namespace

// --- Text messages ----------------------------------------------------------

void PackageEngine::encryptText(const EncryptTextRequest& request)
{
    PackageResult result;
    result.operation = PackageOperation::EncryptText;
    if (request.message.isEmpty() || request.password.isEmpty()) {
        result.failure = failureOf(PackageFailure::Kind::NothingToDo);
        reportNow(result);
        return;
    }
    try {
        result.armouredText = armour(*m_codec, request.password, messageContainer(request.message), request.seal);
    } catch (const std::exception& error) {
        result.failure = packageFailureFrom(error);
        reportNow(result);
        return;
    }
    result.success = true;
    // The copy is a convenience: failing to write it does not undo the encryption, but the receiver hears of it.
    try {
        platform::makeFolders(request.copyFolder, platform::FolderAccess::OwnerOnly);
        platform::OutputFolder copies(request.copyFolder);
        storeNewFile(copies, encryptedTextCopyName(QDateTime::currentDateTime()), result.armouredText.toLatin1());
    } catch (const std::exception& error) {
        result.failure = packageFailureFrom(error);
    }
    reportNow(result);
}

void PackageEngine::decryptText(const DecryptTextRequest& request)
{
    auto job = snapshot(request);
    WorkerThreads::start([job] { runDecryptText(job); });
}

void PackageEngine::runDecryptText(const std::shared_ptr<Job<DecryptTextRequest>>& job)
{
    const DecryptTextRequest& request = job->request;
    const bool streamed = request.armouredInput != nullptr;
    if (request.password.isEmpty() || (!streamed && request.armouredText.isEmpty())) {
        job->result.success = true; // nothing to open is not an error: the message stays empty
        deliver(job);
        return;
    }
    try {
        // A text read from a device goes into its Incoming file as it is read; a text at hand is stored at the end.
        std::unique_ptr<OutputFolder> incomingFolder;
        std::unique_ptr<platform::OutputFile> incomingCopy;
        std::unique_ptr<QIODevice> device;
        QByteArray chars;
        if (streamed) {
            platform::makeFolders(request.textCopyFolder, platform::FolderAccess::OwnerOnly);
            incomingFolder = std::make_unique<OutputFolder>(request.textCopyFolder);
            incomingCopy = incomingFolder->createFile();
            device = std::make_unique<CopyingReader>(*request.armouredInput, *incomingCopy);
        } else {
            chars = armourBytes(request.armouredText);
            auto buffer = std::make_unique<QBuffer>(&chars);
            buffer->open(QIODevice::ReadOnly);
            device = std::move(buffer);
        }
        PackageReader reader;
        job->codec->setPassword(request.password);
        try {
            reader.read(*device, streamed ? 0 : chars.size(), *job->codec, {});
        } catch (const std::exception& error) {
            throw PackageFailureError(readingFailure(error, reader.keyAccepted()));
        }
        const auto& type = reader.entry("type");
        if (!type) {
            throw PackageFailureError(missingTypeFailure(job->result, reader, request.requireSeal));
        }
        acceptSeal(job->result, reader.seal(), request.requireSeal);
        QString message;
        try {
            if (NamedValueContainer::convertValue(type->valueType, type->data).toLongLong() == 1) {
                if (const auto& msg = reader.entry("msg")) {
                    message
                        = QString::fromUtf8(NamedValueContainer::convertValue(msg->valueType, msg->data).toByteArray());
                }
            }
        } catch (const std::exception&) {
            throw PackageFailureError(failureOf(PackageFailure::Kind::Damaged));
        }
        const QDateTime now = QDateTime::currentDateTime();
        platform::makeFolders(request.messageCopyFolder, platform::FolderAccess::OwnerOnly);
        platform::OutputFolder decryptedFolder(request.messageCopyFolder);
        storeNewFile(decryptedFolder, decryptedTextCopyName(now, "_msg.txt"), Utf8Bom + message.toUtf8() + "\r\n");
        if (streamed) {
            commitUnderFreeName(*incomingFolder, *incomingCopy, decryptedTextCopyName(now, "_msg.aes"));
        } else {
            platform::makeFolders(request.textCopyFolder, platform::FolderAccess::OwnerOnly);
            platform::OutputFolder folder(request.textCopyFolder);
            storeNewFile(folder, decryptedTextCopyName(now, "_msg.aes"), request.armouredText.toUtf8());
        }
        job->result.message = message;
        job->result.success = true;
    } catch (const std::exception& error) {
        job->fail(packageFailureFrom(error));
    }
    deliver(job);
}

// --- File packages ----------------------------------------------------------

void PackageEngine::encryptMessageFile(const EncryptFilesRequest& request)
{
    PackageResult result;
    result.operation = PackageOperation::EncryptFiles;
    if (request.message.isEmpty() || request.password.isEmpty()) {
        result.failure = failureOf(PackageFailure::Kind::NothingToDo);
    } else {
        try {
            const QString text = armour(*m_codec, request.password, messageContainer(request.message), request.seal);
            platform::makeFolders(request.packageFolder);
            platform::OutputFolder folder(request.packageFolder);
            const auto package = folder.createFile();
            package->write(text.toLatin1());
            result.packagePath = commitPackage(*package, folder, request.packageName);
            result.armouredText = text;
            result.success = true;
        } catch (const std::exception& error) {
            result.failure = packageFailureFrom(error);
        }
    }
    reportNow(result);
}

void PackageEngine::encryptFiles(const EncryptFilesRequest& request)
{
    auto job = snapshot(request);
    WorkerThreads::start([job] { runEncryptFiles(job); });
}

namespace {

// The pieces of a files package's plaintext, in order; every size is known before packing, so each entry's header
// is written just before its bytes stream through the cipher.
QList<PlainPart> filesPackageParts(const EncryptFilesRequest& request)
{
    QList<PlainPart> parts;
    NamedValueContainer head;
    head.writeValue(QVariant::fromValue<uchar>(3), "type");
    head.writeValue(QVariant::fromValue<uchar>(1), "version");
    if (!request.message.isEmpty()) {
        head.writeValue(request.message, "msg");
    }
    parts.append(PlainPart {serialise(head), {}, 0});
    QByteArray names = Utf8Bom;
    for (qsizetype i = 0; i < request.files.size(); ++i) {
        const QFileInfo info(request.files.at(i));
        if (!info.isFile() || !info.isReadable()) {
            throw PackageFailureError(
                readFailure(info.filePath(), QString::fromLocal8Bit(std::strerror(info.exists() ? EACCES : ENOENT))));
        }
        if (info.size() > NamedValueContainer::MaxDataLength) {
            PackageFailure failure = failureAt(PackageFailure::Kind::LimitReached, info.filePath());
            failure.limit = PackageFailure::Limit::EntrySize;
            failure.limitValue = NamedValueContainer::MaxDataLength;
            throw PackageFailureError(failure);
        }
        const QByteArray header = NamedValueContainer::entryHeader(QByteArray::number(i), ValueTypeStream,
                                                                   static_cast<qint32>(info.size()));
        parts.append(PlainPart {header, {}, 0});
        parts.append(PlainPart {{}, info.filePath(), info.size()});
        names += info.fileName().toUtf8() + "\r\n";
    }
    parts.append(PlainPart {
        NamedValueContainer::entryHeader("files", ValueTypeStream, static_cast<qint32>(names.size())) + names, {}, 0});
    return parts;
}

} // namespace

void PackageEngine::runEncryptFiles(const std::shared_ptr<Job<EncryptFilesRequest>>& job)
{
    const EncryptFilesRequest& request = job->request;
    try {
        if (request.password.isEmpty() || request.files.isEmpty()) {
            throw PackageFailureError(failureOf(PackageFailure::Kind::NothingToDo));
        }
        const QList<PlainPart> parts = filesPackageParts(request);
        qint64 total = 0;
        for (const PlainPart& part : parts) {
            total += part.filePath.isEmpty() ? part.bytes.size() : part.fileSize;
        }
        platform::makeFolders(request.packageFolder);
        platform::OutputFolder folder(request.packageFolder);
        const auto package = folder.createFile();
        try {
            job->codec->setPassword(request.password);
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
            writeArmoured(package->device(), *job->codec, produce, request.seal);
            job->codec->burn();
        } catch (const PackageFailureError&) {
            throw;
        } catch (const std::exception&) {
            // The writer only knows that a write failed; the file knows why.
            package->finish();
            throw;
        }
        job->result.packagePath = commitPackage(*package, folder, request.packageName);
        job->result.success = true;
    } catch (const std::exception& error) {
        job->fail(packageFailureFrom(error));
    }
    deliver(job);
}

void PackageEngine::decryptFile(const DecryptFileRequest& request)
{
    auto job = snapshot(request);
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

// The opened package's archive copy, told of the outcome exactly once.
class ArchiveOutcome
{
public:
    explicit ArchiveOutcome(std::shared_ptr<PackageArchive> archive)
        : m_archive(std::move(archive))
    {
    }
    ~ArchiveOutcome() { drop(); }
    ArchiveOutcome(const ArchiveOutcome&) = delete;
    ArchiveOutcome& operator=(const ArchiveOutcome&) = delete;

    void begin()
    {
        if (m_archive) {
            m_archive->begin();
        }
    }
    // Its failures are not the opening's: the copy is a convenience.
    void keep()
    {
        if (const auto archive = std::exchange(m_archive, nullptr)) {
            try {
                archive->keep();
            } catch (const std::exception&) {
            }
        }
    }
    void drop()
    {
        if (const auto archive = std::exchange(m_archive, nullptr)) {
            try {
                archive->drop();
            } catch (const std::exception&) {
            }
        }
    }

private:
    std::shared_ptr<PackageArchive> m_archive;
};

// Stores the attached files under the names of the "files" list. A file that cannot be written fails the
// operation, but the others are still written; the first failure is the one reported, with the count.
void storeAttachedFiles(PackageReader& reader, ReceivedFiles& received, qlonglong version, QStringList& outputFiles)
{
    const auto& files = reader.entry("files");
    if (!files || files->valueType != ValueTypeStream) {
        return;
    }
    PackageFailure first;
    int failures = 0;
    const QStringList names = parseNameList(files->data, version != 0);
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString name = safeFileName(names.at(k));
        try {
            if (name.isEmpty()) {
                PackageFailure failure = failureAt(PackageFailure::Kind::LimitReached, shownName(names.at(k)));
                failure.limit = PackageFailure::Limit::StorableName;
                throw PackageFailureError(failure);
            }
            outputFiles.append(received.store(name, [&reader, k](const QString& finalName, CommitMode mode) {
                return reader.commitNumbered(k, finalName, mode);
            }));
        } catch (const std::exception& error) {
            if (failures++ == 0) {
                first = packageFailureFrom(error);
            }
        }
    }
    if (failures > 0) {
        first.failedFiles = failures;
        throw PackageFailureError(first);
    }
}

} // namespace

void PackageEngine::runDecryptFile(const std::shared_ptr<Job<DecryptFileRequest>>& job)
{
    const DecryptFileRequest& request = job->request;
    ArchiveOutcome archive(request.archive);
    try {
        const QString output = request.outputFolder;
        const QFileInfo package(request.package);
        if (!package.isFile()) {
            throw PackageFailureError(readFailure(
                request.package, QString::fromLocal8Bit(std::strerror(package.exists() ? EISDIR : ENOENT))));
        }
        if (QFile probe(request.package); !probe.open(QIODevice::ReadOnly)) {
            throw PackageFailureError(readFailure(request.package, probe.errorString()));
        }
        // Without a real output folder there is nowhere safe to write to.
        if (output.isEmpty() || !QFileInfo(output).isDir()) {
            throw PackageFailureError(writeFailure(output, ENOTDIR, true));
        }
        platform::OutputFolder folder(output);
        // One sync for all received files at the end, not one per file: a package of many small files would
        // otherwise wait on the disk once for each of them.
        folder.deferDurability();
        PackageReader reader(folder);
        reader.onFirstEntry([&archive] { archive.begin(); });
        job->codec->setPassword(request.password);
        try {
            reader.readFile(request.package, *job->codec, job->onProgress);
        } catch (const std::exception& error) {
            throw PackageFailureError(readingFailure(error, reader.keyAccepted()));
        }
        const auto& type = reader.entry("type");
        if (!type) {
            throw PackageFailureError(missingTypeFailure(job->result, reader, request.requireSeal));
        }
        // Nothing is stored before the seal was judged: the received files are still temporaries.
        acceptSeal(job->result, reader.seal(), request.requireSeal);
        qlonglong version = 0;
        QString message;
        bool hasMessage = false;
        try {
            NamedValueContainer::convertValue(type->valueType, type->data);
            if (const auto& entry = reader.entry("version")) {
                version = NamedValueContainer::convertValue(entry->valueType, entry->data).toLongLong();
            }
            if (const auto& msg = reader.entry("msg")) {
                message = QString::fromUtf8(NamedValueContainer::convertValue(msg->valueType, msg->data).toByteArray());
                hasMessage = true;
            }
        } catch (const std::exception&) {
            // The password opened it (its type entry came first), but an entry does not read as its type.
            throw PackageFailureError(failureOf(PackageFailure::Kind::Damaged));
        }
        ReceivedFiles received(folder, request.overwriteExisting);
        if (hasMessage) {
            job->result.message = message;
            const QByteArray text = message.toUtf8();
            job->result.outputFiles.append(
                received.store(MessageFileName, [&folder, &text](const QString& name, CommitMode mode) {
                    const auto file = folder.createFile();
                    file->write(text);
                    return file->commit(name, mode);
                }));
        }
        if (reader.hasImg()) {
            job->result.outputFiles.append(received.store(
                imageEntryFileName(QDateTime::currentDateTime()),
                [&reader](const QString& name, CommitMode mode) { return reader.commitImg(name, mode); }));
        }
        std::optional<PackageFailureError> attachedFailure;
        try {
            storeAttachedFiles(reader, received, version, job->result.outputFiles);
        } catch (const PackageFailureError& error) {
            attachedFailure = error;
        }
        // The files stored are on the disk before the run reports on them.
        folder.sync();
        if (attachedFailure) {
            throw *attachedFailure;
        }
        job->result.success = true;
        archive.keep();
    } catch (const std::exception& error) {
        job->fail(packageFailureFrom(error));
    }
    archive.drop();
    deliver(job);
}

PackageResult runAndWait(PackageEngine& engine, const std::function<void()>& start)
{
    QEventLoop loop;
    std::optional<PackageResult> delivered;
    engine.onResult = [&](PackageEngine*, const PackageResult& result) {
        delivered = result;
        loop.quit();
    };
    start();
    // The synchronous operations have delivered already; a loop started now would wait for nothing.
    if (!delivered)
        loop.exec();
    return *delivered;
}

} // namespace quorvel
