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

using quorvel::platform::formatFileSize;
using quorvel::platform::UserTexts;

// Language texts as the English catalogue has them, and the messages shown.
struct RecordedTexts
{
    QStringList shown;

    UserTexts texts()
    {
        return {[](int number) {
                    switch (number) {
                    case 64:
                        return QStringLiteral("File not fond");
                    case 106:
                        return QStringLiteral("Bytes");
                    case 107:
                        return QStringLiteral("KB");
                    case 108:
                        return QStringLiteral("MB");
                    case 109:
                        return QStringLiteral("GB");
                    default:
                        return QStringLiteral("text %1").arg(number);
                    }
                },
                [this](const QString& message) { shown << message; }};
    }
};

class FormatFileSizeTest : public ::testing::Test
{
protected:
    QString fileOfSize(qint64 size)
    {
        const QString path = m_dir.filePath(QStringLiteral("file-%1.bin").arg(size));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }

    QTemporaryDir m_dir;
    RecordedTexts m_recorded;
};

TEST_F(FormatFileSizeTest, ScalesByPowersOf1024)
{
    struct Case
    {
        qint64 size;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {0, "0 Bytes", "0 Bytes"},
        {1, "1 Bytes", "1 Bytes"},
        {1024, "1024 Bytes", "1024 Bytes"}, // exactly 1024 stays in bytes, without a group separator
        {1025, "1 KB", "1 KB"},
        {1536, "1.5 KB", "1,5 KB"},
        {1126, "1.1 KB", "1,1 KB"}, // 1.0996 rounds to two decimals, trailing zero dropped
        {1048576, "1024 KB", "1024 KB"},
        {1048577, "1 MB", "1 MB"},
        {1048575, "1024 KB", "1024 KB"}, // 1023.999 rounds up
        {3 * 1073741824LL + 536870912, "3.5 GB", "3,5 GB"},
    };
    for (const Case& c : cases) {
        const QString path = fileOfSize(c.size);
        EXPECT_EQ(formatFileSize(path, m_recorded.texts(), QLocale::c()), QString::fromUtf8(c.english)) << c.size;
        EXPECT_EQ(formatFileSize(path, m_recorded.texts(), QLocale(QLocale::German, QLocale::Germany)),
                  QString::fromUtf8(c.german))
            << c.size;
    }
    EXPECT_TRUE(m_recorded.shown.isEmpty());
}

TEST_F(FormatFileSizeTest, LargeSizesUseTheFixedUnits)
{
    const QString path = fileOfSize(1099511627776LL * 2); // sparse, takes no room
    if (QFileInfo(path).size() != 1099511627776LL * 2)
        GTEST_SKIP() << "the file system cannot hold a sparse file of 2 TiB";
    EXPECT_EQ(formatFileSize(path, m_recorded.texts(), QLocale::c()), QStringLiteral("2 TB"));
}

TEST_F(FormatFileSizeTest, MissingFileShowsTextSixtyFourAndGivesNoResult)
{
    for (const QString& path : {m_dir.filePath(QStringLiteral("absent.aes")), m_dir.path()}) {
        m_recorded.shown.clear();
        EXPECT_EQ(formatFileSize(path, m_recorded.texts()), std::nullopt) << path.toStdString();
        EXPECT_EQ(m_recorded.shown, QStringList {QStringLiteral("File not fond")});
    }
}

TEST_F(FormatFileSizeTest, UnreadableFileRaises)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser opens every file";
    const QString path = fileOfSize(10);
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_THROW(formatFileSize(path, m_recorded.texts()), quorvel::platform::FileOpenError);
}

TEST(SetFileTimes, SetsAccessAndModificationTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.bak"));
    ASSERT_TRUE(quorvel::test::writeFile(path, "x"));
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::LocalTime);

    quorvel::platform::setFileTimes(path, when);

    const QFileInfo info(path);
    EXPECT_EQ(info.lastModified(), when);
    EXPECT_EQ(info.lastRead(), when);
}

TEST(SetFileTimes, MissingFileRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(quorvel::platform::setFileTimes(dir.filePath(QStringLiteral("absent")), QDateTime::currentDateTime()),
                 quorvel::platform::FileTimesError);
}

} // namespace
