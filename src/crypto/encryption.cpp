/*
 * Implements the encryption engine. Text encryption and message packages are armoured and written
 * on the caller's thread. Text decryption, file packaging and package decryption copy the engine's
 * inputs into a Job and run on a worker through WorkerThreads. The workers read only the Job, and
 * Deliver runs a dispatched call that copies results back into the engine and fires OnResult.
 * Packages are built in a temporary file and committed under a dated name with a counter. Copies
 * go per peer under BaseFolder in Encrypted, Decrypted and Incoming.
 */
#include "encryption.h"

#include "FileNames.h"
#include "scwvafil.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <exception>
#include <stdexcept>

namespace quorvel {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");
constexpr qint64 FileReadChunk = 4 * 1024 * 1024;

// Fills an empty peer in place with NoSpecificUser, so the caller's own field changes too
// (PeerUserID, or job->peerUserId in the workers). It returns the value after passing it through
// SafeIdComponent, for use as a folder name.
QString peerOrDefault(QString& peer)
{
    if (peer.isEmpty()) {
        peer = NoSpecificUser;
    }
    return SafeIdComponent(peer);
}

QString joinPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

void makeFolder(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("Cannot create folder " + QFile::encodeName(folder).toStdString());
    }
}

// Writes a whole file under a temporary name and renames it into place.
void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Any failed step leaves the commit undone, so QSaveFile discards its temporary file and an
    // existing file at path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("Cannot write " + QFile::encodeName(path).toStdString());
    }
}

QByteArray serialise(const TScwVarFiler& container)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    container.SaveToStream(buffer);
    return buffer.data();
}

QByteArray messageContainer(const QString& message)
{
    TScwVarFiler container;
    // RunDecryptText reads msg back only when type is 1; any other type yields an empty message.
    container.WriteValue(QVariant::fromValue<uchar>(1), "type");
    container.WriteValue(message, "msg");
    return serialise(container);
}

// The armoured text of one plaintext, the way the small operations do it.
QString armour(TPasswordCodec& codec, const QString& password, QByteArray plaintext)
{
    codec.SetPassword(password);
    QBuffer plain(&plaintext);
    plain.open(QIODevice::ReadOnly);
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    codec.EncryptStream(plain, cipher);
    // plaintext is taken by value, so wiping it here after encryption leaves the caller's bytes
    // alone.
    WipeBytes(plaintext);
    return TPasswordCodec::Base64Encode(cipher);
}

QByteArray dearmour(TPasswordCodec& codec, const QString& password, const QString& text)
{
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    TPasswordCodec::Base64Decode(text, cipher);
    codec.SetPassword(password);
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    codec.DecryptStream(plain, cipher);
    codec.Burn();
    return plain.data();
}

// Stores a finished package in folder under the first free name of the day.
QString commitPackage(TemporaryOutputFile& package, const QString& folder, const QString& ownId, const QString& peerId)
{
    // The date is read once, so the whole counter search uses one day's names even across
    // midnight.
    const QDate today = QDate::currentDate();
    for (int counter = 0;; ++counter) {
        const QString path = joinPath(folder, PackageFileName(today, ownId, peerId, counter));
        // For example, if counters 0 and 1 already exist, counter 2 is tried. CommitIfAbsent can
        // still lose to a file created after this check; the name then exists, and the loop moves
        // on to the next counter. A failed commit with nothing at path is a real failure, and
        // further counters would not help.
        if (QFileInfo::exists(path)) {
            continue;
        }
        if (package.CommitIfAbsent(path)) {
            return path;
        }
        if (!QFileInfo::exists(path)) {
            throw std::runtime_error("Cannot store the package in " + QFile::encodeName(folder).toStdString());
        }
    }
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // CR LF counts as one break, and a lone CR or LF each counts as one. For example, "a\r\nb\n"
    // gives ["a", "b"], with no empty line after a trailing break, while "a\n\nb" keeps the empty
    // middle line as ["a", "", "b"].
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
    // isUtf8 comes from a nonzero version entry. The three-byte mark is dropped whenever present.
    // Data with neither falls through to the UTF-16 marks and then to the Windows code page.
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
    // If this Qt build lacks the windows-1252 codec, Latin-1 is used instead.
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
    // An empty filePath means bytes is written as is. Otherwise exactly fileSize bytes, recorded
    // when the part list is built, are streamed from the file.
    QString filePath;
    qint64 fileSize = 0;
};

void streamFile(const PlainPart& part, ArmourWriter& writer, qint64& done, qint64 total, const TProgressEvent& progress)
{
    QFile file(part.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot open " + QFile::encodeName(part.filePath).toStdString());
    }
    QByteArray buffer(FileReadChunk, Qt::Uninitialized);
    // Exactly the recorded size is read, because that size is already in the entry header; a short
    // read means the file shrank.
    qint64 left = part.fileSize;
    while (left > 0) {
        const qint64 got = file.read(buffer.data(), qMin(left, FileReadChunk));
        if (got <= 0) {
            throw std::runtime_error("File changed while packing: " + QFile::encodeName(part.filePath).toStdString());
        }
        writer.Write(buffer.constData(), got);
        left -= got;
        done += got;
        if (progress) {
            progress(done, total);
        }
    }
    // Any further readable byte means the file grew after its size went into the header, so the
    // entry would not match.
    char probe;
    if (file.read(&probe, 1) != 0) {
        throw std::runtime_error("File changed while packing: " + QFile::encodeName(part.filePath).toStdString());
    }
    WipeBytes(buffer);
}

} // namespace

// Holds everything a worker needs, copied from the engine by Snapshot, so later changes to the
// engine's fields do not reach a running worker. engine itself is used only inside the dispatched
// result call.
struct TAESCrypt::Job
{
    TAESCrypt* engine = nullptr;
    QString tag;
    QString password;
    QString message;
    QString armouredText;
    QString baseFolder;
    QString outputFolder;
    QString ownUserId;
    QString peerUserId;
    QString inputPackage;
    QStringList filesToEncrypt;
    std::shared_ptr<TPasswordCodec> codec;
    TCryptResultEvent onResult;
    std::function<void()> onFailureNotice;
    TProgressEvent onProgress;
    TDispatcher dispatcher;

    // Results, handed to the engine on the result thread.
    QString resultMessage;
    QStringList outputFiles;
    QString packagePath;

    // Runs when the last shared_ptr to the job goes, normally when the worker's lambda is
    // destroyed.
    ~Job() { WipeString(password); }
};

TAESCrypt::TAESCrypt()
    : m_codec(std::make_shared<TPasswordCodec>())
{
}

TAESCrypt::~TAESCrypt()
{
    WipeString(Password);
}

std::shared_ptr<TAESCrypt::Job> TAESCrypt::Snapshot(const QString& tag)
{
    auto job = std::make_shared<Job>();
    job->engine = this;
    job->tag = tag;
    job->password = Password;
    job->message = Message;
    job->armouredText = ArmouredText;
    job->baseFolder = BaseFolder;
    job->outputFolder = OutputFolder;
    job->ownUserId = OwnUserID;
    job->peerUserId = PeerUserID;
    job->inputPackage = InputPackage;
    job->filesToEncrypt = FilesToEncrypt;
    // The codec is shared rather than copied, so the engine and each job it starts use one codec
    // object.
    job->codec = m_codec;
    job->onResult = OnResult;
    job->onFailureNotice = OnFailureNotice;
    job->onProgress = OnProgress;
    // Falls back to DefaultDispatcher, so a job always has a dispatcher to call.
    job->dispatcher = Dispatcher ? Dispatcher : DefaultDispatcher();
    return job;
}

void TAESCrypt::Deliver(const std::shared_ptr<Job>& job, bool success)
{
    const bool isDecryption = job->tag == TagDecryptText || job->tag == TagDecryptFile;
    // A failed decryption first runs the failure notice in its own dispatched call, before the
    // result call.
    if (!success && isDecryption && job->onFailureNotice) {
        job->dispatcher(job->onFailureNotice);
    }
    // Capturing job by reference relies on the dispatcher returning only after the call has run,
    // as the default one does.
    job->dispatcher([&job, success] {
        TAESCrypt* engine = job->engine;
        // Copied back because peerOrDefault may have replaced an empty peer in the job with
        // NoSpecificUser.
        engine->PeerUserID = job->peerUserId;
        if (job->tag == TagDecryptText || job->tag == TagDecryptFile) {
            engine->Message = job->resultMessage;
        }
        // Appended rather than replaced, so OutputFiles keeps the entries of earlier runs.
        engine->OutputFiles.append(job->outputFiles);
        if (!job->packagePath.isEmpty()) {
            engine->PackagePath = job->packagePath;
        }
        // The receiver may destroy the engine: call through our own copy.
        const TCryptResultEvent onResult = job->onResult;
        if (onResult) {
            onResult(engine, success, job->tag);
        }
    });
}

// --- Text messages ----------------------------------------------------------

void TAESCrypt::EncryptText()
{
    ArmouredText.clear();
    // The local copy keeps the callback callable even if the receiver changes OnResult or destroys
    // the engine during the call. No member is touched after report.
    const TCryptResultEvent onResult = OnResult;
    const auto report = [this, &onResult](bool success) {
        if (onResult) {
            onResult(this, success, TagEncryptText);
        }
    };
    // An empty message or password fails at once, and ArmouredText stays cleared.
    if (Message.isEmpty() || Password.isEmpty()) {
        report(false);
        return;
    }
    try {
        ArmouredText = armour(*m_codec, Password, messageContainer(Message));
    } catch (...) {
        report(false);
        return;
    }
    // The copy is a convenience: failing to write it does not undo the
    // encryption, but the caller still hears of it after the result.
    std::exception_ptr copyError;
    try {
        const QString folder
            = joinPath(joinPath(joinPath(BaseFolder, QStringLiteral("Encrypted")), peerOrDefault(PeerUserID)),
                       QStringLiteral("Plaintextmsg"));
        makeFolder(folder);
        writeWholeFile(joinPath(folder, EncryptedTextCopyName(QDateTime::currentDateTime())), ArmouredText.toLatin1());
    } catch (...) {
        copyError = std::current_exception();
    }
    // Success is reported before any copy error is rethrown, so a caller catching that error
    // already has ArmouredText.
    report(true);
    if (copyError) {
        std::rethrow_exception(copyError);
    }
}

void TAESCrypt::DecryptText()
{
    Message.clear();
    auto job = Snapshot(TagDecryptText);
    // The lambda owns a share of the job, keeping it alive until the worker ends. Message is
    // overwritten in Deliver with the job's result, which stays empty on failure.
    WorkerThreads::Start([job] { RunDecryptText(job); });
}

void TAESCrypt::RunDecryptText(const std::shared_ptr<Job>& job)
{
    // An empty password or text counts as success with an empty message, so no failure notice is
    // raised.
    if (job->password.isEmpty() || job->armouredText.isEmpty()) {
        Deliver(job, true);
        return;
    }
    bool success = false;
    try {
        QByteArray plain = dearmour(*job->codec, job->password, job->armouredText);
        QBuffer plainStream(&plain);
        plainStream.open(QIODevice::ReadOnly);
        TScwVarFiler container;
        container.LoadFromStream(plainStream);
        // The decrypted bytes are wiped as soon as the container holds them.
        WipeBytes(plain);
        // Without a type entry the run fails. A type other than 1 still succeeds, with an empty
        // message and an empty copy.
        if (container.Exists("type")) {
            QString message;
            if (container.ReadValue("type").toLongLong() == 1) {
                message = QString::fromUtf8(container.ReadValue("msg").toByteArray());
            }
            const QString peer = peerOrDefault(job->peerUserId);
            const QString plainFolder = QStringLiteral("Plaintextmsg");
            const QString decrypted = joinPath(joinPath(joinPath(job->baseFolder, "Decrypted"), peer), plainFolder);
            makeFolder(decrypted);
            // The plaintext copy gets a byte-order mark and a CR LF ending, and the armoured input
            // is kept under Incoming. A failed write fails the whole run. Because resultMessage is
            // set only after both writes, such a failure also leaves Message empty.
            writeWholeFile(joinPath(decrypted, DecryptedTextCopyName(QDateTime::currentDateTime(), "_msg.txt")),
                           Utf8Bom + message.toUtf8() + "\r\n");
            const QString incoming = joinPath(joinPath(joinPath(job->baseFolder, "Incoming"), peer), plainFolder);
            makeFolder(incoming);
            writeWholeFile(joinPath(incoming, DecryptedTextCopyName(QDateTime::currentDateTime(), "_msg.aes")),
                           job->armouredText.toUtf8());
            job->resultMessage = message;
            success = true;
        }
    } catch (...) {
        success = false;
    }
    Deliver(job, success);
}

// --- File packages ----------------------------------------------------------

void TAESCrypt::EncryptMessageFile()
{
    ArmouredText.clear();
    // Builds the same message container as EncryptText, but stores it as a package in OutputFolder
    // and reports it with the files tag, all on the caller's thread.
    const TCryptResultEvent onResult = OnResult;
    bool success = false;
    if (!Message.isEmpty() && !Password.isEmpty()) {
        try {
            const QString text = armour(*m_codec, Password, messageContainer(Message));
            const QString folder = joinPath(OutputFolder, peerOrDefault(PeerUserID));
            makeFolder(folder);
            TemporaryOutputFile package(folder);
            const QByteArray bytes = text.toLatin1();
            // Nothing is stored until commitPackage. On any exception ArmouredText stays cleared
            // and PackagePath keeps its earlier value.
            if (package.Device().write(bytes) != bytes.size()) {
                throw std::runtime_error("Cannot write the package");
            }
            PackagePath = commitPackage(package, folder, OwnUserID, PeerUserID);
            ArmouredText = text;
            success = true;
        } catch (...) {
            success = false;
        }
    }
    if (onResult) {
        onResult(this, success, TagEncryptFiles);
    }
}

void TAESCrypt::EncryptFiles()
{
    auto job = Snapshot(TagEncryptFiles);
    WorkerThreads::Start([job] { RunEncryptFiles(job); });
}

void TAESCrypt::RunEncryptFiles(const std::shared_ptr<Job>& job)
{
    bool success = false;
    try {
        // Throwing sends this case through the catch, so an empty password or file list is
        // reported through Deliver like any other failure. Since this is not a decryption tag, no
        // failure notice is raised.
        if (job->password.isEmpty() || job->filesToEncrypt.isEmpty()) {
            throw std::invalid_argument("Nothing to encrypt");
        }
        // Every size is known before packing, so each entry's header is
        // written just before its bytes stream through the cipher.
        QList<PlainPart> parts;
        TScwVarFiler head;
        head.WriteValue(QVariant::fromValue<uchar>(3), "type");
        head.WriteValue(QVariant::fromValue<uchar>(1), "version");
        if (!job->message.isEmpty()) {
            head.WriteValue(job->message, "msg");
        }
        // The plaintext is laid out as the head container's bytes, then for file i an entry header
        // named by its index followed by the raw file bytes, then a files entry holding the name
        // list. For example, two files give 1 + 2·2 + 1 = 6 parts.
        parts.append(PlainPart {serialise(head), {}, 0});
        QByteArray names = Utf8Bom;
        for (qsizetype i = 0; i < job->filesToEncrypt.size(); ++i) {
            const QFileInfo info(job->filesToEncrypt.at(i));
            if (!info.isFile() || !info.isReadable()) {
                throw std::runtime_error("Cannot read " + QFile::encodeName(info.filePath()).toStdString());
            }
            // The size is checked against MaxDataLength before it is narrowed to qint32 for the
            // header.
            if (info.size() > TScwVarFiler::MaxDataLength) {
                throw std::runtime_error("File too large for a package entry");
            }
            const QByteArray header
                = TScwVarFiler::EntryHeader(QByteArray::number(i), ValueTypeStream, static_cast<qint32>(info.size()));
            parts.append(PlainPart {header, {}, 0});
            parts.append(PlainPart {{}, info.filePath(), info.size()});
            // Names follow a byte-order mark and end with CR LF, which parseNameList recognises on
            // the reading side. Only the file name is stored, without its folder.
            names += info.fileName().toUtf8() + "\r\n";
        }
        parts.append(PlainPart {
            TScwVarFiler::EntryHeader("files", ValueTypeStream, static_cast<qint32>(names.size())) + names, {}, 0});

        // total is the exact plaintext length passed with each progress call. Progress is reported
        // only while files stream, not after in-memory parts.
        qint64 total = 0;
        for (const PlainPart& part : parts) {
            total += part.filePath.isEmpty() ? part.bytes.size() : part.fileSize;
        }
        const QString folder = joinPath(job->outputFolder, peerOrDefault(job->peerUserId));
        makeFolder(folder);
        TemporaryOutputFile package(folder);
        {
            // The password is set on the shared codec just before the writer is built on it. Burn
            // follows Finish on success, and the catch burns the codec on any failure.
            job->codec->SetPassword(job->password);
            ArmourWriter writer(package.Device(), *job->codec);
            qint64 done = 0;
            for (const PlainPart& part : parts) {
                if (part.filePath.isEmpty()) {
                    writer.Write(part.bytes.constData(), part.bytes.size());
                    done += part.bytes.size();
                } else {
                    streamFile(part, writer, done, total, job->onProgress);
                }
            }
            // Finish runs before the commit, so the package is complete when commitPackage stores
            // it.
            writer.Finish();
            job->codec->Burn();
        }
        job->packagePath = commitPackage(package, folder, job->ownUserId, job->peerUserId);
        success = true;
    } catch (...) {
        job->codec->Burn();
        success = false;
    }
    Deliver(job, success);
}

void TAESCrypt::DecryptFile()
{
    auto job = Snapshot(TagDecryptFile);
    WorkerThreads::Start([job] { RunDecryptFile(job); });
}

namespace {

void writeEntryFile(const std::optional<PackageReader::StreamEntry>& entry, const QString& target)
{
    // A missing or non-stream entry, or one without a file, still produces an empty file at
    // target, so each listed name yields a file.
    if (entry && entry->isStream && entry->file) {
        if (!entry->file->CommitReplacing(target)) {
            throw std::runtime_error("Cannot write " + QFile::encodeName(target).toStdString());
        }
        return;
    }
    writeWholeFile(target, QByteArray());
}

} // namespace

void TAESCrypt::RunDecryptFile(const std::shared_ptr<Job>& job)
{
    bool success = false;
    try {
        const QString output = job->outputFolder;
        // Without a real output folder there is nowhere safe to write to.
        if (!QFileInfo(job->inputPackage).isFile() || output.isEmpty() || !QFileInfo(output).isDir()) {
            throw std::runtime_error("No package or no output folder");
        }
        // The reader gets the output folder; stream entries come back as files that writeEntryFile
        // commits under their final names there.
        PackageReader reader(output);
        job->codec->SetPassword(job->password);
        reader.ReadFile(job->inputPackage, *job->codec, job->onProgress);
        const auto& type = reader.Entry("type");
        // A package without a type entry fails the run, which also raises the failure notice in
        // Deliver.
        if (!type) {
            throw std::runtime_error("Not a package for this password");
        }
        TScwVarFiler::ConvertValue(type->ValueType, type->Data);
        // A missing version stays 0, which makes parseNameList detect the name list's encoding
        // instead of assuming UTF-8.
        qlonglong version = 0;
        if (const auto& entry = reader.Entry("version")) {
            version = TScwVarFiler::ConvertValue(entry->ValueType, entry->Data).toLongLong();
        }
        if (const auto& msg = reader.Entry("msg")) {
            job->resultMessage = QString::fromUtf8(TScwVarFiler::ConvertValue(msg->ValueType, msg->Data).toByteArray());
            const QString path = joinPath(output, MessageFileName);
            writeWholeFile(path, job->resultMessage.toUtf8());
            job->outputFiles.append(path);
        }
        if (reader.Img()) {
            const QString path = joinPath(output, ImageEntryFileName(QDateTime::currentDateTime()));
            writeEntryFile(reader.Img(), path);
            job->outputFiles.append(path);
        }
        bool allWritten = true;
        // Only a stream-typed files entry is read. Without one, the run can still succeed with
        // just the message and image.
        if (const auto& files = reader.Entry("files"); files && files->ValueType == ValueTypeStream) {
            const QStringList names = parseNameList(files->Data, version != 0);
            for (qsizetype k = 0; k < names.size(); ++k) {
                // Name k is paired with numbered entry k, the order in which EncryptFiles wrote
                // them. A name SafeFileName rejects, or a failed write, marks only that file, and
                // the loop goes on. For example, if the second of three fails, the other two are
                // written and listed, but success becomes false.
                const QString name = SafeFileName(names.at(k));
                try {
                    if (name.isEmpty()) {
                        throw std::runtime_error("Unusable file name");
                    }
                    const QString path = joinPath(output, name);
                    writeEntryFile(reader.Numbered(k), path);
                    job->outputFiles.append(path);
                } catch (...) {
                    allWritten = false;
                }
            }
        }
        // Partial output counts as failure, yet outputFiles still lists what was written, and
        // Deliver passes it on.
        success = allWritten;
        if (success) {
            try {
                const QString incoming
                    = joinPath(joinPath(job->baseFolder, QStringLiteral("Incoming")), peerOrDefault(job->peerUserId));
                makeFolder(incoming);
                const QString archive = joinPath(incoming, QFileInfo(job->inputPackage).fileName());
                // An existing archive of the same name is kept; QFile::copy would not overwrite it
                // anyway.
                if (!QFileInfo::exists(archive)) {
                    QFile::copy(job->inputPackage, archive);
                }
            } catch (...) {
                // The archive copy is a convenience; the files are out.
            }
        }
    } catch (...) {
        job->codec->Burn();
        success = false;
    }
    Deliver(job, success);
}

} // namespace quorvel
