/*
 * Streams packages both ways. writeArmoured takes plaintext from a producer, optionally hashes it
 * for the seal, encrypts it behind a fresh nonce and writes it as Base64. PackageReader runs the
 * reverse pipeline of decode, decipher and parse, and the parser calls back into beginEntry,
 * entryData, endEntry and abortEntry. The reader keeps the four small named entries in memory and
 * records "img" and numbered stream entries as Located places, either in a file of their own or as
 * a range of a shared spool. Call commitImg or commitNumbered only after read has returned,
 * because only then is the spool flushed and the numbered list sorted by index.
 */
#include "PackageStreams.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Pipeline.h"

#include <QFile>

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

namespace quorvel {

namespace {

// Armour read at a time: a pipeline chunk once decoded.
constexpr qint64 ReadChunk = PipelineChunk / 3 * 4;
// No name the reader looks for is longer than this.
constexpr qint64 NameLimit = 64;
// The spool buffer goes to the spool file once it holds at least this many bytes (1 MiB), so
// spooled entries cost one write per megabyte rather than one per entry.
constexpr qint64 SpoolFlushSize = 1024 * 1024;

// Each name's slot is its index here, and PackageReader keeps one m_small element per name;
// FilesSlot is the index of "files".
const std::array<QByteArray, 4> SmallEntryNames = {"type", "version", "msg", "files"};
constexpr int FilesSlot = 3;

bool isAscii(const QByteArray& name)
{
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Names compare without regard to case; ASCII names (nearly all) without
// the cost of a Unicode round trip.
QByteArray lowerName(const QByteArray& name)
{
    return isAscii(name) ? name.toLower() : QString::fromUtf8(name).toLower().toUtf8();
}

// Returns the slot of a small name compared without regard to case, or -1: "Version" gives 1,
// "img" gives -1. Names over 7 bytes, the length of "version", are refused before any lowercase
// copy is made.
int smallSlotOf(const QByteArray& name)
{
    if (name.size() > 7) {
        return -1;
    }
    const QByteArray lower = lowerName(name);
    for (size_t i = 0; i < SmallEntryNames.size(); ++i) {
        if (lower == SmallEntryNames[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// Only canonical decimals count: "42" gives 42 and "0" gives 0, while "", "042", "4a" and names of
// more than 10 digits give -1. The largest accepted value, 9999999999, fits qint64.
qint64 numberedEntryIndex(const QByteArray& name)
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

// --- WriteArmoured --------------------------------------------------------

namespace {

// Hashes the plaintext for the seal on its way into the pipeline, on the producer's thread.
class SealingSink : public ChunkSink
{
public:
    SealingSink(ChunkSink& inner, SealMac& mac)
        : m_inner(inner)
        , m_mac(mac)
    {
    }
    // The MAC sees the chunk before it is handed on, because the push moves from it. Whether the
    // inner sink accepted the chunk is passed back unchanged.
    bool push(QByteArray&& chunk) override
    {
        m_mac.update(chunk.constData(), chunk.size());
        return m_inner.push(std::move(chunk));
    }
    QByteArray spare() override { return m_inner.spare(); }

private:
    ChunkSink& m_inner;
    SealMac& m_mac;
};

} // namespace

void writeArmoured(QIODevice& out, PasswordCodec& codec, const std::function<void(ChunkSink& sink)>& produce, bool seal)
{
    std::unique_ptr<OfbStream> cipher;
    QByteArray nonce;
    const auto startCipher = [&codec, &cipher, &nonce] {
        nonce = NonceSource::instance().read(PasswordCodec::NonceSize);
        cipher = codec.createStream(nonce);
    };
    // The seal's key depends on the nonce, so a sealed package draws it first. A sealed plaintext is never
    // empty; an unsealed one draws its nonce only once there is something to encrypt (an empty plaintext gives
    // an empty ciphertext).
    std::unique_ptr<SealMac> mac;
    if (seal) {
        startCipher();
        mac = codec.createSealMac(nonce);
    }
    bool nonceWritten = false;
    // The nonce goes in front of the first non-empty chunk after that chunk is enciphered, so the
    // nonce itself travels in clear. Empty chunks are skipped, so an unsealed empty plaintext
    // draws no nonce and writes no ciphertext.
    const auto encrypt = [&startCipher, &cipher, &nonce, &nonceWritten](QByteArray& chunk) {
        if (chunk.isEmpty()) {
            return;
        }
        if (!cipher) {
            startCipher();
        }
        cipher->process(chunk.constData(), chunk.data(), chunk.size());
        if (!nonceWritten) {
            chunk.prepend(nonce);
            nonceWritten = true;
        }
    };
    // The seal entry is pushed to the outer sink, not the sealing one, so the tag covers
    // everything produce sent but not the seal entry itself. finalTag is taken only after produce
    // has returned.
    const auto produceSealed = [&produce, &mac](ChunkSink& sink) {
        SealingSink sealing(sink, *mac);
        produce(sealing);
        const SealTag tag = mac->finalTag();
        sink.push(sealEntry(tag));
    };
    Base64StreamEncoder encoder;
    QByteArray armour;
    // A short write throws, whatever the device reports as its own error.
    const auto writeAll = [&out](const QByteArray& bytes) {
        if (out.write(bytes) != bytes.size()) {
            throw std::runtime_error("Cannot write the package");
        }
    };
    // One armour buffer is emptied and reused for every chunk instead of a new one each time.
    const auto encodeAndWrite = [&encoder, &armour, &writeAll](const QByteArray& cipherText) {
        armour.resize(0);
        encoder.encode(cipherText.constData(), cipherText.size(), armour);
        writeAll(armour);
    };
    if (seal) {
        runPipeline(produceSealed, encrypt, encodeAndWrite);
    } else {
        runPipeline(produce, encrypt, encodeAndWrite);
    }
    // After the pipeline ends, finish writes out whatever the encoder still holds of the last
    // chunk.
    armour.resize(0);
    encoder.finish(armour);
    writeAll(armour);
}

// --- PackageReader --------------------------------------------------------

PackageReader::PackageReader(platform::OutputFolder& outputFolder)
    : m_outputFolder(&outputFolder)
{
}

// Without an output folder, m_outputFolder stays null and beginEntry keeps only the small entries.
PackageReader::PackageReader() = default;

// An entry still held in memory when the reader is destroyed, as after an exception, is wiped
// here.
PackageReader::~PackageReader()
{
    if (m_current.data.size() > 0) {
        wipeBytes(m_current.data);
    }
}

const std::optional<ContainerEntry>& PackageReader::entry(const QByteArray& name) const
{
    // Names that are not small all share this one empty optional, so the returned reference stays
    // valid.
    static const std::optional<ContainerEntry> none;
    const int slot = smallSlotOf(name);
    return slot >= 0 ? m_small[slot] : none;
}

void PackageReader::beginEntry(const QByteArray& name, qint32 valueType, qint64 dataLength)
{
    // Every entry, kept or skipped, goes into the seal check. m_sealCheck already exists here,
    // because decipher creates it before any plaintext reaches the parser.
    m_sealCheck->addEntry(name, valueType, dataLength, m_parser->entryStart());
    m_target = Target::Skip;
    // The count is raised before the check, so the 100001st entry throws before anything of it is
    // stored.
    if (++m_entries > EntryLimit) {
        PackageFailure failure {.kind = PackageFailure::Kind::LimitReached,
                                .limit = PackageFailure::Limit::EntryCount,
                                .limitValue = EntryLimit};
        throw PackageFailureError(failure);
    }
    // The key counts as accepted only when the very first entry is named "type", in any case.
    if (m_entries == 1 && lowerName(name) == "type") {
        m_keyAccepted = true;
    }
    m_smallSlot = smallSlotOf(name);
    if (m_smallSlot >= 0) {
        // The name-list limit applies only to the first "files" entry; a later entry of that name
        // is skipped anyway.
        if (m_smallSlot == FilesSlot && dataLength > NameListLimit && !m_small[m_smallSlot]) {
            PackageFailure failure {.kind = PackageFailure::Kind::LimitReached,
                                    .limit = PackageFailure::Limit::NameListSize,
                                    .limitValue = NameListLimit};
            throw PackageFailureError(failure);
        }
        // A repeated small name leaves the target at Skip, so the first entry of each name wins.
        if (!m_small[m_smallSlot]) {
            m_current = ContainerEntry {name, valueType, {}};
            m_target = Target::Small;
        }
        return;
    }
    if (!m_outputFolder) {
        return;
    }
    m_currentIsImg = name.size() == 3 && lowerName(name) == "img";
    const qint64 index = m_currentIsImg ? -1 : numberedEntryIndex(name);
    // As with small names, only the first "img" is kept. A name that is neither "img" nor a
    // canonical number is skipped.
    if (m_currentIsImg ? m_img.has_value() : index < 0) {
        return;
    }
    // A numbered or img entry that is not a stream keeps the NotStream slot and no file. It is
    // still recorded, so committing it writes an empty file.
    m_currentPlace = Located {index, 0, 0, NotStream};
    m_currentFile = nullptr;
    if (valueType == ValueTypeStream) {
        // "img" always gets a file of its own. Other streams get one only when declared larger
        // than SpoolLimit: an entry of 70000 bytes gets its own file, while one of 1000 bytes goes
        // into the spool.
        if (m_currentIsImg || dataLength > SpoolLimit) {
            m_files.push_back(m_outputFolder->createFile());
            m_currentPlace.fileSlot = static_cast<qint32>(m_files.size() - 1);
            m_currentFile = m_files.back().get();
        } else {
            if (!m_spool) {
                m_spool = m_outputFolder->createFile();
            }
            m_currentPlace.fileSlot = InSpool;
            // The offset counts buffered bytes as well as written ones. The buffer is flushed in
            // order, so those bytes end up at exactly this position.
            m_currentPlace.offset = m_spoolSize;
            m_currentFile = m_spool.get();
        }
    }
    m_target = Target::Stream;
}

void PackageReader::entryData(const char* data, qint64 length)
{
    if (m_target == Target::Small) {
        m_current.data.append(data, length);
    } else if (m_target == Target::Stream && m_currentFile) {
        m_currentPlace.length += static_cast<qint32>(length);
        if (m_currentPlace.fileSlot == InSpool) {
            m_spoolBuffer.append(data, length);
            m_spoolSize += length;
            if (m_spoolBuffer.size() >= SpoolFlushSize) {
                flushSpool();
            }
        } else {
            // Own-file entries are written straight through; only spool entries pass through the
            // buffer.
            m_currentFile->write(data, length);
        }
    }
}

void PackageReader::endEntry()
{
    if (m_target == Target::Small) {
        m_small[m_smallSlot] = m_current;
        m_current = {};
    } else if (m_target == Target::Stream) {
        // Only a file of its own is finished; a spool range stays in the shared file.
        if (m_currentPlace.fileSlot >= 0) {
            m_currentFile->finish();
        }
        if (m_currentIsImg) {
            m_img = m_currentPlace;
        } else {
            m_numbered.push_back(m_currentPlace);
        }
        m_currentFile = nullptr;
    }
    m_target = Target::Skip;
    // The handler is moved out and cleared before it runs, so it fires once, after the first whole
    // entry, whether that entry was kept or skipped.
    if (m_onFirstEntry) {
        const std::function<void()> handler = std::move(m_onFirstEntry);
        m_onFirstEntry = nullptr;
        handler();
    }
}

void PackageReader::abortEntry()
{
    wipeBytes(m_current.data);
    m_current = {};
    // An aborted entry is never recorded. Its own file is discarded, while any spooled bytes stay
    // in the spool unused.
    if (m_target == Target::Stream && m_currentPlace.fileSlot >= 0) {
        m_files[m_currentPlace.fileSlot]->discard();
    }
    m_currentFile = nullptr;
    m_target = Target::Skip;
}

void PackageReader::flushSpool()
{
    if (m_spool && !m_spoolBuffer.isEmpty()) {
        m_spool->write(m_spoolBuffer);
        wipeBytes(m_spoolBuffer);
        m_spoolBuffer.resize(0);
    }
}

// An entry with a file of its own is committed as it is. Any other entry gets a fresh file: a
// spool range is copied into it with one read, and a NotStream place commits the file empty. The
// spool must be flushed first, which read does at its end.
bool PackageReader::commit(const Located& where, const QString& finalName, platform::CommitMode mode)
{
    if (where.fileSlot >= 0) {
        return m_files[where.fileSlot]->commit(finalName, mode);
    }
    const auto file = m_outputFolder->createFile();
    if (where.fileSlot == InSpool && where.length > 0) {
        QByteArray bytes(where.length, Qt::Uninitialized);
        m_spool->readAt(where.offset, bytes.data(), bytes.size());
        file->write(bytes);
        wipeBytes(bytes);
    }
    return file->commit(finalName, mode);
}

bool PackageReader::commitImg(const QString& finalName, platform::CommitMode mode)
{
    // A package without "img" passes a default Located, whose NotStream slot commits an empty
    // file.
    return commit(m_img.value_or(Located {}), finalName, mode);
}

bool PackageReader::commitNumbered(qint64 index, const QString& finalName, platform::CommitMode mode)
{
    // The first entry of each number counts; a stable sort keeps package order among equal numbers.
    const auto first = std::lower_bound(m_numbered.begin(), m_numbered.end(), index,
                                        [](const Located& entry, qint64 wanted) { return entry.index < wanted; });
    // The binary search needs m_numbered sorted by index, which read does last. An absent index
    // commits an empty file.
    const bool present = first != m_numbered.end() && first->index == index;
    return commit(present ? *first : Located {}, finalName, mode);
}

// Example: a first ciphertext chunk of 5 bytes is all nonce and is cleared. The next chunk, of 100
// bytes, supplies the 3 missing nonce bytes, which starts the cipher and the seal check, and its
// remaining 97 bytes are deciphered. skip is non-zero only in the chunk that completes the nonce.
void PackageReader::decipher(QByteArray& chunk)
{
    qint64 skip = 0;
    if (!m_cipher) {
        skip = qMin<qint64>(PasswordCodec::NonceSize - m_nonce.size(), chunk.size());
        m_nonce.append(chunk.constData(), skip);
        if (m_nonce.size() < PasswordCodec::NonceSize) {
            chunk.clear();
            return;
        }
        m_cipher = m_codec->createStream(m_nonce);
        m_sealCheck = std::make_unique<SealCheck>(m_codec->createSealMac(m_nonce));
    }
    if (skip > 0) {
        chunk.remove(0, skip);
    }
    m_cipher->process(chunk.constData(), chunk.data(), chunk.size());
}

void PackageReader::readFile(const QString& packagePath, PasswordCodec& codec, const ProgressHandler& progress)
{
    QFile package(packagePath);
    // The file is opened unbuffered; read fetches large pieces itself. A failure to open throws
    // std::runtime_error carrying the path and Qt's reason.
    if (!package.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw std::runtime_error(
            QStringLiteral("cannot open the package %1: %2").arg(packagePath, package.errorString()).toStdString());
    }
    read(package, package.size(), codec, progress);
}

void PackageReader::read(QIODevice& armour, qint64 total, PasswordCodec& codec, const ProgressHandler& progress)
{
    // The codec and a fresh parser are set before the pipeline starts, because the parser calls
    // back into this reader and decipher needs the codec.
    m_codec = &codec;
    m_parser = std::make_unique<ContainerStreamParser>(*this, NameLimit);
    const auto readAndDecode = [&armour, total, &progress](ChunkSink& sink) {
        Base64StreamDecoder decoder;
        QByteArray text(ReadChunk, Qt::Uninitialized);
        qint64 done = 0;
        qint64 got;
        // ReadChunk is PipelineChunk / 3 * 4: 1048576 / 3 = 349525, and times 4 gives 1398100
        // characters, whole four-character groups that decode to 1048575 bytes. Progress counts
        // armour characters, matching total.
        while ((got = armour.read(text.data(), ReadChunk)) > 0) {
            QByteArray cipherText = sink.spare();
            cipherText.reserve(got / 4 * 3 + 3);
            decoder.decode(text.constData(), got, cipherText);
            // A refused push ends reading early, without decoder.finish.
            if (!sink.push(std::move(cipherText))) {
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
        decoder.finish();
    };
    // The seal is hashed on the plaintext just before it is parsed; both see the chunks in order.
    const auto parse = [this](const QByteArray& plain) {
        if (plain.isEmpty()) {
            return; // the nonce is not complete yet
        }
        m_sealCheck->plaintext(plain.constData(), plain.size());
        m_parser->feed(plain.constData(), plain.size());
        // Each plaintext chunk is cleansed once it has been hashed and parsed.
        OPENSSL_cleanse(const_cast<char*>(plain.constData()), plain.size());
    };
    runPipeline(
        readAndDecode, [this](QByteArray& chunk) { decipher(chunk); }, parse);
    // The key is burnt as soon as the stream has been read; a later createStream or createSealMac
    // derives it again from the stored password.
    m_codec->burn();
    m_complete = m_parser->finish();
    // With fewer than NonceSize bytes of ciphertext no seal check was ever created, so the verdict
    // stays NotChecked.
    m_seal = m_sealCheck ? m_sealCheck->finish(m_complete) : SealStatus::NotChecked;
    m_sealCheck.reset();
    // The last spooled bytes are written out so that commit can read every range back.
    flushSpool();
    // Sorting comes last so that commitNumbered's binary search holds. Until read returns,
    // m_numbered is still in package order.
    std::stable_sort(m_numbered.begin(), m_numbered.end(),
                     [](const Located& a, const Located& b) { return a.index < b.index; });
}

} // namespace quorvel
