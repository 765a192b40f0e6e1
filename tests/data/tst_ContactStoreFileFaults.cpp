// Every data-changing operation on the store's files and the settings, failed by the file system itself: a full
// disk, a read-only folder, a missing source. Whatever fails, the files that were there stay byte for byte, and
// nothing partial is left beside them.
#include "ContactFixture.h"

#include "OutputFolder.h"
#include "SmallDisk.h"

#include <QDirIterator>

#include <functional>
#include <map>

using namespace contact_test;

namespace {

// The three ways the file system is made to fail. MissingSource changes nothing on disk. It
// reaches an operation only through the flag passed to Operation::run, and only operations whose
// hasSource is true are given it.
enum class Fault {
    FullDisk,
    ReadOnlyFolder,
    MissingSource,
};

// Label for SCOPED_TRACE, so a failed expectation names the fault beside the operation. The
// trailing return is reached only for a value outside the three enumerators.
const char* faultName(Fault fault)
{
    switch (fault) {
    case Fault::FullDisk:
        return "full disk";
    case Fault::ReadOnlyFolder:
        return "read-only folder";
    case Fault::MissingSource:
        return "missing source";
    }
    return "";
}

// Every file below the folder (the filler aside) with its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by full path, so the before and after snapshots can be compared file by file with
    // count and at.
    std::map<QString, QByteArray> files;
    // Hidden and System are included so dot-files and special files are counted too.
    // Subdirectories reaches the backup folder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Skipping the filler keeps the snapshot to the store's and the settings' files, which is
        // why the name check in the test expects exactly five.
        if (QFileInfo(file).fileName() == ".filler")
            continue;
        QFile content(file);
        // An unreadable file is still recorded, under a marker, so it counts as present in the
        // existence checks rather than looking deleted.
        files[file] = content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

class FileFaultTest : public ContactStoreTest
{
protected:
    // Members are built in declaration order, so m_disk exists before its path is used. Only the
    // config folder is placed on the 2 * 1024 * 1024 = 2097152-byte disk, so the settings file
    // lands there while documents and program stay in m_dir.
    FileFaultTest()
        : m_disk(2 * 1024 * 1024)
        , m_diskFolders(m_dir.path() + "/home/Documents", m_disk.path() + "/config", m_dir.path() + "/program")
        , m_diskSettings(m_lang, m_diskFolders)
    {
    }

    // The name may hold subfolders, as in "backup/DB_backup.bak".
    QString onDisk(const QString& name) const { return m_disk.path() + "/" + name; }

    // The store and the settings keep everything on the small disk; an earlier run of every operation has left
    // its file there.
    void prepare()
    {
        m_store->contacts().setContactsDatabase(onDisk("contacts.db"));
        m_store->contacts().setCompanyDatabase(onDisk("company.db"));
        ASSERT_TRUE(m_store->contacts().createDatabase(onDisk("contacts.db")));
        addPerson("Anna");
        // The backup folder must exist before a backup can be copied into it.
        QDir().mkpath(onDisk("backup"));
        ASSERT_TRUE(m_store->exchange().backupDatabase(onDisk("contacts.db"), onDisk("backup/DB_backup.bak")));
        ASSERT_TRUE(m_store->exchange().exportDatabase(onDisk("export.pwl"), "share"));
        // Leaves company.db installed on the small disk, so the later install replaces an existing
        // list.
        ASSERT_TRUE(m_store->exchange().installCompanyList(writeCompanyList(sampleCompanyList()), companyPassword(),
                                                           onDisk("company.db")));
        m_diskSettings.user().setFirstName("Anna");
        // Saved while the first name is short. localsettings.ini therefore holds the small
        // version, which the faulted save must not disturb.
        m_diskSettings.saveSettings();
        // Enough new content that every copy has to grow beyond what is there.
        for (int i = 0; i < 200; ++i)
            addPerson("Person" + QString::number(i), QString(200, 'x'));
        m_store->contacts().localConnection().close();
        // A 5000-character first name makes the next save larger than the saved file. It is not
        // saved here, so only the faulted save tries to write it.
        m_diskSettings.user().setFirstName(QString(5000, 'n'));
        m_restoreSource = contactFile("restore.bak");
        CompanyListContent bigger = sampleCompanyList();
        // 500 members with 100-character names make the new list larger than the installed one, so
        // installing it has to grow company.db.
        for (int i = 0; i < 500; ++i)
            bigger.members.append({"M" + QString::number(i), QString(100, 'm'), "", "", "", "", "", 10});
        m_listSource = writeCompanyList(bigger, "bigger.cpwl");
    }

    QString contactFile(const QString& name)
    {
        // A second store with empty paths, so building the file never touches m_store's database.
        // EXPECT_TRUE is used below because gtest's ASSERT_* can only return from void functions.
        auto other = ContactStore::create(QString(), QString(), m_settings, m_lang);
        other->contacts().setContactsPassword(kPassword);
        const QString file = path(name);
        EXPECT_TRUE(other->contacts().createDatabase(file));
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE(other->contacts().addContact({"R" + QString::number(i), QString(200, 'r'), "C",
                                                      "r" + QString::number(i), "pw", ContactType::Person}));
        return file;
    }

    // Returns false when the fault cannot be produced; the test then skips that case.
    // MissingSource needs no change to the disk.
    bool apply(Fault fault)
    {
        if (fault == Fault::FullDisk)
            m_disk.fill();
        if (fault == Fault::ReadOnlyFolder) {
            if (::geteuid() == 0 && !m_disk.isTmpfs())
                return false; // root passes permission checks; only a read-only mount stops it
            m_disk.setReadOnly(true);
        }
        return true;
    }

    // Runs before the after-snapshot and before the next case, so every case starts on a drained,
    // writable disk. It is not reached when apply returned false, and in that case apply changed
    // nothing.
    void undo(Fault fault)
    {
        if (fault == Fault::FullDisk)
            m_disk.drain();
        if (fault == Fault::ReadOnlyFolder)
            m_disk.setReadOnly(false);
    }

    quorvel::test::FullDisk m_disk;
    quorvel::test::FakeKnownFolders m_diskFolders;
    QuorvelSettings m_diskSettings;
    QString m_restoreSource;
    QString m_listSource;
};

TEST_F(FileFaultTest, FailedOperationsLeaveThePreviousFilesByteIdenticalAndNothingPartial)
{
    prepare();
    // ASSERT_TRUE inside prepare only returns from prepare, so the test checks for a fatal failure
    // here and stops.
    if (HasFatalFailure())
        return;
    // Never created, so any operation handed it has no source to read.
    const QString missing = path("missing-source");
    struct Operation
    {
        const char* name;
        std::function<bool(bool missingSource)> run;
        // Defaults to true. Operations that set it to false are skipped for MissingSource.
        bool hasSource = true;
    };
    const std::vector<Operation> operations = {
        {"backup",
         [&](bool noSource) {
             return m_store->exchange()
                 .backupDatabase(noSource ? missing : onDisk("contacts.db"), onDisk("backup/DB_backup.bak"))
                 .ok();
         }},
        {"restore",
         [&](bool noSource) {
             return m_store->exchange()
                 .restoreDatabase(noSource ? missing : m_restoreSource, kPassword, kPassword)
                 .ok();
         }},
        {"company-list install",
         [&](bool noSource) {
             return m_store->exchange()
                 .installCompanyList(noSource ? missing : m_listSource, companyPassword(), onDisk("company.db"))
                 .ok();
         }},
        // The export reads the open database; the settings have no source file.
        {"export", [&](bool) { return m_store->exchange().exportDatabase(onDisk("export.pwl"), "share").ok(); }, false},
        {"settings save",
         [&](bool) {
             // A failed save is reported by throwing SettingsError, so the exception is turned
             // into the same false the other operations return.
             try {
                 m_diskSettings.saveSettings();
                 return true;
             } catch (const SettingsError&) {
                 return false;
             }
         },
         false},
    };
    const auto before = snapshot(m_disk.path());
    QStringList names;
    for (const auto& [file, bytes] : before)
        names << QFileInfo(file).fileName();
    names.sort();
    // Confirms prepare left exactly one file per operation and nothing else to mask a leftover.
    EXPECT_EQ(names, QStringList({"DB_backup.bak", "company.db", "contacts.db", "export.pwl", "localsettings.ini"}));
    for (const Operation& operation : operations) {
        for (const Fault fault : {Fault::FullDisk, Fault::ReadOnlyFolder, Fault::MissingSource}) {
            SCOPED_TRACE(std::string(operation.name) + ", " + faultName(fault));
            if ((fault == Fault::MissingSource && !operation.hasSource) || !apply(fault))
                continue;
            // run gets true only for MissingSource, which makes it use the never-created path.
            EXPECT_FALSE(operation.run(fault == Fault::MissingSource));
            undo(fault);
            const auto after = snapshot(m_disk.path());
            for (const auto& [file, bytes] : before) {
                // An ASSERT here keeps after.at from throwing std::out_of_range on a missing file.
                ASSERT_TRUE(after.count(file)) << file.toStdString() << " is gone";
                EXPECT_TRUE(after.at(file) == bytes) << file.toStdString() << " changed";
            }
            // Any path absent from the before-snapshot is a partial or temporary file the failed
            // operation left.
            for (const auto& [file, bytes] : after)
                EXPECT_TRUE(before.count(file)) << file.toStdString() << " was left behind";
        }
    }
    // With the room back every operation succeeds again, so the faults above were what stopped them.
    for (const Operation& operation : operations)
        EXPECT_TRUE(operation.run(false)) << operation.name;
}

} // namespace
