/*
 * Tests DocumentsMove, which moves the files under one documents folder into another and keeps
 * their relative subfolders. Each test builds "old" and "new" folders under a temporary root;
 * possible() judges the pair before any work, countFiles() counts what run() would move, and run()
 * returns an Outcome with the number moved and one failure text per item it could not handle. The
 * tests show what stays behind: a file under Temp, a dot-named file, symbolic links and whatever a
 * linked folder points to. They also cover free names on collision, blocked targets and folders
 * that are the same or nested, including through links.
 */
#include "DocumentsMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorvel::data::DocumentsMove;

namespace {

class DocumentsMoveTest : public ::testing::Test
{
protected:
    QString oldRoot() const { return m_root.filePath("old"); }
    QString newRoot() const { return m_root.filePath("new"); }

    // ASSERT in a void helper only returns from the helper, so a failed write shows up as a test
    // failure but does not stop the test.
    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    // "<missing>" differs from any content written here, including an empty one, so a missing file
    // never passes a comparison.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_root;
};

TEST_F(DocumentsMoveTest, MovesTheUsersFilesWithTheirFoldersAndLeavesTemporariesAndLinks)
{
    const QStringList moved
        = {"Encrypted/2024-05-01_anna-bob_msg.aes", "Backup/contacts_2024.bak", "ExportDB/DB_anna.pwl",
           "Incoming/bob/2024-05-01_bob-anna_msg.aes", "Decrypted/bob/2024-05-01_10-00/photo.jpg"};
    for (const QString& name : moved)
        write(oldRoot() + "/" + name, name.toUtf8());
    write(oldRoot() + "/Temp/scratch", "temporary");
    write(oldRoot() + "/Encrypted/.hidden", "a temporary of a writer");
    // A symbolic link inside a moved folder, pointing at a file that is itself moved.
    ASSERT_TRUE(QFile::link(oldRoot() + "/Backup/contacts_2024.bak", oldRoot() + "/Encrypted/link.aes"));

    const DocumentsMove move(oldRoot(), newRoot());
    ASSERT_TRUE(move.possible());
    // Five: the Temp file, the dot-named file and the link are not counted.
    EXPECT_EQ(move.countFiles(), moved.size());
    const DocumentsMove::Outcome outcome = move.run();

    EXPECT_EQ(outcome.moved, moved.size());
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join('\n').toStdString();
    for (const QString& name : moved) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(read(newRoot() + "/" + name), name.toUtf8());
        EXPECT_FALSE(QFileInfo::exists(oldRoot() + "/" + name));
    }
    // The emptied subfolder is removed while the top-level Incoming folder stays.
    EXPECT_FALSE(QFileInfo::exists(oldRoot() + "/Incoming/bob"));
    EXPECT_TRUE(QFileInfo(oldRoot() + "/Incoming").isDir());
    EXPECT_EQ(read(oldRoot() + "/Temp/scratch"), "temporary");
    EXPECT_EQ(read(oldRoot() + "/Encrypted/.hidden"), "a temporary of a writer");
    // The link stays in the old folder even though its target moved, and no copy of it appears in
    // the new one.
    EXPECT_TRUE(QFileInfo(oldRoot() + "/Encrypted/link.aes").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(newRoot() + "/Encrypted/link.aes"));
}

TEST_F(DocumentsMoveTest, ANameTakenInTheNewFolderGetsAFreeOneAndReplacesNothing)
{
    write(oldRoot() + "/Encrypted/msg.aes", "from the old folder");
    write(newRoot() + "/Encrypted/msg.aes", "already in the new folder");

    const DocumentsMove::Outcome outcome = DocumentsMove(oldRoot(), newRoot()).run();

    EXPECT_EQ(outcome.moved, 1);
    EXPECT_EQ(read(newRoot() + "/Encrypted/msg.aes"), "already in the new folder");
    // The existing file is kept and the moved one takes the first free name, with " (1)" before
    // the extension.
    EXPECT_EQ(read(newRoot() + "/Encrypted/msg (1).aes"), "from the old folder");
    EXPECT_FALSE(QFileInfo::exists(oldRoot() + "/Encrypted/msg.aes"));
}

TEST_F(DocumentsMoveTest, AFileThatCannotBeWrittenStaysWhereItWasAndIsNamed)
{
    write(oldRoot() + "/Backup/kept.bak", "kept");
    write(oldRoot() + "/Encrypted/moved.aes", "moved");
    // A file where the new Backup folder would go.
    write(newRoot() + "/Backup", "not a folder");

    const DocumentsMove::Outcome outcome = DocumentsMove(oldRoot(), newRoot()).run();

    // The blocked folder does not stop the other file from moving.
    EXPECT_EQ(outcome.moved, 1);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_TRUE(outcome.failures.first().contains(newRoot() + "/Backup")) << outcome.failures.first().toStdString();
    EXPECT_EQ(read(oldRoot() + "/Backup/kept.bak"), "kept");
    EXPECT_EQ(read(newRoot() + "/Encrypted/moved.aes"), "moved");
}

TEST_F(DocumentsMoveTest, FoldersInsideEachOtherOrTheSameAreNotMoved)
{
    write(oldRoot() + "/Encrypted/msg.aes", "stays");
    struct Case
    {
        const char* name;
        QString newRoot;
        bool possible;
    };
    // Cases hold paths only, so the link they name can be created after the list is built and
    // before the loop.
    const Case cases[] = {
        {"same folder", oldRoot(), false},
        {"same folder written differently", oldRoot() + "/./", false},
        {"new inside old", oldRoot() + "/Encrypted", false},
        {"old inside new", m_root.path(), false},
        {"a sibling whose name starts alike", oldRoot() + "er", true},
        {"same folder through a link", m_root.filePath("link-to-old"), false},
        {"inside the old folder through a link", m_root.filePath("link-to-old") + "/Encrypted/new", false},
    };
    // Links are resolved before comparing, so a link to the old folder or into it counts as the
    // same or nested.
    ASSERT_TRUE(QFile::link(oldRoot(), m_root.filePath("link-to-old")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentsMove move(oldRoot(), c.newRoot);
        EXPECT_EQ(move.possible(), c.possible);
        // A pair judged impossible also counts no files.
        if (!c.possible)
            EXPECT_EQ(move.countFiles(), 0);
    }
    EXPECT_EQ(read(oldRoot() + "/Encrypted/msg.aes"), "stays");
}

TEST_F(DocumentsMoveTest, AKeptFolderThatIsALinkLeavesTheOtherPlaceAlone)
{
    write(m_root.filePath("elsewhere/DB_anna.pwl"), "not ours");
    write(oldRoot() + "/Encrypted/msg.aes", "ours");
    // ExportDB in the old folder is a link to a folder outside it.
    ASSERT_TRUE(QFile::link(m_root.filePath("elsewhere"), oldRoot() + "/ExportDB"));

    const DocumentsMove move(oldRoot(), newRoot());
    // Only the real file counts; the file behind the link does not.
    EXPECT_EQ(move.countFiles(), 1);
    const DocumentsMove::Outcome outcome = move.run();
    EXPECT_EQ(outcome.moved, 1);
    ASSERT_EQ(outcome.failures.size(), 1);
    // The linked folder is reported as a failure instead of being followed, and the place it
    // points to stays unchanged.
    EXPECT_TRUE(outcome.failures.first().contains("ExportDB")) << qPrintable(outcome.failures.first());
    EXPECT_EQ(read(m_root.filePath("elsewhere/DB_anna.pwl")), "not ours");
    EXPECT_FALSE(QFileInfo::exists(newRoot() + "/ExportDB/DB_anna.pwl"));
    EXPECT_EQ(read(newRoot() + "/Encrypted/msg.aes"), "ours");
}

} // namespace
