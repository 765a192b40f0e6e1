// Writing received files and packages safely: planted links, full disks, taken names, dangling links at the
// package name, packages of countless tiny entries, and errors that say what, where and why.
#include "EngineTestSupport.h"
#include "FileNames.h"
#include "NamedValueContainer.h"
#include "OutputFolder.h"
#include "PackageEngine.h"
#include "PackageStreams.h"
#include "SmallDisk.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// Builds one stream-typed container entry: the header from NamedValueContainer::entryHeader, sized
// to the payload, followed directly by the payload bytes, so entries can simply be concatenated
// into a raw plaintext.
QByteArray streamEntry(const QByteArray& name, const QByteArray& bytes)
{
    return NamedValueContainer::entryHeader(name, ValueTypeStream, static_cast<qint32>(bytes.size())) + bytes;
}

// Serialises a container that holds only the "type" and "version" values; crafted plaintexts start
// with it and have hand-made entries appended after it.
QByteArray filesHead()
{
    NamedValueContainer head;
    head.writeValue(QVariant::fromValue<uchar>(3), "type");
    head.writeValue(QVariant::fromValue<uchar>(1), "version");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    head.saveToStream(buffer);
    return buffer.data();
}

// Lists the hidden files whose names begin with ".quorvel-"; the tests use it to check that no
// temporary is left after a run, or to count the temporaries a reader still holds.
QStringList hiddenTemporaries(const QString& folder)
{
    return QDir(folder).entryList({".quorvel-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

class FileSafetyTest : public ::testing::Test
{
protected:
    // Each test gets fresh folders under its own temporary root: "out" for decrypted files, "docs"
    // as the documents root, "src" for sources to pack, and "elsewhere" for link targets outside
    // the output folder.
    void SetUp() override
    {
        QDir(m_root.path()).mkpath("out");
        QDir(m_root.path()).mkpath("docs");
        QDir(m_root.path()).mkpath("src");
        QDir(m_root.path()).mkpath("elsewhere");
    }
    QString path(const QString& relative) const { return m_root.path() + "/" + relative; }
    QString out() const { return path("out"); }

    // A package of a plaintext container given as raw bytes.
    QString craft(const QByteArray& plaintext)
    {
        // The plaintext is encrypted with the password "pw" and written as base64 text to the
        // fixed name crafted.aes, so each call replaces the previously crafted package.
        QByteArray plain = plaintext;
        QBuffer input(&plain);
        input.open(QIODevice::ReadOnly);
        PasswordCodec codec;
        codec.setPassword("pw");
        QBuffer cipher;
        cipher.open(QIODevice::ReadWrite);
        codec.encryptStream(input, cipher);
        const QString package = path("crafted.aes");
        writeAll(package, PasswordCodec::base64Encode(cipher).toLatin1());
        return package;
    }

    // Runs encryptFiles from U1 to U2 and stores the failure summary in m_lastError on every call,
    // so tests can check what an error names; returns an empty string when the run fails.
    QString pack(const QStringList& files, const QString& message, const QString& outputFolder)
    {
        EngineRun engine;
        engine.request.password = "pw";
        engine.request.message = message;
        engine.request.files = files;
        engine.request.packageParent = outputFolder;
        engine.request.ownUserId = "U1";
        engine.request.peerUserId = "U2";
        const EngineOutcome outcome = engine.run(&PackageEngine::encryptFiles);
        m_lastError = failureSummary(engine.result.failure);
        return outcome.result.success ? engine.result.packagePath : QString();
    }

    // Decrypts with the fixed password into output, with docs as the documents root; overwrite
    // decides whether taken names are replaced or a new free name is chosen.
    EngineOutcome decrypt(EngineRun& engine, const QString& package, const QString& output, bool overwrite = false)
    {
        engine.request.password = "pw";
        engine.request.package = package;
        engine.request.outputFolder = output;
        engine.request.documentsRoot = path("docs");
        engine.request.overwriteExisting = overwrite;
        return engine.run(&PackageEngine::decryptFile);
    }

    QTemporaryDir m_root;
    // Holds the summary from the latest pack() call only.
    QString m_lastError;
};

// A link planted at the message file's name or at a listed name without an entry points outside the output
// folder: the file it points to never changes. Without --overwrite the new file takes the next free name; with it
// the link itself is replaced.
TEST_F(FileSafetyTest, PlantedLinksAreNeverWrittenThrough)
{
    // The name list names a.txt and absent.txt, but only entry "0" exists, so absent.txt is a
    // listed name without an entry; the message goes to quorvel_msg.txt.
    const QByteArray plain = filesHead() + NamedValueContainer::entryHeader("msg", 256, 5) + "hello"
        + streamEntry("0", "zero") + streamEntry("files", Bom + "a.txt\r\nabsent.txt\r\n");
    // Both modes run in one test, so the output folder is rebuilt and the victim rewritten on each
    // pass.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const QString victim = path("elsewhere/victim.txt");
        writeAll(victim, "precious");
        // Both links point at the same victim, so one content check covers both names.
        ASSERT_TRUE(QFile::link(victim, out() + "/quorvel_msg.txt"));
        ASSERT_TRUE(QFile::link(victim, out() + "/absent.txt"));
        EngineRun engine;
        ASSERT_TRUE(decrypt(engine, craft(plain), out(), overwrite).result.success)
            << failureSummary(engine.result.failure).toStdString();
        EXPECT_EQ(readAll(victim), "precious");
        if (overwrite) {
            EXPECT_FALSE(QFileInfo(out() + "/quorvel_msg.txt").isSymLink());
            EXPECT_EQ(readAll(out() + "/quorvel_msg.txt"), "hello");
            EXPECT_FALSE(QFileInfo(out() + "/absent.txt").isSymLink());
            EXPECT_EQ(filesBelow(out()), (QStringList {"a.txt", "absent.txt", "quorvel_msg.txt"}));
        } else {
            EXPECT_TRUE(QFileInfo(out() + "/quorvel_msg.txt").isSymLink());
            // Without overwrite, each link stays in place and the new file takes a counted name,
            // for example quorvel_msg.txt becomes quorvel_msg (1).txt; outputFiles lists the
            // message first, then the files in name-list order.
            EXPECT_EQ(readAll(out() + "/quorvel_msg (1).txt"), "hello");
            EXPECT_EQ(engine.result.outputFiles,
                      (QStringList {out() + "/quorvel_msg (1).txt", out() + "/a.txt", out() + "/absent (1).txt"}));
        }
        // Neither mode may leave a temporary behind after a successful run.
        EXPECT_TRUE(hiddenTemporaries(out()).isEmpty());
    }
}

TEST_F(FileSafetyTest, ExistingFilesAreKeptUnlessOverwriteIsAsked)
{
    const QString package = pack({path("src/a.txt")}, {}, path("packages"));
    ASSERT_TRUE(package.isEmpty()); // the source does not exist yet: a failure that says why
    EXPECT_TRUE(m_lastError.contains(path("src/a.txt"))) << m_lastError.toStdString();
    writeAll(path("src/a.txt"), "new");
    const QString made = pack({path("src/a.txt")}, {}, path("packages"));
    ASSERT_FALSE(made.isEmpty());
    // The output name is already taken by a file with other content, so a keep-mode decrypt must
    // write a (1).txt and leave "old" untouched.
    writeAll(out() + "/a.txt", "old");
    EngineRun keep;
    ASSERT_TRUE(decrypt(keep, made, out()).result.success);
    EXPECT_EQ(readAll(out() + "/a.txt"), "old");
    EXPECT_EQ(readAll(out() + "/a (1).txt"), "new");
    EngineRun replace;
    // Decrypting the same package again with overwrite replaces a.txt; the a (1).txt from the
    // first run stays.
    ASSERT_TRUE(decrypt(replace, made, out(), true).result.success);
    EXPECT_EQ(readAll(out() + "/a.txt"), "new");
}

// A full output disk is a failure that names the file system's reason, and leaves no empty file behind.
TEST_F(FileSafetyTest, AFullDiskIsAFailureNotAnEmptyFile)
{
    FullDisk disk(64 * 1024);
    // The message is 256 KiB, four times the 64 * 1024 given to FullDisk, so writing it cannot
    // fit.
    const QByteArray big(256 * 1024, 'm');
    const QByteArray plain = filesHead() + NamedValueContainer::entryHeader("msg", 256, big.size()) + big
        + streamEntry("0", "x") + streamEntry("files", Bom + "a.txt\r\n");
    const QString package = craft(plain);
    EngineRun engine;
    const EngineOutcome outcome = decrypt(engine, package, disk.path());
    EXPECT_FALSE(outcome.result.success);
    EXPECT_TRUE(engine.result.failure.path.startsWith(disk.path()))
        << failureSummary(engine.result.failure).toStdString();
    // Either reason is accepted: the disk reports no space, or the file system's size limit is
    // reached first.
    EXPECT_TRUE(engine.result.failure.kind == PackageFailure::Kind::NoSpace
                || engine.result.failure.limit == PackageFailure::Limit::FileSystemFileSize)
        << failureSummary(engine.result.failure).toStdString();
    // The message file must not exist at all, not even as an empty file.
    EXPECT_FALSE(QFileInfo::exists(disk.path() + "/quorvel_msg.txt"));
    EXPECT_TRUE(hiddenTemporaries(disk.path()).isEmpty());

    // The text copies of a decrypted text go the same way.
    EngineRun sender;
    // The same 256 KiB text is encrypted without touching the small disk, then decrypted with that
    // disk as the documents root, where the text copies are written.
    sender.request.password = "pw";
    sender.request.message = QString::fromLatin1(big);
    sender.request.documentsRoot = path("docs");
    sender.run(&PackageEngine::encryptText);
    EngineRun text;
    text.request.password = "pw";
    text.request.armouredText = sender.result.armouredText;
    text.request.documentsRoot = disk.path();
    EXPECT_FALSE(text.run(&PackageEngine::decryptText).result.success);
    EXPECT_TRUE(text.result.failure.path.startsWith(disk.path())) << failureSummary(text.result.failure).toStdString();
    // Any file that is left on the disk must have content; an empty leftover fails.
    for (const QString& file : filesBelow(disk.path())) {
        EXPECT_GT(QFileInfo(disk.path() + "/" + file).size(), 0) << file.toStdString();
    }

    // A package that does not fit is no package.
    writeAll(path("src/big.bin"), big);
    // The package goes under disk/U2, named after the peer; it must fail, name the disk path, and
    // leave neither a package nor a temporary there.
    EXPECT_TRUE(pack({path("src/big.bin")}, {}, disk.path()).isEmpty());
    EXPECT_TRUE(m_lastError.contains(disk.path())) << m_lastError.toStdString();
    EXPECT_TRUE(filesBelow(disk.path() + "/U2").isEmpty());
    EXPECT_TRUE(hiddenTemporaries(disk.path() + "/U2").isEmpty());
}

TEST_F(FileSafetyTest, ADanglingLinkAtThePackageNameTakesTheNextCounter)
{
    writeAll(path("src/a.txt"), "x");
    QDir().mkpath(path("packages/U2"));
    // Package names are built from today's date, the two user ids and "msg", so the expected name
    // is rebuilt the same way.
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    // The link points at a file that does not exist, so an existence check that follows links
    // would see the name as free; the engine must still treat it as taken and use counter 1.
    ASSERT_TRUE(QFile::link(path("elsewhere/none"), path("packages/U2/" + day + "_U1-U2_msg.aes")));
    EXPECT_EQ(pack({path("src/a.txt")}, {}, path("packages")), path("packages/U2/" + day + "_U1-U2_msg1.aes"));
    // Writing through the link would have created elsewhere/none.
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere/none")));
}

TEST_F(FileSafetyTest, AFileOverTheEntryLimitIsRefusedWithItsName)
{
    const QString huge = path("src/huge.bin");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is one byte over MaxDataLength, and the error must name both the file and the
    // limit.
    ASSERT_TRUE(file.resize(qint64(NamedValueContainer::MaxDataLength) + 1)); // sparse: no disk space used
    file.close();
    EXPECT_TRUE(pack({huge}, {}, path("packages")).isEmpty());
    EXPECT_TRUE(m_lastError.contains(huge)) << m_lastError.toStdString();
    EXPECT_TRUE(m_lastError.contains(QString::number(NamedValueContainer::MaxDataLength))) << m_lastError.toStdString();
}

// Tiny entries share one spool file: however many there are, reading them leaves a single temporary file, and
// entries the name list does not name never become files.
TEST_F(FileSafetyTest, CountlessTinyEntriesCostOneTemporaryFile)
{
    QByteArray plain = filesHead();
    // There are 20000 small entries plus one entry one byte over SpoolLimit, while the name list
    // names only two files.
    constexpr int Entries = 20000;
    for (int i = 0; i < Entries; ++i) {
        plain += streamEntry(QByteArray::number(i), "entry " + QByteArray::number(i));
    }
    plain += streamEntry(QByteArray::number(Entries), QByteArray(PackageReader::SpoolLimit + 1, 'L'));
    plain += streamEntry("files", Bom + "first.txt\r\nsecond.txt\r\n");
    const QString package = craft(plain);

    platform::OutputFolder folder(out());
    PackageReader reader(folder);
    PasswordCodec codec;
    codec.setPassword("pw");
    // Reading alone, without committing, keeps the entries in temporaries: all small entries share
    // the spool and the large one gets its own file, so there are exactly two.
    reader.readFile(package, codec, {});
    // The count covers the small entries and the large one, so 20001.
    EXPECT_EQ(reader.numberedCount(), Entries + 1);
    EXPECT_EQ(hiddenTemporaries(out()).size(), 2); // the spool and the one large entry
    // Entry 1 holds "entry 1"; commitNumbered takes any target name, here one from the list.
    ASSERT_TRUE(reader.commitNumbered(1, "second.txt", platform::CommitMode::NeverReplace));
    ASSERT_TRUE(reader.commitNumbered(Entries, "large.txt", platform::CommitMode::NeverReplace));
    // Entries + 5 has no entry; committing it still succeeds and yields an empty file.
    ASSERT_TRUE(reader.commitNumbered(Entries + 5, "absent.txt", platform::CommitMode::NeverReplace));
    EXPECT_EQ(readAll(out() + "/second.txt"), "entry 1");
    EXPECT_EQ(readAll(out() + "/large.txt").size(), PackageReader::SpoolLimit + 1);
    EXPECT_EQ(readAll(out() + "/absent.txt"), "");

    EngineRun engine;
    // In a full decrypt into docs, only first.txt and second.txt, from entries 0 and 1, become
    // .txt files; the numbered entries that the list does not name produce no files.
    ASSERT_TRUE(decrypt(engine, package, path("docs")).result.success);
    EXPECT_EQ(filesBelow(path("docs")).filter(".txt"), (QStringList {"first.txt", "second.txt"}));
}

} // namespace
