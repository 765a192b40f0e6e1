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
    QByteArray EntryName;
    qint32 ValueType = 0;
    QByteArray Data;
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
    void WriteValue(const QVariant& value, const QByteArray& name);
    // Appends the whole device, read from its first byte, as a stream entry.
    void WriteStream(QIODevice& stream, const QByteArray& name);

    bool Exists(const QByteArray& name) const;
    // The first entry's value converted to its type, or an invalid QVariant
    // for an absent name or a stream entry. Throws when the text does not
    // convert (for example "x" as an 8-bit integer).
    QVariant ReadValue(const QByteArray& name) const;
    // Writes the first entry's bytes at the device's position and rewinds it,
    // when that entry is a stream.
    void ReadStream(QIODevice& stream, const QByteArray& name) const;

    void Clear() { m_records.clear(); }
    void SaveToStream(QIODevice& stream) const;
    // Clear(), then parse entries from the device's position to its end. When
    // the stream ends inside an entry, every entry is dropped: the lengths no
    // longer describe the bytes, and nothing read from them can be trusted.
    void LoadFromStream(QIODevice& stream);

    const QList<ContainerEntry>& Records() const { return m_records; }

    static QByteArray EntryHeader(const QByteArray& name, qint32 valueType, qint32 dataLength);
    static bool NamesEqual(const QByteArray& a, const QByteArray& b);
    static QVariant ConvertValue(qint32 valueType, const QByteArray& data);

private:
    const ContainerEntry* Find(const QByteArray& name) const;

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
        virtual void BeginEntry(const QByteArray& name, qint32 valueType, qint64 dataLength) = 0;
        virtual void EntryData(const char* data, qint64 length) = 0;
        virtual void EndEntry() = 0;
        // The stream ended inside the current entry: forget it.
        virtual void AbortEntry() = 0;
    };

    // Names longer than nameLimit bytes are skipped and reported as empty,
    // so that a hostile length cannot make the parser hold a huge name.
    explicit ContainerStreamParser(Handler& handler, qint64 nameLimit = 0x7FFFFFFF)
        : m_handler(handler)
        , m_nameLimit(nameLimit)
    {
    }

    void Feed(const char* data, qint64 length);
    // Returns false when the stream ended inside an entry: a length ran past
    // the end, so the data is damaged (or decrypted with the wrong password).
    bool Finish();

    // Where the entry being handed over starts (its name length field), counted from the first byte fed; valid
    // from BeginEntry on.
    qint64 EntryStart() const { return m_entryStart; }

private:
    enum class State { NameLength, Name, ValueType, DataLength, Data };

    bool TakeField(const char*& data, qint64& length, qint64 wanted);
    void StartData();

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
