// The one way files are written: exclusive temporaries, checked writes, commits that replace or never replace,
// and temporaries that do not outlive their process.
#include "OutputFolder.h"
#include "SmallDisk.h"
#include "linux/KernelCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using quorvel::platform::CommitMode;
using quorvel::platform::CopyMethod;
using quorvel::platform::FileWriteError;
using quorvel::platform::OutputFolder;

// A file that cannot be opened reads as empty, so a missing file and an empty one compare alike.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT inside this helper returns only from the helper; the failure is still recorded for the
// test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden and system entries are included so that dot-named temporaries show. Sorting by name keeps
// the lists comparable.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Forks a child that exits at once and reaps it, so the returned id belongs to a process that has
// ended. It names a stale temporary below.
pid_t finishedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

class OutputFolderTest : public ::testing::Test
{
protected:
    // m_dir is the folder being written to. m_outside holds link targets and copy sources, so any
    // write through a link shows up there.
    QTemporaryDir m_dir;
    QTemporaryDir m_outside;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

TEST_F(OutputFolderTest, CommitsACompleteOwnerOnlyFileAndLeavesNoTemporary)
{
    OutputFolder folder(m_dir.path());
    auto file = folder.createFile();
    EXPECT_TRUE(quorvel::platform::isTemporaryName(QFileInfo(file->temporaryPath()).fileName()));
    file->write("hello ");
    file->write(QByteArray("world"));
    ASSERT_TRUE(file->commit(QStringLiteral("greeting.txt"), CommitMode::NeverReplace));
    EXPECT_EQ(readAll(path("greeting.txt")), QByteArray("hello world"));
    // The mask 0x0077 covers the group and other bits of QFileDevice::Permissions, so none of them
    // may be set.
    EXPECT_EQ(QFileInfo(path("greeting.txt")).permissions() & 0x0077, QFileDevice::Permissions());
    // Destroying the handle after a commit must leave only the committed name.
    file.reset();
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList {QStringLiteral("greeting.txt")});
}

TEST_F(OutputFolderTest, AnUncommittedFileIsRemoved)
{
    OutputFolder folder(m_dir.path());
    {
        auto file = folder.createFile();
        file->write("secret");
    }
    EXPECT_TRUE(entriesOf(m_dir.path()).isEmpty());
}

// Whatever holds the final name beforehand: never-replace leaves it alone, replace puts the new file in its place
// (a link is replaced as a link, the file it points to never changes).
TEST_F(OutputFolderTest, TakenNamesAreNeverWrittenThrough)
{
    const QString victim = m_outside.filePath(QStringLiteral("victim.txt"));
    struct Case
    {
        const char* label;
        std::function<void(const QString&)> plant;
        bool replaceable;
    };
    // A folder is the one case that Replace cannot take: it throws instead of returning false.
    const std::vector<Case> cases = {
        {"file", [](const QString& at) { writeAll(at, "old"); }, true},
        {"link to a file outside", [&victim](const QString& at) { QFile::link(victim, at); }, true},
        {"dangling link", [this](const QString& at) { QFile::link(m_outside.filePath("none"), at); }, true},
        {"folder", [](const QString& at) { QDir().mkdir(at); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The victim is rewritten in every round, so a change made in one case cannot be hidden by
        // the next.
        writeAll(victim, "outside");
        const QString target = path(QStringLiteral("target"));
        c.plant(target);
        OutputFolder folder(m_dir.path());
        auto file = folder.createFile();
        file->write("new");
        // Every kind of taken name refuses a never-replace commit, a dangling link included. The
        // same file can still be committed afterwards.
        EXPECT_FALSE(file->commit(QStringLiteral("target"), CommitMode::NeverReplace));
        if (c.replaceable) {
            EXPECT_TRUE(file->commit(QStringLiteral("target"), CommitMode::Replace));
            // The link itself is replaced by the new file, not followed to its target.
            EXPECT_FALSE(QFileInfo(target).isSymLink());
            EXPECT_EQ(readAll(target), QByteArray("new"));
        } else {
            EXPECT_THROW(file->commit(QStringLiteral("target"), CommitMode::Replace), FileWriteError);
        }
        EXPECT_EQ(readAll(victim), QByteArray("outside"));
        // Cleanup: remove handles a file or link, rmdir handles a folder. The empty listing then
        // also proves that no temporary survived either commit.
        file.reset();
        QFile::remove(target);
        QDir().rmdir(target);
        EXPECT_TRUE(entriesOf(m_dir.path()).isEmpty()) << entriesOf(m_dir.path()).join(' ').toStdString();
    }
}

TEST_F(OutputFolderTest, AFullDiskIsAFailureWithThePathAndTheReason)
{
    // 64 writes of 16 KiB make 1 MiB into a 64 KiB disk. The failure may come from a write or from
    // the commit, so both sit in the try.
    quorvel::test::FullDisk disk(64 * 1024);
    OutputFolder folder(disk.path());
    auto file = folder.createFile();
    const QByteArray block(16 * 1024, 'x');
    try {
        for (int i = 0; i < 64; ++i) {
            file->write(block);
        }
        file->commit(QStringLiteral("big"), CommitMode::Replace);
        FAIL() << "writing 1 MiB into 64 KiB succeeded";
    } catch (const FileWriteError& error) {
        EXPECT_TRUE(error.errorNumber() == ENOSPC || error.errorNumber() == EFBIG) << error.what();
        EXPECT_TRUE(error.message().contains(disk.path())) << error.what();
        EXPECT_FALSE(QString::fromLocal8Bit(std::strerror(error.errorNumber())).isEmpty());
    }
    file.reset();
    // The failed file takes its temporary with it when destroyed.
    EXPECT_TRUE(entriesOf(disk.path()).isEmpty());
}

TEST_F(OutputFolderTest, AFolderThatCannotBeWrittenSaysSo)
{
    quorvel::test::FullDisk disk(64 * 1024); // a folder of its own to take the rights from
    // Removing the write bits stops an ordinary user from creating the temporary.
    ASSERT_EQ(::chmod(QFile::encodeName(disk.path()).constData(), 0555), 0);
    if (::geteuid() == 0) {
        // Root writes anywhere; a read-only mount is what stops it.
        if (!disk.isTmpfs()) {
            GTEST_SKIP() << "root without a mountable tmpfs";
        }
        ASSERT_TRUE(quorvel::test::runTool("mount", {"-o", "remount,ro", disk.path()}));
    }
    OutputFolder folder(disk.path());
    try {
        folder.createFile();
        FAIL() << "created a file in a read-only folder";
    } catch (const FileWriteError& error) {
        EXPECT_TRUE(error.errorNumber() == EACCES || error.errorNumber() == EROFS) << error.what();
        // The error names the folder, since no temporary exists yet.
        EXPECT_EQ(error.path(), disk.path());
    }
}

TEST_F(OutputFolderTest, StaleTemporariesOfGoneProcessesAreRemovedOthersStay)
{
    // Temporary names carry a process id: this one belongs to an ended process, living to process
    // 1, own to this process. foreign lacks the id pattern altogether.
    const QString stale = QStringLiteral(".quorvel-%1-AbC123.part").arg(finishedProcessId());
    const QString living = QStringLiteral(".quorvel-1-AbC123.part"); // init never ends
    const QString own = QStringLiteral(".quorvel-%1-AbC123.part").arg(::getpid());
    const QString foreign = QStringLiteral(".quorvel-data.part");
    // The journals SQLite keeps beside a temporary database (a re-encryption killed half-way) go with it.
    const QStringList staleJournals {stale + "-journal", stale + "-wal", stale + "-shm"};
    const QString livingJournal = living + "-journal";
    // Only the exact suffixes -journal, -wal and -shm go with a stale temporary; -journal2 does
    // not match.
    const QString foreignJournal = stale + "-journal2";
    for (const QString& name :
         QStringList {stale, living, own, foreign, livingJournal, foreignJournal} + staleJournals) {
        writeAll(path(name), "partial plaintext");
    }
    // Constructing the folder is all it takes for the stale entries to be removed.
    OutputFolder folder(m_dir.path());
    QStringList left = entriesOf(m_dir.path());
    QStringList expected {foreign, living, own, livingJournal, foreignJournal};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Folders that receive decrypted files are for their owner only, whatever the umask; folders that exist stay as
// they are.
TEST_F(OutputFolderTest, OwnerOnlyFoldersAreMadeWithoutAccessForOthers)
{
    // Returns all permission bits, setuid, setgid and sticky included, or -1 if stat fails.
    const auto modeOf = [](const QString& folder) {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(folder).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    // Under umask 022 new folders would get 0755. OwnerOnly must give 0700 to every folder it
    // creates, while the existing shared folder keeps 0755. The plain call follows the umask. The
    // mask is restored before the checks.
    const mode_t savedMask = ::umask(022);
    ASSERT_TRUE(QDir().mkpath(path("shared")));
    quorvel::platform::makeFolders(path("shared/peer/2026-12-13"), quorvel::platform::FolderAccess::OwnerOnly);
    quorvel::platform::makeFolders(path("plain/one"));
    ::umask(savedMask);
    EXPECT_EQ(modeOf(path("shared")), 0755);
    EXPECT_EQ(modeOf(path("shared/peer")), 0700);
    EXPECT_EQ(modeOf(path("shared/peer/2026-12-13")), 0700);
    EXPECT_EQ(modeOf(path("plain/one")), 0755);
}

// removeOwnTemporaries takes no folder. It removes this process's temporary while its handle is
// still open, and leaves the committed file.
TEST_F(OutputFolderTest, RemoveOwnTemporariesTakesBackWhatIsBeingWritten)
{
    OutputFolder folder(m_dir.path());
    auto open = folder.createFile();
    open->write("half");
    auto committed = folder.createFile();
    committed->write("whole");
    ASSERT_TRUE(committed->commit(QStringLiteral("done"), CommitMode::NeverReplace));
    quorvel::platform::removeOwnTemporaries();
    EXPECT_EQ(entriesOf(m_dir.path()), QStringList {QStringLiteral("done")});
}

// report.pdf and report (1).pdf are taken, so the counter goes to 2 and is placed before .pdf. A
// leading dot is not taken as an extension: .profile becomes .profile (1). A dangling link counts
// as taken, and a free name comes back unchanged.
TEST_F(OutputFolderTest, FreeNamesCountUpBeforeTheExtension)
{
    writeAll(path("report.pdf"), "1");
    writeAll(path("report (1).pdf"), "2");
    QFile::link(m_outside.filePath("none"), path(".profile"));
    OutputFolder folder(m_dir.path());
    EXPECT_EQ(folder.freeName("report.pdf"), QStringLiteral("report (2).pdf"));
    EXPECT_EQ(folder.freeName(".profile"), QStringLiteral(".profile (1)"));
    EXPECT_EQ(folder.freeName("new.txt"), QStringLiteral("new.txt"));
}

TEST_F(OutputFolderTest, MakeFoldersNamesTheFolderThatFailed)
{
    writeAll(path("file"), "x");
    try {
        // The regular file blocks the path, so the error names that component with ENOTDIR. It
        // does not name the deepest folder.
        quorvel::platform::makeFolders(path("file/sub/deeper"));
        FAIL();
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.path(), path("file"));
        EXPECT_EQ(error.errorNumber(), ENOTDIR);
    }
    quorvel::platform::makeFolders(path("a/b/c"));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
}

// FAT has no hard links: never-replace must still work there, and still refuse a taken name.
TEST(OutputFolderOnFat, CommitsWithoutReplacingOnAFatDrive)
{
    quorvel::test::FatDrive drive;
    ASSERT_TRUE(drive.mounted()) << drive.error().toStdString();
    OutputFolder folder(drive.path());
    auto first = folder.createFile();
    first->write("first");
    // Upper-case names are used on the FAT drive. The refused second commit must leave the file
    // committable under another name.
    ASSERT_TRUE(first->commit(QStringLiteral("PACKAGE.AES"), CommitMode::NeverReplace));
    auto second = folder.createFile();
    second->write("second");
    EXPECT_FALSE(second->commit(QStringLiteral("PACKAGE.AES"), CommitMode::NeverReplace));
    EXPECT_TRUE(second->commit(QStringLiteral("OTHER.AES"), CommitMode::NeverReplace));
    EXPECT_EQ(readAll(drive.path() + "/PACKAGE.AES"), QByteArray("first"));
    EXPECT_EQ(readAll(drive.path() + "/OTHER.AES"), QByteArray("second"));
    // Exactly two entries: no temporary is left on the drive.
    EXPECT_EQ(entriesOf(drive.path()).size(), 2);
}

// --- Copies made by the file system ---------------------------------------------------------------------------------

// Puts the real system calls back when a test that replaced them ends.
class KernelCopyCallsGuard
{
public:
    // Copies the whole table of calls when made and writes it back when destroyed. A replacement
    // in one case therefore never reaches the next case or test.
    KernelCopyCallsGuard()
        : m_saved(quorvel::platform::kernelCopySystemCalls())
    {
    }
    ~KernelCopyCallsGuard() { quorvel::platform::kernelCopySystemCalls() = m_saved; }

private:
    quorvel::platform::KernelCopyCalls m_saved;
};

// Stand-ins for the faster ways: failing with an error, or copying a little at a time.
auto failing(int error)
{
    // A generic lambda that fits both the clone and the copy-range signature. It sets errno and
    // returns -1, as the system calls do on failure.
    return [error](auto...) {
        errno = error;
        return -1;
    };
}

auto copyingAtMost(size_t limit)
{
    // Each call copies at most limit bytes, for example 65537. The caller must loop and advance
    // the offsets to reach the end.
    return [limit](int source, off_t* sourceOffset, int target, off_t* targetOffset, size_t length) -> ssize_t {
        return ::copy_file_range(source, sourceOffset, target, targetOffset, std::min(length, limit), 0);
    };
}

// A content that is not a multiple of any buffer or piece, so that a lost or repeated piece shows.
QByteArray sampleContent()
{
    QByteArray bytes;
    // Appends decimal counters with commas until the size passes 1 MiB plus 4099 bytes. Every
    // counter is distinct, so a dropped or doubled piece changes the bytes.
    for (int i = 0; bytes.size() < (1 << 20) + 4099; ++i) {
        bytes += QByteArray::number(i) + ',';
    }
    return bytes;
}

class OutputFileCopyTest : public OutputFolderTest
{
protected:
    void SetUp() override
    {
        // The source lives outside the output folder, so a copy never shares its folder.
        m_source = m_outside.filePath(QStringLiteral("package.aes"));
        writeAll(m_source, m_content);
    }
    QByteArray m_content = sampleContent();
    QString m_source;
};

// Every way down to read and write gives the same complete file of its own: the faster ways are made to fail the
// way file systems and kernels refuse them, or to copy less than asked.
TEST_F(OutputFileCopyTest, EveryWayGivesTheSameFileOfItsOwn)
{
    using Clone = std::function<int(int, int)>;
    using Range = std::function<ssize_t(int, off_t*, int, off_t*, size_t)>;
    // Captured by reference and never reset, but each counter is used by one case only.
    int interruptions = 0;
    int pieces = 0;
    struct Case
    {
        const char* label;
        Clone clone; // empty: the real call
        Range copyRange;
        std::optional<CopyMethod> expected; // empty: whatever this file system offers
    };
    const std::vector<Case> cases = {
        {"the real calls", {}, {}, std::nullopt},
        {"no clones here", failing(EOPNOTSUPP), {}, CopyMethod::KernelCopy},
        {"a clone that leaves something behind",
         [](int target, int) {
             (void)!::pwrite(target, "left over", 9, 4 << 20); // past the end of the content
             errno = EINVAL;
             return -1;
         },
         {},
         CopyMethod::KernelCopy},
        {"short kernel copies", failing(EXDEV), copyingAtMost(65537), CopyMethod::KernelCopy},
        {"an interrupted kernel copy", failing(ENOTTY),
         [&interruptions](int s, off_t* so, int t, off_t* to, size_t n) -> ssize_t {
             // The first two calls fail with EINTR. A kernel copy must retry them, and the case
             // still expects KernelCopy.
             if (interruptions++ < 2) {
                 errno = EINTR;
                 return -1;
             }
             return ::copy_file_range(s, so, t, to, n, 0);
         },
         CopyMethod::KernelCopy},
        {"other file systems", failing(EXDEV), failing(EXDEV), CopyMethod::ReadWrite},
        {"an old kernel", failing(ENOSYS), failing(ENOSYS), CopyMethod::ReadWrite},
        {"an unsuitable file", failing(EINVAL), failing(EINVAL), CopyMethod::ReadWrite},
        {"a file system without kernel copies", failing(EOPNOTSUPP), failing(EOPNOTSUPP), CopyMethod::ReadWrite},
        {"a kernel copy that copies nothing", failing(EOPNOTSUPP), [](auto...) -> ssize_t { return 0; },
         CopyMethod::ReadWrite},
        {"a kernel copy that gives up half way", failing(EOPNOTSUPP),
         [&pieces](int s, off_t* so, int t, off_t* to, size_t n) -> ssize_t {
             // Three pieces of up to 100000 bytes succeed, then EXDEV arrives mid-copy. The
             // read/write fallback must continue so that no byte is lost or repeated.
             if (pieces++ == 3) {
                 errno = EXDEV;
                 return -1;
             }
             return ::copy_file_range(s, so, t, to, std::min<size_t>(n, 100000), 0);
         },
         CopyMethod::ReadWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KernelCopyCallsGuard guard;
        // An empty member keeps the real call, which the guard restores afterwards either way.
        if (c.clone) {
            quorvel::platform::kernelCopySystemCalls().clone = c.clone;
        }
        if (c.copyRange) {
            quorvel::platform::kernelCopySystemCalls().copyRange = c.copyRange;
        }
        OutputFolder folder(m_dir.path());
        auto file = folder.createFile();
        const CopyMethod method = file->copyFrom(m_source);
        if (c.expected) {
            EXPECT_EQ(method, *c.expected);
        }
        file->write("+tail"); // a write after the copy continues it
        ASSERT_TRUE(file->commit(QStringLiteral("copy.aes"), CommitMode::NeverReplace));
        const QString copy = path(QStringLiteral("copy.aes"));
        EXPECT_EQ(readAll(copy), m_content + "+tail");
        struct stat copyInfo
        {
        };
        struct stat sourceInfo
        {
        };
        // lstat is used so that a link would be seen as a link. A regular file with one link and
        // its own inode is neither a link to the source nor a hard link.
        ASSERT_EQ(::lstat(QFile::encodeName(copy).constData(), &copyInfo), 0);
        ASSERT_EQ(::stat(QFile::encodeName(m_source).constData(), &sourceInfo), 0);
        EXPECT_TRUE(S_ISREG(copyInfo.st_mode));
        EXPECT_EQ(copyInfo.st_nlink, 1u);
        EXPECT_NE(copyInfo.st_ino, sourceInfo.st_ino);
        // No group or other bits, whichever way the content was copied.
        EXPECT_EQ(copyInfo.st_mode & 077, 0u);
        file.reset();
        EXPECT_EQ(entriesOf(m_dir.path()), QStringList {QStringLiteral("copy.aes")});
        // The copy is removed so the next case's never-replace commit finds the name free.
        QFile::remove(copy);
    }
    // The copy is not the source under another name: changing one leaves the other.
    OutputFolder folder(m_dir.path());
    auto file = folder.createFile();
    file->copyFrom(m_source);
    ASSERT_TRUE(file->commit(QStringLiteral("copy.aes"), CommitMode::NeverReplace));
    writeAll(m_source, "changed");
    EXPECT_EQ(readAll(path(QStringLiteral("copy.aes"))), m_content);
}

TEST_F(OutputFileCopyTest, AnEmptySourceGivesAnEmptyFile)
{
    // A zero-length source must still produce a committable, zero-length file.
    writeAll(m_source, {});
    OutputFolder folder(m_dir.path());
    auto file = folder.createFile();
    file->copyFrom(m_source);
    ASSERT_TRUE(file->commit(QStringLiteral("empty"), CommitMode::NeverReplace));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("empty"))).size(), 0);
}

// A copy that fails says where and why, whichever way it took, and the file cannot be committed as if complete.
TEST_F(OutputFileCopyTest, AFailedCopyIsAFailureWithThePathAndTheReason)
{
    struct Case
    {
        const char* label;
        bool readWriteOnly;
    };
    // The same failure is checked with the real calls and with clone and copy range both refused,
    // forcing read and write.
    for (const Case& c : {Case {"fastest way", false}, Case {"read and write", true}}) {
        SCOPED_TRACE(c.label);
        KernelCopyCallsGuard guard;
        if (c.readWriteOnly) {
            quorvel::platform::kernelCopySystemCalls().clone = failing(EOPNOTSUPP);
            quorvel::platform::kernelCopySystemCalls().copyRange = failing(EXDEV);
        }
        // A fresh 64 KiB disk for each case.
        quorvel::test::FullDisk disk(64 * 1024);
        OutputFolder folder(disk.path());
        auto file = folder.createFile();
        try {
            file->copyFrom(m_source);
            FAIL() << "copying 1 MiB into 64 KiB succeeded";
        } catch (const FileWriteError& error) {
            EXPECT_TRUE(error.errorNumber() == ENOSPC || error.errorNumber() == EFBIG) << error.what();
            // A write failure names the temporary, not the source.
            EXPECT_EQ(error.path(), file->temporaryPath());
        }
        // After a failed copy the commit throws, so a partial file never takes the final name.
        EXPECT_THROW(file->commit(QStringLiteral("copy.aes"), CommitMode::NeverReplace), FileWriteError);
        file.reset();
        EXPECT_TRUE(entriesOf(disk.path()).isEmpty()) << entriesOf(disk.path()).join(' ').toStdString();
    }

    KernelCopyCallsGuard guard;
    quorvel::platform::kernelCopySystemCalls().clone = failing(EOPNOTSUPP);
    // Unlike EXDEV, ENOSYS, EINVAL and EOPNOTSUPP above, EIO does not lead to a fallback. It
    // surfaces, and the message names the source.
    quorvel::platform::kernelCopySystemCalls().copyRange = failing(EIO);
    OutputFolder folder(m_dir.path());
    auto broken = folder.createFile();
    try {
        broken->copyFrom(m_source);
        FAIL() << "a failing kernel copy went unnoticed";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.errorNumber(), EIO);
        EXPECT_TRUE(error.message().contains(m_source)) << error.what();
    }

    auto missing = folder.createFile();
    try {
        // A missing source gives ENOENT with the source path.
        missing->copyFrom(m_outside.filePath(QStringLiteral("none.aes")));
        FAIL() << "copied a file that does not exist";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.errorNumber(), ENOENT);
        EXPECT_EQ(error.path(), m_outside.filePath(QStringLiteral("none.aes")));
    }
}

// FAT over FUSE clones nothing; the copy still arrives whole and commits without replacing.
TEST(OutputFileCopyOnFat, CopiesOntoAFatDrive)
{
    quorvel::test::FatDrive drive;
    ASSERT_TRUE(drive.mounted()) << drive.error().toStdString();
    QTemporaryDir outside;
    const QString source = outside.filePath(QStringLiteral("package.aes"));
    writeAll(source, sampleContent());
    OutputFolder folder(drive.path());
    auto file = folder.createFile();
    // Either a kernel copy or read and write is accepted, but not a clone.
    EXPECT_NE(file->copyFrom(source), CopyMethod::Clone);
    ASSERT_TRUE(file->commit(QStringLiteral("PACKAGE.AES"), CommitMode::NeverReplace));
    EXPECT_EQ(readAll(drive.path() + "/PACKAGE.AES"), sampleContent());
    EXPECT_EQ(entriesOf(drive.path()), QStringList {QStringLiteral("PACKAGE.AES")});
}

} // namespace
