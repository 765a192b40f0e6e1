/*
 * Keeps an ordered list of named, typed byte entries and converts it to and from a flat
 * little-endian layout. Values are held as text or raw bytes: writeValue turns integers into
 * decimal text and convertValue parses them back, so both must agree on the type codes.
 * loadFromStream does no parsing itself. It feeds the device in chunks to ContainerStreamParser, a
 * state machine that walks each entry's header fields and data across any chunk boundary.
 * RecordCollector rebuilds whole entries from its callbacks. A stream that ends inside an entry
 * makes finish() report failure, and the loaded list is discarded.
 */
#include "NamedValueContainer.h"

#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <stdexcept>

namespace quorvel {

namespace {

constexpr int HeaderFieldSize = 4;

qint32 readInt32(const QByteArray& bytes)
{
    // Reads exactly four bytes; callers pass only a complete m_field.
    return qFromLittleEndian<qint32>(bytes.constData());
}

void appendInt32(QByteArray& out, qint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    out.append(le, 4);
}

// The codes listed here hold integers written as decimal text; every other code up to 16384 comes
// back from convertValue as raw bytes.
bool isIntegerCode(qint32 code)
{
    switch (code) {
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray NamedValueContainer::entryHeader(const QByteArray& name, qint32 valueType, qint32 dataLength)
{
    QByteArray header;
    // Name "msg", type 256 and 5 data bytes give a 15-byte header of 4 + 3 + 4 + 4 bytes, which
    // the data follows.
    header.reserve(3 * HeaderFieldSize + name.size());
    appendInt32(header, static_cast<qint32>(name.size()));
    header.append(name);
    appendInt32(header, valueType);
    appendInt32(header, dataLength);
    return header;
}

bool NamedValueContainer::namesEqual(const QByteArray& a, const QByteArray& b)
{
    // Compares after decoding as UTF-8 and lower-casing, so "Type" and "type" name the same entry.
    return QString::fromUtf8(a).toLower() == QString::fromUtf8(b).toLower();
}

void NamedValueContainer::writeValue(const QVariant& value, const QByteArray& name)
{
    ContainerEntry record;
    record.entryName = name;
    switch (value.typeId()) {
    case QMetaType::UChar:
        record.valueType = ValueTypeUInt8;
        // Integers are kept as decimal text: 200 becomes the bytes "200", which convertValue
        // parses back.
        record.data = QByteArray::number(value.value<uchar>());
        break;
    case QMetaType::Int:
        record.valueType = ValueTypeInt32;
        record.data = QByteArray::number(value.toInt());
        break;
    case QMetaType::QString:
        record.valueType = ValueTypeString;
        record.data = value.toString().toUtf8();
        break;
    case QMetaType::QByteArray:
        record.valueType = ValueTypeString;
        record.data = value.toByteArray();
        break;
    default:
        return;
    }
    m_records.append(record);
}

void NamedValueContainer::writeStream(QIODevice& stream, const QByteArray& name)
{
    // A device that cannot seek to its start, or one larger than the 32-bit length field can
    // describe, adds nothing.
    if (!stream.seek(0) || stream.size() > MaxDataLength) {
        return;
    }
    ContainerEntry record;
    record.entryName = name;
    record.valueType = ValueTypeStream;
    record.data = stream.readAll();
    // A short read would leave a length that does not match the device, so the entry is dropped.
    if (record.data.size() != stream.size()) {
        return;
    }
    m_records.append(record);
}

const ContainerEntry* NamedValueContainer::find(const QByteArray& name) const
{
    for (const ContainerEntry& record : m_records) {
        if (namesEqual(record.entryName, name)) {
            return &record;
        }
    }
    return nullptr;
}

bool NamedValueContainer::exists(const QByteArray& name) const
{
    return find(name) != nullptr;
}

QVariant NamedValueContainer::convertValue(qint32 valueType, const QByteArray& data)
{
    // Any code above 16384, ValueTypeStream included, yields an invalid QVariant.
    if (valueType > 16384) {
        return {};
    }
    if (!isIntegerCode(valueType)) {
        return data;
    }
    bool ok = false;
    // Surrounding whitespace is ignored: "42" of type 3 returns a qlonglong 42, not an int.
    const qlonglong number = data.trimmed().toLongLong(&ok);
    if (!ok) {
        throw std::runtime_error("Value does not convert to an integer");
    }
    // Only the 8-bit code is range-checked. "300" as ValueTypeUInt8 throws, while the other
    // integer codes take any 64-bit value.
    if (valueType == ValueTypeUInt8) {
        if (number < 0 || number > 255) {
            throw std::runtime_error("Value out of range for an 8-bit integer");
        }
        return QVariant::fromValue(static_cast<uchar>(number));
    }
    return QVariant::fromValue(number);
}

QVariant NamedValueContainer::readValue(const QByteArray& name) const
{
    const ContainerEntry* record = find(name);
    return record ? convertValue(record->valueType, record->data) : QVariant();
}

void NamedValueContainer::readStream(QIODevice& stream, const QByteArray& name) const
{
    const ContainerEntry* record = find(name);
    if (record && record->valueType == ValueTypeStream) {
        stream.write(record->data);
        // Rewinds so the caller can read what was written from its start.
        stream.seek(0);
    }
}

void NamedValueContainer::saveToStream(QIODevice& stream) const
{
    for (const ContainerEntry& record : m_records) {
        const QByteArray header = entryHeader(record.entryName, record.valueType, record.data.size());
        // A short write throws, and the entries written before it stay on the device.
        if (stream.write(header) != header.size() || stream.write(record.data) != record.data.size()) {
            throw std::runtime_error("Cannot write the container");
        }
    }
}

namespace {

// Collects whole entries from the incremental parser.
class RecordCollector : public ContainerStreamParser::Handler
{
public:
    explicit RecordCollector(QList<ContainerEntry>& records)
        : m_records(records)
    {
    }
    void beginEntry(const QByteArray& name, qint32 valueType, qint64) override
    {
        m_current = ContainerEntry {name, valueType, {}};
    }
    // Appends each piece as it arrives, so an entry's data is whole only at endEntry.
    void entryData(const char* data, qint64 length) override { m_current.data.append(data, length); }
    void endEntry() override { m_records.append(m_current); }
    void abortEntry() override { m_current = {}; }

private:
    QList<ContainerEntry>& m_records;
    ContainerEntry m_current;
};

} // namespace

void NamedValueContainer::loadFromStream(QIODevice& stream)
{
    clear();
    RecordCollector collector(m_records);
    ContainerStreamParser parser(collector);
    // Reads 64 KiB at a time. The parser keeps partial fields between calls, so where a chunk ends
    // does not change the result.
    char chunk[64 * 1024];
    qint64 got;
    while ((got = stream.read(chunk, sizeof chunk)) > 0) {
        parser.feed(chunk, got);
    }
    // The collector has already appended every complete entry to m_records, so a failed finish
    // must clear them here.
    if (!parser.finish()) {
        clear();
    }
}

// --- ContainerStreamParser --------------------------------------------------

bool ContainerStreamParser::takeField(const char*& data, qint64& length, qint64 wanted)
{
    // Takes only the bytes the field still lacks and moves data and length past them. Returns true
    // once the field holds wanted bytes, which the caller then clears.
    const qint64 take = qMin(length, wanted - m_field.size());
    m_field.append(data, take);
    data += take;
    length -= take;
    return m_field.size() == wanted;
}

void ContainerStreamParser::startData()
{
    m_handler.beginEntry(m_name, m_valueType, m_remaining);
    // An entry with no data gets beginEntry and endEntry at once, since no Data step would come to
    // end it.
    if (m_remaining == 0) {
        m_handler.endEntry();
        m_state = State::NameLength;
    } else {
        m_state = State::Data;
    }
}

void ContainerStreamParser::feed(const char* data, qint64 length)
{
    const char* const begin = data;
    const qint64 fedBefore = m_fed;
    m_fed += length;
    while (length > 0) {
        switch (m_state) {
        case State::NameLength:
            if (takeField(data, length, HeaderFieldSize)) {
                // A negative length counts as zero, so the name is skipped.
                m_nameLength = qMax<qint32>(0, readInt32(m_field));
                m_field.clear();
                m_name.clear();
                m_nameRead = 0;
                m_state = m_nameLength > 0 ? State::Name : State::ValueType;
            }
            break;
        case State::Name: {
            // The name grows with the bytes that arrive; a length read from
            // the stream never reserves memory by itself.
            const qint64 take = qMin(length, m_nameLength - m_nameRead);
            // A name over the limit is still consumed byte by byte, which keeps the stream
            // aligned, but it stays empty.
            if (m_nameLength <= m_nameLimit) {
                m_name.append(data, take);
            }
            m_nameRead += take;
            data += take;
            length -= take;
            if (m_nameRead == m_nameLength) {
                m_state = State::ValueType;
            }
            break;
        }
        case State::ValueType:
            if (takeField(data, length, HeaderFieldSize)) {
                m_valueType = readInt32(m_field);
                m_field.clear();
                m_state = State::DataLength;
            }
            break;
        case State::DataLength:
            if (takeField(data, length, HeaderFieldSize)) {
                // A negative data length counts as zero, giving an empty entry.
                m_remaining = qMax<qint32>(0, readInt32(m_field));
                m_field.clear();
                // Offset of this entry's first header byte. For a first entry named "type" fed
                // whole, data is 16 bytes past begin, and 0 + 16 - 12 - 4 gives 0.
                m_entryStart = fedBefore + (data - begin) - 3 * HeaderFieldSize - m_nameLength;
                startData();
            }
            break;
        case State::Data: {
            const qint64 take = qMin(length, m_remaining);
            m_handler.entryData(data, take);
            data += take;
            length -= take;
            m_remaining -= take;
            if (m_remaining == 0) {
                m_handler.endEntry();
                m_state = State::NameLength;
            }
            break;
        }
        }
    }
}

bool ContainerStreamParser::finish()
{
    // Complete only between entries with no partial length field. Ending in Name, ValueType or
    // DataLength also fails, but beginEntry has not been called there, so only the Data state
    // needs abortEntry.
    const bool complete = m_state == State::NameLength && m_field.isEmpty();
    if (m_state == State::Data) {
        m_handler.abortEntry();
    }
    m_state = State::NameLength;
    m_field.clear();
    m_name.clear();
    return complete;
}

} // namespace quorvel
