/*
 * Tests measureFileSize, which turns a file's byte count into a number text and a size unit,
 * setFileTimes, and the errors both raise. Sizes come from real files grown with QFile::resize,
 * and each result is compared in the C locale and in German to check the decimal separator.
 */
#include "FileUtils.h"

#include "PlatformTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using quorvel::platform::FileSize;
using quorvel::platform::fixedUnitSymbol;
using quorvel::platform::measureFileSize;
using quorvel::platform::SizeUnit;

// The number and the unit as one text, for comparing with a table.
QString shown(const std::optional<FileSize>& size)
{
    // A missing result prints as "(none)" so it can still sit in the comparison table.
    if (!size)
        return QStringLiteral("(none)");
    // The unit is printed as its integer value, giving "unit0" for bytes, "unit1" for kilobytes
    // and so on.
    return QStringLiteral("%1 unit%2").arg(size->number).arg(static_cast<int>(size->unit));
}

class MeasureFileSizeTest : public ::testing::Test
{
protected:
    QString fileOfSize(qint64 size)
    {
        const QString path = m_dir.filePath(QStringLiteral("file-%1.bin").arg(size));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing the empty file extends it with zero bytes without writing them, so the large
        // sizes cost little disk space on file systems that keep sparse files.
        EXPECT_TRUE(file.resize(size));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(MeasureFileSizeTest, ScalesByPowersOf1024)
{
    struct Case
    {
        qint64 size;
        const char* english;
        const char* german;
    };
    // unit0 bytes, unit1 kilobytes, unit2 megabytes, unit3 gigabytes
    const Case cases[] = {
        {0, "0 unit0", "0 unit0"},
        {1, "1 unit0", "1 unit0"},
        {1024, "1024 unit0", "1024 unit0"}, // exactly 1024 stays in bytes, without a group separator
        {1025, "1 unit1", "1 unit1"},
        {1536, "1.5 unit1", "1,5 unit1"},
        {1126, "1.1 unit1", "1,1 unit1"}, // 1.0996 rounds to two decimals, trailing zero dropped
        {1048576, "1024 unit1", "1024 unit1"},
        {1048577, "1 unit2", "1 unit2"},
        {1048575, "1024 unit1", "1024 unit1"}, // 1023.999 rounds up
        {3 * 1073741824LL + 536870912, "3.5 unit3", "3,5 unit3"},
    };
    // The unit changes only above 1024 of the smaller one: 1024 stays bytes, 1025 becomes 1.
    // Numbers round to two decimals and drop trailing zeros, so 1126/1024 = 1.0996 shows as 1.1,
    // and 1048575/1024 = 1023.999 rounds to 1024 instead of moving up a unit.
    for (const Case& c : cases) {
        const QString path = fileOfSize(c.size);
        EXPECT_EQ(shown(measureFileSize(path, QLocale::c())), QString::fromUtf8(c.english)) << c.size;
        EXPECT_EQ(shown(measureFileSize(path, QLocale(QLocale::German, QLocale::Germany))), QString::fromUtf8(c.german))
            << c.size;
        // The call without a locale also succeeds and leaves readErrorClass empty for a readable
        // file.
        EXPECT_TRUE(measureFileSize(path)->readErrorClass.isEmpty());
    }
}

TEST_F(MeasureFileSizeTest, LargeSizesUseTheFixedUnits)
{
    // Gigabytes has no fixed symbol and is left to a language text, while terabytes and yottabytes
    // have one.
    EXPECT_EQ(fixedUnitSymbol(SizeUnit::Gigabytes), QString()); // a language text
    EXPECT_EQ(fixedUnitSymbol(SizeUnit::Terabytes), QStringLiteral("TB"));
    EXPECT_EQ(fixedUnitSymbol(SizeUnit::Yottabytes), QStringLiteral("YB"));
    const QString path = fileOfSize(1099511627776LL * 2); // sparse, takes no room
    // Some file systems cannot hold a sparse 2 TiB file, so the size is checked first and the test
    // skips rather than fails.
    if (QFileInfo(path).size() != 1099511627776LL * 2)
        GTEST_SKIP() << "the file system cannot hold a sparse file of 2 TiB";
    const std::optional<FileSize> size = measureFileSize(path, QLocale::c());
    ASSERT_TRUE(size);
    // 2 TiB is exactly 2 in terabytes, printed without decimals.
    EXPECT_EQ(size->number, QStringLiteral("2"));
    EXPECT_EQ(size->unit, SizeUnit::Terabytes);
}

TEST_F(MeasureFileSizeTest, MissingFileOrFolderGivesNoResult)
{
    // Both a path that does not exist and a folder give std::nullopt rather than an exception.
    for (const QString& path : {m_dir.filePath(QStringLiteral("absent.aes")), m_dir.path()})
        EXPECT_EQ(measureFileSize(path), std::nullopt) << path.toStdString();
}

TEST_F(MeasureFileSizeTest, UnreadableFileRaises)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser opens every file";
    const QString path = fileOfSize(10);
    // Only owner write permission is left, so opening for reading fails and measureFileSize must
    // throw FileOpenError rather than return nothing.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_THROW(measureFileSize(path), quorvel::platform::FileOpenError);
}

TEST(SetFileTimes, SetsAccessAndModificationTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.bak"));
    ASSERT_TRUE(quorvel::test::writeFile(path, "x"));
    // Whole seconds in local time, so the times read back from the file compare equal to the value
    // set.
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::LocalTime);

    quorvel::platform::setFileTimes(path, when);

    const QFileInfo info(path);
    EXPECT_EQ(info.lastModified(), when);
    // lastRead reports the access time, which must match as well as the modification time.
    EXPECT_EQ(info.lastRead(), when);
}

TEST(SetFileTimes, MissingFileRaises)
{
    QTemporaryDir dir;
    // A missing file must throw FileTimesError rather than fail silently.
    EXPECT_THROW(quorvel::platform::setFileTimes(dir.filePath(QStringLiteral("absent")), QDateTime::currentDateTime()),
                 quorvel::platform::FileTimesError);
}

} // namespace
