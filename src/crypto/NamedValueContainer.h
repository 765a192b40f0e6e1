#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>

class QIODevice;

namespace quorvel {

// Type codes of the container's entries (the OLE variant numbering).
enum ContainerValueType : qint32 {
    ValueTypeInt32 = 3,
    ValueTypeUInt8 = 17,
    ValueTypeString = 256,
    ValueTypeStream = 32768,
};

struct ContainerEntry
{
    QByteArray entryName;
    qint32 valueType = 0;
    QByteArray data;
};

// Ordered list of named entries, serialised back to back as
// name length, name, type, data length, data (little-endian 32-bit fields).
// Names compare case-insensitively; lookups use the first entry of a name.
class NamedValueContainer
{
public:
    static constexpr qint64 MaxDataLength = 0x7FFFFFFF;

    // Appends a value entry: unsigned char as 8-bit integer, int as 32-bit
    // integer, QString (as UTF-8) or QByteArray as 8-bit string. Other types
    // are not added.
    void writeValue(const QVariant& value, const QByteArray& name);
    // Appends the whole device, read from its first byte, as a stream entry.
    void writeStream(QIODevice& stream, const QByteArray& name);

    bool exists(const QByteArray& name) const;
    // The first entry's value converted to its type, or an invalid QVariant
    // for an absent name or a stream entry. Throws when the text does not
    // convert (for example "x" as an 8-bit integer).
    QVariant readValue(const QByteArray& name) const;
    // Writes the first entry's bytes at the device's position and rewinds it,
    // when that entry is a stream.
    void readStream(QIODevice& stream, const QByteArray& name) const;

    void clear() { m_records.clear(); }
    void saveToStream(QIODevice& stream) const;
    // clear(), then parse entries from the device's position to its end. When
    // the stream ends inside an entry, every entry is dropped: the lengths no
    // longer describe the bytes, and nothing read from them can be trusted.
    void loadFromStream(QIODevice& stream);

    const QList<ContainerEntry>& records() const { return m_records; }

    static QByteArray entryHeader(const QByteArray& name, qint32 valueType, qint32 dataLength);
    static bool namesEqual(const QByteArray& a, const QByteArray& b);
    static QVariant convertValue(qint32 valueType, const QByteArray& data);

private:
    const ContainerEntry* find(const QByteArray& name) const;

    QList<ContainerEntry> m_records;
};

// Incremental parser of a serialised container, for data too large to hold.
// It hands every entry to a handler as it arrives, in pieces.
class ContainerStreamParser
{
public:
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void beginEntry(const QByteArray& name, qint32 valueType, qint64 dataLength) = 0;
        virtual void entryData(const char* data, qint64 length) = 0;
        virtual void endEntry() = 0;
        // The stream ended inside the current entry: forget it.
        virtual void abortEntry() = 0;
    };

    // Names longer than nameLimit bytes are skipped and reported as empty,
    // so that a hostile length cannot make the parser hold a huge name.
    explicit ContainerStreamParser(Handler& handler, qint64 nameLimit = 0x7FFFFFFF)
        : m_handler(handler)
        , m_nameLimit(nameLimit)
    {
    }

    void feed(const char* data, qint64 length);
    // Returns false when the stream ended inside an entry: a length ran past
    // the end, so the data is damaged (or decrypted with the wrong password).
    bool finish();

    // Where the entry being handed over starts (its name length field), counted from the first byte fed; valid
    // from BeginEntry on.
    qint64 entryStart() const { return m_entryStart; }

private:
    enum class State { NameLength, Name, ValueType, DataLength, Data };

    bool takeField(const char*& data, qint64& length, qint64 wanted);
    void startData();

    Handler& m_handler;
    qint64 m_nameLimit;
    qint64 m_nameRead = 0;
    State m_state = State::NameLength;
    QByteArray m_field;
    QByteArray m_name;
    qint64 m_nameLength = 0;
    qint32 m_valueType = 0;
    qint64 m_remaining = 0;
    qint64 m_fed = 0;
    qint64 m_entryStart = 0;
};

} // namespace quorvel
