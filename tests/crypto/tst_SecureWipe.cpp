// Secure wipe: lengths, single files, folder trees, files that must not be
// touched and links that must not be followed.
#include "SecureWipe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel {
namespace {

constexpr auto AllEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

class WipeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Creates the file (and its folders) below the test folder; returns its path.
    QString createFile(const QString& relative, const QByteArray& content)
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
        EXPECT_EQ(out.write(content), content.size());
        return file;
    }

    QString createFolder(const QString& relative)
    {
        const QString folder = path(relative);
        EXPECT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
        return folder;
    }

    // Every entry below the folder at any depth, hidden ones included, as
    // sorted paths relative to it.
    static QStringList entriesBelow(const QString& folder)
    {
        QStringList entries;
        QDirIterator it(folder, AllEntries, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            entries.append(QDir(folder).relativeFilePath(it.next()));
        }
        entries.sort();
        return entries;
    }

    static QByteArray contentOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// Catches the error and checks that it names the file that could not be opened.
void expectOpenError(const QString& file)
{
    try {
        wipeFile(file);
        ADD_FAILURE() << "WipeFile did not raise for " << qPrintable(file);
    } catch (const WipeOpenError& error) {
        EXPECT_EQ(error.path(), file);
    }
}

TEST(WipeExtendedLength, GrowsInStepsAndNeverBelowTheMinimum)
{
    struct Case
    {
        qint64 size;
        qint64 extended;
    };
    const Case cases[] = {
        {0, 2097152},         {8095, 2097152},    {2088767, 2097152}, // last size whose step result stays below 2 MiB
        {2088768, 2104960}, // first size whose step result exceeds 2 MiB
        {2104959, 2113056},   {2104960, 2121152}, // an exact multiple of the step still grows by two steps
        {10000000, 10014752},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(Wipe::extendedLength(c.size), c.extended);
        EXPECT_GT(Wipe::extendedLength(c.size), c.size);
    }
}

// A descriptor opened beforehand keeps the wiped data alive, so the test can
// see what was written over the file before it was deleted. (A hard link
// would not do: data shared with another name is never overwritten.)
TEST_F(WipeTest, WipeFileOverwritesRenamesAndDeletes)
{
    struct Case
    {
        const char* name;
        qint64 size;
        qint64 bytesOnDisk; // extended length rounded up to whole blocks
    };
    const Case cases[] = {
        {"empty.txt", 0, 2097152},
        {"small.txt", 5000, 2097152},
        {"large.bin", 10000000, 10018816},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = createFolder(QStringLiteral("target_%1").arg(c.size));
        const QString file
            = createFile(QStringLiteral("target_%1/%2").arg(c.size).arg(c.name), QByteArray(c.size, 'A'));
        QFile witness(file);
        ASSERT_TRUE(witness.open(QIODevice::ReadOnly));

        EXPECT_TRUE(wipeFile(file));

        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(entriesBelow(folder), QStringList()) << "a temporary name was left behind";
        witness.seek(0);
        const QByteArray written = witness.readAll();
        ASSERT_EQ(written.size(), c.bytesOnDisk);
        // Random bytes: no value, neither the old content nor the zeros of a
        // mere extension, may fill much more than its 1/256 share.
        EXPECT_LT(std::count(written.begin(), written.end(), 'A'), written.size() / 128);
        EXPECT_LT(std::count(written.begin(), written.end(), '\0'), written.size() / 128);
    }
}

TEST_F(WipeTest, WipeFolderEmptiesNestedTreeButKeepsTheFolder)
{
    const QString root = createFolder("root");
    for (const char* file :
         {"top.txt", ".hidden", "a/one.bin", "a/b/c/d/deep.txt", "a/b/c/d/.deep_hidden", ".hidden_dir/inner.txt"}) {
        createFile(QStringLiteral("root/") + file, QByteArrayLiteral("confidential ") + file);
    }
    createFile("root/x/y/zero-bytes", QByteArray());
    createFolder("root/e/f/g/h");

    EXPECT_TRUE(wipeFolder(root));

    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(entriesBelow(root), QStringList());
}

TEST_F(WipeTest, WipeFolderDeletesFileThatLooksLikeATemporaryName)
{
    const QString root = createFolder("root");
    createFile("root/1500.tmp", "an ordinary file");
    createFile("root/other.txt", "another file");

    EXPECT_TRUE(wipeFolder(root));

    EXPECT_EQ(entriesBelow(root), QStringList());
}

TEST_F(WipeTest, WipeFileRaisesWhenTheFileCannotBeOpened)
{
    const QByteArray original("must survive");

    const QString readOnly = createFile("ro/readonly.txt", original);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    expectOpenError(readOnly);
    EXPECT_EQ(contentOf(readOnly), original);

    const QString locked = createFile("locked/locked.txt", original);
    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    expectOpenError(locked);
    ::close(fd);
    EXPECT_EQ(contentOf(locked), original);

    // A link is never followed: the file it points at stays as it is.
    const QString outside = createFile("outside/target.txt", original);
    const QString link = path("links/link.txt");
    createFolder("links");
    ASSERT_TRUE(QFile::link(outside, link));
    expectOpenError(link);
    EXPECT_EQ(contentOf(outside), original);
}

TEST_F(WipeTest, WipeFolderStopsAtReadOnlyFileAndRemovesNoFolder)
{
    const QString root = createFolder("root");
    const QStringList others = {"a/first.txt", "c/d/last.txt", "top.txt"};
    for (const QString& file : others) {
        createFile("root/" + file, file.toUtf8());
    }
    const QString readOnly = createFile("root/a/b/readonly.txt", "read only");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    createFolder("root/e/empty");

    EXPECT_THROW(wipeFolder(root), WipeOpenError);

    EXPECT_EQ(contentOf(readOnly), QByteArray("read only"));
    for (const char* folder : {"a", "a/b", "c", "c/d", "e", "e/empty"}) {
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(folder)).isDir()) << folder;
    }
    // Files listed before the read-only one are gone, the others untouched.
    for (const QString& file : others) {
        const QString full = QDir(root).filePath(file);
        if (QFileInfo::exists(full)) {
            EXPECT_EQ(contentOf(full), file.toUtf8()) << qPrintable(file);
        }
    }
    for (const QString& entry : entriesBelow(root)) {
        EXPECT_FALSE(entry.endsWith(QLatin1String(".tmp"))) << qPrintable(entry);
    }
}

TEST_F(WipeTest, WipeFolderRemovesLinksWithoutTouchingTheirTargets)
{
    const QByteArray secret("outside the wiped folder");
    const QString outsideFile = createFile("outside/secret.txt", secret);
    const QString root = createFolder("root");
    createFile("root/sub/normal.txt", "wipe me");
    ASSERT_TRUE(QFile::link(outsideFile, path("root/sub/file-link")));

    EXPECT_TRUE(wipeFolder(root));

    EXPECT_EQ(entriesBelow(root), QStringList());
    EXPECT_EQ(contentOf(outsideFile), secret);
}

TEST_F(WipeTest, WipeFolderDoesNotDescendIntoLinkedFolder)
{
    const QByteArray secret("outside the wiped folder");
    const QString outsideFile = createFile("outside/secret.txt", secret);
    const QString root = createFolder("root");
    createFile("root/normal.txt", "wipe me");
    ASSERT_TRUE(QFile::link(path("outside"), path("root/folder-link")));

    EXPECT_TRUE(wipeFolder(root));

    EXPECT_EQ(contentOf(outsideFile), secret);
    EXPECT_EQ(entriesBelow(path("outside")), QStringList {"secret.txt"});
    EXPECT_EQ(entriesBelow(root), QStringList()); // the link itself is gone
}

TEST_F(WipeTest, CountFilesCountsAllDepths)
{
    const QString root = createFolder("root");
    EXPECT_EQ(countFiles(root), 0);

    createFile("root/one.txt", "1");
    createFile("root/two.txt", "2");
    createFile("root/sub/three.txt", "3");
    createFolder("root/empty");

    EXPECT_EQ(countFiles(root), 3);
}

TEST_F(WipeTest, RemoveEmptySubfoldersKeepsFoldersThatHoldFiles)
{
    const QString root = createFolder("root");
    createFolder("root/a/b/c/d");
    createFolder("root/.hidden/empty");
    createFolder("root/keep/empty-sibling");
    createFile("root/keep/deeper/file.txt", "stays");

    removeEmptySubfolders(root);

    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(entriesBelow(root), (QStringList {"keep", "keep/deeper", "keep/deeper/file.txt"}));
}

// A file that other hard links share is not overwritten: that would change the data under its other names, here
// outside the wiped tree. Its name goes, and the wipe says so.
TEST_F(WipeTest, HardLinkedDataIsNeverOverwrittenAndTheWipeSaysSo)
{
    const QString outside = createFile("outside/shared.txt", "keep me");
    const QString root = createFolder("root");
    createFile("root/own.txt", "wipe me");
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(path("root/inner.txt")).constData()), 0);
    QStringList problems;
    EXPECT_FALSE(wipeFolder(root, &problems));
    EXPECT_EQ(contentOf(outside), "keep me");
    EXPECT_TRUE(entriesBelow(root).isEmpty()) << entriesBelow(root).join(' ').toStdString();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().startsWith(path("root/inner.txt"))) << problems.first().toStdString();
    EXPECT_TRUE(problems.first().contains("hard links")) << problems.first().toStdString();

    problems.clear();
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(path("single.txt")).constData()), 0);
    EXPECT_FALSE(wipeFile(path("single.txt"), &problems));
    EXPECT_EQ(contentOf(outside), "keep me");
    EXPECT_FALSE(QFileInfo::exists(path("single.txt")));
}

// A folder the user cannot read holds files the wipe never saw: the wipe fails, names the folder, and leaves the
// folder where it is. As root the program runs as nobody, since root reads every folder.
TEST_F(WipeTest, AFolderThatCannotBeReadFailsTheWipeAndIsNamed)
{
    const QString root = createFolder("root");
    createFile("root/open.txt", "wipe me");
    const QString locked = createFolder("root/locked");
    createFile("root/locked/secret.txt", "survives");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    if (::geteuid() == 0) {
        const uid_t nobody = 65534;
        QDirIterator it(m_dir.path(), AllEntries, QDirIterator::Subdirectories);
        ASSERT_EQ(::chown(QFile::encodeName(m_dir.path()).constData(), nobody, nobody), 0);
        while (it.hasNext()) {
            ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), nobody, nobody), 0);
        }
        QProcess wipe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.path());
        environment.insert("XDG_RUNTIME_DIR", m_dir.path());
        wipe.setProcessEnvironment(environment);
        wipe.start(
            "setpriv",
            {"--reuid=65534", "--regid=65534", "--clear-groups", qEnvironmentVariable("QUORVEL_CLI"), "wipe", root});
        ASSERT_TRUE(wipe.waitForFinished(120000)) << "setpriv (util-linux) is needed";
        const QByteArray errors = wipe.readAllStandardError();
        EXPECT_EQ(wipe.exitCode(), 1) << errors.constData();
        EXPECT_TRUE(errors.contains(QFile::encodeName(locked) + ": cannot read the folder: " + std::strerror(EACCES)))
            << errors.constData();
    } else {
        QStringList problems;
        EXPECT_FALSE(wipeFolder(root, &problems));
        EXPECT_EQ(problems,
                  QStringList {locked + ": cannot read the folder: " + QString::fromLocal8Bit(std::strerror(EACCES))});
    }
    ASSERT_TRUE(
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(contentOf(path("root/locked/secret.txt")), "survives");
    EXPECT_EQ(entriesBelow(root), (QStringList {"locked", "locked/secret.txt"}));
}

} // namespace
} // namespace quorvel
