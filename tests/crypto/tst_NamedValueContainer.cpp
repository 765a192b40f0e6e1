/*
 * Tests NamedValueContainer's byte layout, its name lookup and value conversion, and the
 * ContainerStreamParser that reads the same format incrementally. The helpers save, load and
 * streamOf wrap an in-memory QBuffer, so each test can turn a container into bytes and back
 * without touching files. The HostileContainers table loads malformed input and checks only how
 * many records survive, which shows that loading returns and keeps no damaged entry. The last test
 * feeds the parser one byte at a time with a small name cap.
 */
#include "NamedValueContainer.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QByteArray save(const NamedValueContainer& container)
{
    // A fresh write-only buffer starts at offset zero, so the returned data is exactly what
    // saveToStream wrote and nothing more.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    container.saveToStream(buffer);
    return buffer.data();
}

// The bytes are taken by value so the QBuffer can point at this local copy, which lives until
// loadFromStream has finished reading it.
NamedValueContainer load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NamedValueContainer container;
    container.loadFromStream(buffer);
    return container;
}

QByteArray streamOf(const NamedValueContainer& container, const QByteArray& name)
{
    QBuffer buffer;
    // ReadWrite because readStream writes the named entry's bytes into the buffer; for a name that
    // holds a value rather than a stream, nothing is written and the result is empty.
    buffer.open(QIODevice::ReadWrite);
    container.readStream(buffer, name);
    return buffer.data();
}

// The exact bytes that a uchar 3 stored under "type" serialises to, as the first test asserts; the
// hostile cases reuse it as a known-good leading entry.
const QByteArray TypeThreeEntry = QByteArray::fromHex("04000000"
                                                      "74797065"
                                                      "11000000"
                                                      "01000000"
                                                      "33");

} // namespace

TEST(Container, IntegerEntrySerialisesToTheDocumentedBytes)
{
    NamedValueContainer container;
    container.writeValue(QVariant::fromValue<uchar>(3), "type");
    EXPECT_EQ(save(container), TypeThreeEntry);
    // Reading the entry back as int gives 3, so callers do not see the one-byte width it was
    // stored with.
    EXPECT_EQ(load(TypeThreeEntry).readValue("type").toInt(), 3);
}

TEST(Container, EmptyContainerIsZeroBytesAndBack)
{
    EXPECT_TRUE(save(NamedValueContainer()).isEmpty());
    // Zero bytes load as a container with no records, not as a failure.
    EXPECT_TRUE(load(QByteArray()).records().isEmpty());
}

TEST(Container, NamesCompareWithoutCaseAndTheFirstEntryWins)
{
    NamedValueContainer container;
    container.writeValue(QString("first"), "msg");
    // Writing a name that already exists, even in another case, adds a second record instead of
    // replacing the first; that is why the count at the end is 3.
    container.writeValue(QString("second"), "MSG");
    container.writeValue(QVariant::fromValue<uchar>(1), "Type");
    for (const char* name : {"type", "TYPE", "Type"}) {
        EXPECT_TRUE(container.exists(name));
        EXPECT_EQ(container.readValue(name).toInt(), 1);
    }
    // readValue returns the first record of a name, so "first" wins over the later "MSG" entry.
    EXPECT_EQ(container.readValue("msg").toByteArray(), "first");
    EXPECT_EQ(container.records().size(), 3);
}

TEST(Container, EmptyStringHasNoDataBytes)
{
    NamedValueContainer container;
    container.writeValue(QString(), "msg");
    // 15 bytes in all: a four-byte name length, the three bytes of "msg", a four-byte type, a
    // four-byte data length of zero, and no data bytes.
    EXPECT_EQ(save(container).size(), 4 + 3 + 4 + 4);
    const NamedValueContainer loaded = load(save(container));
    EXPECT_TRUE(loaded.exists("msg"));
    EXPECT_TRUE(loaded.readValue("msg").toByteArray().isEmpty());
}

TEST(Container, StreamsAndValuesAreReadOnlyTheirOwnWay)
{
    QByteArray bytes = "raw \0 bytes";
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    NamedValueContainer container;
    container.writeStream(source, "0");
    container.writeValue(QString("text"), "msg");
    const NamedValueContainer loaded = load(save(container));
    EXPECT_EQ(streamOf(loaded, "0"), bytes);
    // A stream entry does not read as a value: readValue gives an invalid QVariant, just as it
    // does for a name that is absent.
    EXPECT_FALSE(loaded.readValue("0").isValid());
    EXPECT_TRUE(streamOf(loaded, "msg").isEmpty());
    EXPECT_FALSE(loaded.readValue("absent").isValid());
}

TEST(Container, ValueThatDoesNotConvertRaises)
{
    // entryHeader writes only the header, so the data is appended by hand. "x" is not a number and
    // "300" does not fit a UInt8, and reading either one throws instead of returning a wrong
    // value.
    NamedValueContainer container = load(NamedValueContainer::entryHeader("type", ValueTypeUInt8, 1) + "x");
    EXPECT_THROW(container.readValue("type"), std::runtime_error);
    container = load(NamedValueContainer::entryHeader("type", ValueTypeUInt8, 3) + "300");
    EXPECT_THROW(container.readValue("type"), std::runtime_error);
}

// One malformed input: a label for messages, the raw bytes to load, and how many records must
// survive the load.
struct HostileCase
{
    const char* what;
    QByteArray bytes;
    int expectedEntries;
};

// Lets gtest print the case by its label instead of dumping the raw bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out)
{
    *out << hostile.what;
}

class HostileContainers : public ::testing::TestWithParam<HostileCase>
{
};

// A stream that ends inside an entry is damaged: nothing of it is kept.
TEST_P(HostileContainers, LoadWithoutCrashOrHugeAllocation)
{
    // Only the record count is checked; claimed lengths of up to 0x7FFFFFFF must not be allocated
    // before the data is there.
    const NamedValueContainer container = load(GetParam().bytes);
    EXPECT_EQ(container.records().size(), GetParam().expectedEntries) << GetParam().what;
}

// Both "after a good entry" cases expect 0, so a break anywhere in the stream drops the earlier
// whole entries too, not only the broken one.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileContainers,
    ::testing::Values(
        HostileCase {"huge name length", QByteArray::fromHex("ffffff7f") + QByteArray(12, 'a'), 0},
        HostileCase {"huge data length after a good entry",
                     TypeThreeEntry + NamedValueContainer::entryHeader("0", ValueTypeStream, 0x7FFFFFFF) + "abc", 0},
        HostileCase {"negative lengths read as empty",
                     QByteArray::fromHex("feffffff"
                                         "11000000"
                                         "f0ffffff"),
                     1},
        HostileCase {"entry cut off inside its data",
                     TypeThreeEntry + NamedValueContainer::entryHeader("msg", ValueTypeString, 10) + "short", 0},
        HostileCase {"entry cut off inside its header", TypeThreeEntry + QByteArray::fromHex("0400"), 0}));

TEST(StreamParser, OverlongNamesAreReportedEmpty)
{
    // A handler that records only the names passed to beginEntry and ignores the data.
    struct Names : ContainerStreamParser::Handler
    {
        QList<QByteArray> names;
        void beginEntry(const QByteArray& name, qint32, qint64) override { names.append(name); }
        void entryData(const char*, qint64) override { }
        void endEntry() override { }
        void abortEntry() override { }
    } handler;
    // With a cap of 8, the 100-byte name arrives as an empty name while the 4-byte "type" arrives
    // intact; the parser still skips the overlong entry's data and finds the next header.
    ContainerStreamParser parser(handler, 8);
    const QByteArray bytes = NamedValueContainer::entryHeader(QByteArray(100, 'n'), ValueTypeStream, 2) + "xy"
        + NamedValueContainer::entryHeader("type", ValueTypeUInt8, 1) + "3";
    // Feeding one byte at a time checks that headers, names and data split across feed calls are
    // joined back correctly.
    for (char c : bytes) {
        parser.feed(&c, 1);
    }
    parser.finish();
    EXPECT_EQ(handler.names, (QList<QByteArray> {QByteArray(), "type"}));
}
