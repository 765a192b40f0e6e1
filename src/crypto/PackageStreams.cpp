#include "PackageStreams.h"

#include "Pipeline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <openssl/crypto.h>

#include <array>
#include <filesystem>
#include <stdexcept>

namespace quorvel {

namespace {

constexpr qint64 ArmourFlushSize = 4 * 1024 * 1024;
constexpr qint64 ReadChunk = 4 * 1024 * 1024;
// No name the reader looks for is longer than this.
constexpr qint64 NameLimit = 64;

const std::array<QByteArray, 4> SmallEntryNames = {"type", "version", "msg", "files"};

int smallSlotOf(const QByteArray& name)
{
    const QByteArray lower = QString::fromUtf8(name).toLower().toUtf8();
    for (size_t i = 0; i < SmallEntryNames.size(); ++i) {
        if (lower == SmallEntryNames[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

qint64 NumberedEntryIndex(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 10 || (name.size() > 1 && name.startsWith('0'))) {
        return -1;
    }
    for (const char c : name) {
        if (c < '0' || c > '9') {
            return -1;
        }
    }
    return name.toLongLong();
}

// --- TemporaryOutputFile --------------------------------------------------

TemporaryOutputFile::TemporaryOutputFile(const QString& folder)
{
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".quorvel-XXXXXX.part")));
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        throw std::runtime_error("Cannot create a file in " + QFile::encodeName(folder).toStdString());
    }
    m_path = temporary.fileName();
    temporary.close();
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QFile::remove(m_path);
        throw std::runtime_error("Cannot open " + QFile::encodeName(m_path).toStdString());
    }
}

TemporaryOutputFile::~TemporaryOutputFile()
{
    Discard();
}

QIODevice& TemporaryOutputFile::Device()
{
    return *m_file;
}

void TemporaryOutputFile::Close()
{
    if (m_file->isOpen()) {
        const bool flushed = m_file->flush();
        m_file->close();
        if (!flushed || m_file->error() != QFileDevice::NoError) {
            throw std::runtime_error("Cannot write " + QFile::encodeName(m_path).toStdString());
        }
    }
}

bool TemporaryOutputFile::CommitReplacing(const QString& target)
{
    Close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_path).toStdString(), QFile::encodeName(target).toStdString(), error);
    m_committed = !error;
    return m_committed;
}

bool TemporaryOutputFile::CommitIfAbsent(const QString& target)
{
    Close();
    // A hard link fails when the target exists, so nothing is ever replaced.
    std::error_code error;
    std::filesystem::create_hard_link(QFile::encodeName(m_path).toStdString(), QFile::encodeName(target).toStdString(),
                                      error);
    if (error) {
        return false;
    }
    QFile::remove(m_path);
    m_committed = true;
    return true;
}

void TemporaryOutputFile::Discard()
{
    if (m_committed) {
        return;
    }
    if (m_file) {
        m_file->close();
    }
    QFile::remove(m_path);
    m_committed = true;
}

// --- BackgroundWriter -----------------------------------------------------

BackgroundWriter::BackgroundWriter(QIODevice& out)
    : m_out(out)
    , m_thread([this] { Run(); })
{
}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_closing || !m_pending.empty(); });
        if (m_pending.empty()) {
            return;
        }
        QByteArray buffer = std::move(m_pending.front());
        m_pending.pop_front();
        const bool failed = m_failed;
        lock.unlock();
        const bool written = failed || m_out.write(buffer) == buffer.size();
        buffer.resize(0);
        lock.lock();
        m_failed = m_failed || !written;
        m_spare.push_back(std::move(buffer));
        m_changed.notify_all();
    }
}

QByteArray BackgroundWriter::Submit(QByteArray&& buffer)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending.size() < 2 || m_failed; });
    if (m_failed) {
        throw std::runtime_error("Cannot write the package");
    }
    m_pending.push_back(std::move(buffer));
    m_changed.notify_all();
    if (m_spare.empty()) {
        return {};
    }
    QByteArray next = std::move(m_spare.front());
    m_spare.pop_front();
    return next;
}

void BackgroundWriter::Finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending.empty(); });
    if (m_failed) {
        throw std::runtime_error("Cannot write the package");
    }
}

// --- ArmourWriter ---------------------------------------------------------

ArmourWriter::ArmourWriter(QIODevice& out, TPasswordCodec& codec)
    : m_codec(codec)
    , m_writer(out)
{
    m_armour.reserve(ArmourFlushSize + ArmourFlushSize / 2);
}

ArmourWriter::~ArmourWriter()
{
    WipeBytes(m_cipherText);
}

void ArmourWriter::Write(const char* data, qint64 length)
{
    if (length <= 0) {
        return;
    }
    if (!m_cipher) {
        // An empty plaintext gives an empty ciphertext: the nonce is only
        // drawn once there is something to encrypt.
        const QByteArray nonce = TNonceSource::Instance().Read(TPasswordCodec::NonceSize);
        m_cipher = m_codec.CreateStream(nonce);
        m_encoder.Encode(nonce.constData(), nonce.size(), m_armour);
    }
    while (length > 0) {
        const qint64 piece = qMin<qint64>(length, ReadChunk);
        m_cipherText.resize(piece);
        m_cipher->Process(data, m_cipherText.data(), piece);
        m_encoder.Encode(m_cipherText.constData(), piece, m_armour);
        data += piece;
        length -= piece;
        Flush(false);
    }
}

void ArmourWriter::Flush(bool force)
{
    if (m_armour.isEmpty() || (!force && m_armour.size() < ArmourFlushSize)) {
        return;
    }
    m_armour = m_writer.Submit(std::move(m_armour));
    if (m_armour.capacity() < ArmourFlushSize) {
        m_armour.reserve(ArmourFlushSize + ArmourFlushSize / 2);
    }
}

void ArmourWriter::Finish()
{
    m_encoder.Finish(m_armour);
    Flush(true);
    m_writer.Finish();
}

// --- PackageReader --------------------------------------------------------

PackageReader::PackageReader(const QString& outputFolder)
    : m_outputFolder(outputFolder)
{
}

PackageReader::~PackageReader()
{
    if (m_current.Data.size() > 0) {
        WipeBytes(m_current.Data);
    }
}

const std::optional<TScwVarRecord>& PackageReader::Entry(const QByteArray& name) const
{
    static const std::optional<TScwVarRecord> none;
    const int slot = smallSlotOf(name);
    return slot >= 0 ? m_small[slot] : none;
}

std::optional<PackageReader::StreamEntry> PackageReader::Numbered(qint64 index) const
{
    const auto it = m_numbered.constFind(index);
    if (it == m_numbered.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

void PackageReader::BeginEntry(const QByteArray& name, qint32 valueType, qint64)
{
    m_target = Target::Skip;
    m_smallSlot = smallSlotOf(name);
    if (m_smallSlot >= 0) {
        if (!m_small[m_smallSlot]) {
            m_current = TScwVarRecord {name, valueType, {}};
            m_target = Target::Small;
        }
        return;
    }
    m_currentIsImg = QString::fromUtf8(name).toLower() == QLatin1String("img");
    m_currentIndex = m_currentIsImg ? -1 : NumberedEntryIndex(name);
    const bool firstOfName = m_currentIsImg ? !m_img : (m_currentIndex >= 0 && !m_numbered.contains(m_currentIndex));
    if (!firstOfName) {
        return;
    }
    m_currentStream = StreamEntry {valueType == ValueTypeStream, nullptr};
    if (m_currentStream.isStream) {
        m_currentStream.file = std::make_shared<TemporaryOutputFile>(m_outputFolder);
    }
    m_target = Target::File;
}

void PackageReader::EntryData(const char* data, qint64 length)
{
    if (m_target == Target::Small) {
        m_current.Data.append(data, length);
    } else if (m_target == Target::File && m_currentStream.file) {
        if (m_currentStream.file->Device().write(data, length) != length) {
            throw std::runtime_error("Cannot write a received file");
        }
    }
}

void PackageReader::EndEntry()
{
    if (m_target == Target::Small) {
        m_small[m_smallSlot] = m_current;
        m_current = {};
    } else if (m_target == Target::File) {
        if (m_currentStream.file) {
            m_currentStream.file->Close();
        }
        if (m_currentIsImg) {
            m_img = m_currentStream;
        } else {
            m_numbered.insert(m_currentIndex, m_currentStream);
        }
        m_currentStream = {};
    }
    m_target = Target::Skip;
}

void PackageReader::AbortEntry()
{
    WipeBytes(m_current.Data);
    m_current = {};
    m_currentStream = {}; // the temporary file removes itself
    m_target = Target::Skip;
}

void PackageReader::Decipher(QByteArray& chunk)
{
    qint64 skip = 0;
    if (!m_cipher) {
        skip = qMin<qint64>(TPasswordCodec::NonceSize - m_nonce.size(), chunk.size());
        m_nonce.append(chunk.constData(), skip);
        if (m_nonce.size() < TPasswordCodec::NonceSize) {
            chunk.clear();
            return;
        }
        m_cipher = m_codec->CreateStream(m_nonce);
    }
    if (skip > 0) {
        chunk.remove(0, skip);
    }
    m_cipher->Process(chunk.constData(), chunk.data(), chunk.size());
}

void PackageReader::ReadFile(const QString& packagePath, TPasswordCodec& codec, const TProgressEvent& progress)
{
    QFile package(packagePath);
    if (!package.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot open the package");
    }
    m_codec = &codec;
    m_parser = std::make_unique<TScwVarStreamParser>(*this, NameLimit);
    const auto readAndDecode = [&package, &progress](ChunkSink& sink) {
        Base64StreamDecoder decoder;
        QByteArray text(ReadChunk, Qt::Uninitialized);
        const qint64 total = package.size();
        qint64 done = 0;
        qint64 got;
        while ((got = package.read(text.data(), ReadChunk)) > 0) {
            QByteArray cipherText = sink.Spare();
            cipherText.reserve(got / 4 * 3 + 3);
            decoder.Decode(text.constData(), got, cipherText);
            if (!sink.Push(std::move(cipherText))) {
                return;
            }
            done += got;
            if (progress) {
                progress(done, total);
            }
        }
        if (got < 0) {
            throw std::runtime_error("Cannot read the package");
        }
        decoder.Finish();
    };
    const auto parse = [this](const QByteArray& plain) {
        m_parser->Feed(plain.constData(), plain.size());
        OPENSSL_cleanse(const_cast<char*>(plain.constData()), plain.size());
    };
    RunPipeline(
        readAndDecode, [this](QByteArray& chunk) { Decipher(chunk); }, parse);
    m_codec->Burn();
    if (!m_parser->Finish()) {
        throw std::runtime_error("The package ends inside an entry");
    }
}

} // namespace quorvel
