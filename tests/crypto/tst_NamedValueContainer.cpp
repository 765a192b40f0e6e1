#include "NamedValueContainer.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QByteArray save(const NamedValueContainer& container)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    container.SaveToStream(buffer);
    return buffer.data();
}

NamedValueContainer load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NamedValueContainer container;
    container.LoadFromStream(buffer);
    return container;
}

QByteArray streamOf(const NamedValueContainer& container, const QByteArray& name)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    container.ReadStream(buffer, name);
    return buffer.data();
}

const QByteArray TypeThreeEntry = QByteArray::fromHex("04000000"
                                                      "74797065"
                                                      "11000000"
                                                      "01000000"
                                                      "33");

} // namespace

TEST(Container, IntegerEntrySerialisesToTheDocumentedBytes)
{
    NamedValueContainer container;
    container.WriteValue(QVariant::fromValue<uchar>(3), "type");
    EXPECT_EQ(save(container), TypeThreeEntry);
    EXPECT_EQ(load(TypeThreeEntry).ReadValue("type").toInt(), 3);
}

TEST(Container, EmptyContainerIsZeroBytesAndBack)
{
    EXPECT_TRUE(save(NamedValueContainer()).isEmpty());
    EXPECT_TRUE(load(QByteArray()).Records().isEmpty());
}

TEST(Container, NamesCompareWithoutCaseAndTheFirstEntryWins)
{
    NamedValueContainer container;
    container.WriteValue(QString("first"), "msg");
    container.WriteValue(QString("second"), "MSG");
    container.WriteValue(QVariant::fromValue<uchar>(1), "Type");
    for (const char* name : {"type", "TYPE", "Type"}) {
        EXPECT_TRUE(container.Exists(name));
        EXPECT_EQ(container.ReadValue(name).toInt(), 1);
    }
    EXPECT_EQ(container.ReadValue("msg").toByteArray(), "first");
    EXPECT_EQ(container.Records().size(), 3);
}

TEST(Container, EmptyStringHasNoDataBytes)
{
    NamedValueContainer container;
    container.WriteValue(QString(), "msg");
    EXPECT_EQ(save(container).size(), 4 + 3 + 4 + 4);
    const NamedValueContainer loaded = load(save(container));
    EXPECT_TRUE(loaded.Exists("msg"));
    EXPECT_TRUE(loaded.ReadValue("msg").toByteArray().isEmpty());
}

TEST(Container, StreamsAndValuesAreReadOnlyTheirOwnWay)
{
    QByteArray bytes = "raw \0 bytes";
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    NamedValueContainer container;
    container.WriteStream(source, "0");
    container.WriteValue(QString("text"), "msg");
    const NamedValueContainer loaded = load(save(container));
    EXPECT_EQ(streamOf(loaded, "0"), bytes);
    EXPECT_FALSE(loaded.ReadValue("0").isValid());
    EXPECT_TRUE(streamOf(loaded, "msg").isEmpty());
    EXPECT_FALSE(loaded.ReadValue("absent").isValid());
}

TEST(Container, ValueThatDoesNotConvertRaises)
{
    NamedValueContainer container = load(NamedValueContainer::EntryHeader("type", ValueTypeUInt8, 1) + "x");
    EXPECT_THROW(container.ReadValue("type"), std::runtime_error);
    container = load(NamedValueContainer::EntryHeader("type", ValueTypeUInt8, 3) + "300");
    EXPECT_THROW(container.ReadValue("type"), std::runtime_error);
}

struct HostileCase
{
    const char* what;
    QByteArray bytes;
    int expectedEntries;
};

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
    const NamedValueContainer container = load(GetParam().bytes);
    EXPECT_EQ(container.Records().size(), GetParam().expectedEntries) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileContainers,
    ::testing::Values(
        HostileCase {"huge name length", QByteArray::fromHex("ffffff7f") + QByteArray(12, 'a'), 0},
        HostileCase {"huge data length after a good entry",
                     TypeThreeEntry + NamedValueContainer::EntryHeader("0", ValueTypeStream, 0x7FFFFFFF) + "abc", 0},
        HostileCase {"negative lengths read as empty",
                     QByteArray::fromHex("feffffff"
                                         "11000000"
                                         "f0ffffff"),
                     1},
        HostileCase {"entry cut off inside its data",
                     TypeThreeEntry + NamedValueContainer::EntryHeader("msg", ValueTypeString, 10) + "short", 0},
        HostileCase {"entry cut off inside its header", TypeThreeEntry + QByteArray::fromHex("0400"), 0}));

TEST(StreamParser, OverlongNamesAreReportedEmpty)
{
    struct Names : ContainerStreamParser::Handler
    {
        QList<QByteArray> names;
        void BeginEntry(const QByteArray& name, qint32, qint64) override { names.append(name); }
        void EntryData(const char*, qint64) override { }
        void EndEntry() override { }
        void AbortEntry() override { }
    } handler;
    ContainerStreamParser parser(handler, 8);
    const QByteArray bytes = NamedValueContainer::EntryHeader(QByteArray(100, 'n'), ValueTypeStream, 2) + "xy"
        + NamedValueContainer::EntryHeader("type", ValueTypeUInt8, 1) + "3";
    for (char c : bytes) {
        parser.Feed(&c, 1);
    }
    parser.Finish();
    EXPECT_EQ(handler.names, (QList<QByteArray> {QByteArray(), "type"}));
}
