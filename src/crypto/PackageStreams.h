#pragma once

#include "NamedValueContainer.h"
#include "OutputFolder.h"
#include "PackageFailure.h"
#include "PasswordCodec.h"
#include "Pipeline.h"
#include "Seal.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

class QIODevice;

namespace quorvel {

using ProgressHandler = std::function<void(qint64 done, qint64 total)>;

// Pieces of plaintext that travel through the pipelines: small enough to
// stay in the caches from one stage to the next, large enough to keep the
// hand-overs and the system calls few.
constexpr qint64 PipelineChunk = 1024 * 1024;

// Encrypts the plaintext that produce hands to its sink, in order and in
// pieces of any size, and writes the armoured form to out. Reading, the
// cipher (serial by its nature) and encoding with writing run on three
// threads, so that two cores share the work; memory stays a few pieces.
// The first failure of any stage is rethrown; a failed write as
// std::runtime_error (the device knows why). With seal, the seal entry is
// appended after the last piece.
void writeArmoured(QIODevice& out, PasswordCodec& codec, const std::function<void(ChunkSink& sink)>& produce,
                   bool seal = false);

// Reads a package file piece by piece: armour, cipher and container are
// undone on the fly. Small entries stay in memory. "img" and the numbered
// entries go to the output folder: a large entry to a temporary file of its
// own, small ones into one shared spool file, so that a package of countless
// tiny entries costs one file and a small index rather than a file each.
// Memory use does not depend on the size of the entries.
class PackageReader : public ContainerStreamParser::Handler
{
public:
    // Entries up to this size share the spool.
    static constexpr qint64 SpoolLimit = 64 * 1024;
    // The name list is held in memory: a million names of some sixty bytes, far more than any real package.
    static constexpr qint64 NameListLimit = 64 * 1024 * 1024;
    // A package of more entries is refused before anything of it is stored: a hundred thousand files is far more
    // than anyone sends in one package, and a million tiny entries would keep the disk busy for an hour.
    static constexpr qint64 EntryLimit = 100000;

    explicit PackageReader(platform::OutputFolder& outputFolder);
    // Keeps only the small entries: for armoured texts, which have no files.
    PackageReader();
    ~PackageReader() override;

    // Reads the whole package; throws when it cannot be read (PackageFailureError for a limit it reaches). A container
    // that breaks off inside an entry is read as far as it goes: complete() says whether it ended on an entry boundary.
    void readFile(const QString& packagePath, PasswordCodec& codec, const ProgressHandler& progress);
    // The same for armour from any device, of total characters (for the progress).
    void read(QIODevice& armour, qint64 total, PasswordCodec& codec, const ProgressHandler& progress);
    bool complete() const { return m_complete; }
    // The seal's verdict once read: Broken for a container that breaks off, else as found.
    SealStatus seal() const { return m_seal; }
    // Called once, on a thread of the reading, when the first entry has
    // been read whole: the password is right and the package is one.
    void onFirstEntry(std::function<void()> handler) { m_onFirstEntry = std::move(handler); }
    // Whether the plaintext began with the head of the "type" entry: the password is right, so whatever fails
    // after it is damage, not a wrong password. Read it once reading has ended.
    bool keyAccepted() const { return m_keyAccepted; }

    // The first entry of each of the small names, when present.
    const std::optional<ContainerEntry>& entry(const QByteArray& name) const;
    bool hasImg() const { return m_img.has_value(); }
    // Writes the first entry named "img", or with the decimal name of index,
    // under its final name (empty when it is absent or not a stream).
    // Returns false when NeverReplace found the name taken.
    bool commitImg(const QString& finalName, platform::CommitMode mode);
    bool commitNumbered(qint64 index, const QString& finalName, platform::CommitMode mode);
    // How many numbered entries the package held (first of each number or not).
    qint64 numberedCount() const { return static_cast<qint64>(m_numbered.size()); }

private:
    // Where the bytes of one stream entry are: a file of its own (fileSlot
    // >= 0), a range of the spool (fileSlot == InSpool) or nowhere.
    struct Located
    {
        qint64 index = -1;
        qint64 offset = 0;
        qint32 length = 0;
        qint32 fileSlot = NotStream;
    };
    static constexpr qint32 InSpool = -1;
    static constexpr qint32 NotStream = -2;

    void beginEntry(const QByteArray& name, qint32 valueType, qint64 dataLength) override;
    void entryData(const char* data, qint64 length) override;
    void endEntry() override;
    void abortEntry() override;

    bool commit(const Located& where, const QString& finalName, platform::CommitMode mode);
    void flushSpool();
    // Strips the nonce off the front of the stream and deciphers the rest.
    void decipher(QByteArray& chunk);

    platform::OutputFolder* m_outputFolder = nullptr;
    std::optional<ContainerEntry> m_small[4];
    std::optional<Located> m_img;
    std::vector<Located> m_numbered; // in package order until the end, then by index
    qint64 m_entries = 0;
    std::vector<std::unique_ptr<platform::OutputFile>> m_files;
    std::unique_ptr<platform::OutputFile> m_spool;
    QByteArray m_spoolBuffer; // written out in large pieces, not one system call per tiny entry
    qint64 m_spoolSize = 0;

    // The entry being read.
    enum class Target { Skip, Small, Stream } m_target = Target::Skip;
    int m_smallSlot = -1;
    ContainerEntry m_current;
    Located m_currentPlace;
    bool m_currentIsImg = false;
    platform::OutputFile* m_currentFile = nullptr;

    std::function<void()> m_onFirstEntry;
    std::unique_ptr<OfbStream> m_cipher;
    QByteArray m_nonce;
    std::unique_ptr<ContainerStreamParser> m_parser;
    PasswordCodec* m_codec = nullptr;
    std::unique_ptr<SealCheck> m_sealCheck;
    bool m_complete = false;
    bool m_keyAccepted = false;
    SealStatus m_seal = SealStatus::NotChecked;
};

// The entry index a name stands for, or -1 when it is not the canonical
// decimal form of a number.
qint64 numberedEntryIndex(const QByteArray& name);

} // namespace quorvel
