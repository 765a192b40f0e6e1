#pragma once

#include "PasswordCodec.h"
#include "scwvafil.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QIODevice;

namespace quorvel {

using TProgressEvent = std::function<void(qint64 done, qint64 total)>;

// A file created under a temporary name in its destination folder; removed
// again unless it was committed under its final name.
class TemporaryOutputFile
{
public:
    explicit TemporaryOutputFile(const QString& folder);
    ~TemporaryOutputFile();
    TemporaryOutputFile(const TemporaryOutputFile&) = delete;
    TemporaryOutputFile& operator=(const TemporaryOutputFile&) = delete;

    QIODevice& Device();
    const QString& Path() const { return m_path; }
    // Flushes and closes the file; throws when the data did not reach the disk.
    void Close();
    // Gives the file its final name, replacing an existing file of that name.
    bool CommitReplacing(const QString& target);
    // Gives the file its final name only if no file of that name exists.
    bool CommitIfAbsent(const QString& target);
    void Discard();

private:
    std::unique_ptr<QFile> m_file;
    QString m_path;
    bool m_committed = false;
};

// Writes buffers to a device on a thread of its own, so that encrypting and
// encoding the next buffer overlaps with the kernel copying the previous one.
class BackgroundWriter
{
public:
    explicit BackgroundWriter(QIODevice& out);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues a buffer (waiting while two are pending) and returns an empty
    // buffer to fill next. Throws when an earlier write failed.
    QByteArray Submit(QByteArray&& buffer);
    // Waits until everything is written; throws when a write failed.
    void Finish();

private:
    void Run();

    QIODevice& m_out;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pending;
    std::deque<QByteArray> m_spare;
    bool m_closing = false;
    bool m_failed = false;
    std::thread m_thread;
};

// Encrypts a plaintext fed in pieces and writes its armoured form.
class ArmourWriter
{
public:
    ArmourWriter(QIODevice& out, TPasswordCodec& codec);
    ~ArmourWriter();

    void Write(const char* data, qint64 length);
    void Finish();

private:
    void Flush(bool force);

    TPasswordCodec& m_codec;
    std::unique_ptr<OfbStream> m_cipher;
    Base64StreamEncoder m_encoder;
    QByteArray m_cipherText;
    QByteArray m_armour;
    BackgroundWriter m_writer;
};

// Reads a package file piece by piece: armour, cipher and container are
// undone on the fly. Small entries stay in memory; the numbered file entries
// and "img" go to temporary files inside the output folder, so memory use
// does not depend on the size of the package.
class PackageReader : public TScwVarStreamParser::Handler
{
public:
    struct StreamEntry
    {
        bool isStream = false; // false: present but not a stream (reads as empty)
        std::shared_ptr<TemporaryOutputFile> file; // holds the bytes when isStream
    };

    explicit PackageReader(const QString& outputFolder);
    ~PackageReader() override;

    void ReadFile(const QString& packagePath, TPasswordCodec& codec, const TProgressEvent& progress);

    // The first entry of each of the small names, when present.
    const std::optional<TScwVarRecord>& Entry(const QByteArray& name) const;
    // The first entry named "img" or with the decimal name of index.
    std::optional<StreamEntry> Img() const { return m_img; }
    std::optional<StreamEntry> Numbered(qint64 index) const;

private:
    void BeginEntry(const QByteArray& name, qint32 valueType, qint64 dataLength) override;
    void EntryData(const char* data, qint64 length) override;
    void EndEntry() override;
    void AbortEntry() override;

    // Strips the nonce off the front of the stream and deciphers the rest.
    void Decipher(QByteArray& chunk);

    QString m_outputFolder;
    std::optional<TScwVarRecord> m_small[4];
    std::optional<StreamEntry> m_img;
    QHash<qint64, StreamEntry> m_numbered;

    // The entry being read.
    enum class Target { Skip, Small, File } m_target = Target::Skip;
    int m_smallSlot = -1;
    TScwVarRecord m_current;
    StreamEntry m_currentStream;
    bool m_currentIsImg = false;
    qint64 m_currentIndex = -1;

    std::unique_ptr<OfbStream> m_cipher;
    QByteArray m_nonce;
    std::unique_ptr<TScwVarStreamParser> m_parser;
    TPasswordCodec* m_codec = nullptr;
};

// The entry index a name stands for, or -1 when it is not the canonical
// decimal form of a number.
qint64 NumberedEntryIndex(const QByteArray& name);

} // namespace quorvel
