// The contact store's files: backups, restores, exports, imports and company lists, and what is left when a step
// fails.
#include "ContactFixture.h"

#include "ContactSchema.h"
#include "FileUtils.h"
#include "OutputFolder.h"

#include <QDateTime>

using namespace contact_test;

namespace {

// File steps that fail at one chosen step; everything else is done for real.
class FailingFiles final : public ContactFiles
{
public:
    // Names the single step to fail. None passes every step through to ContactFiles, so those
    // cases fail only for their own reasons.
    enum class Step {
        None,
        Copy,
        MoveAside, // the database to its side file
        RenameIntoPlace, // the finished copy to its target
        CorruptIntoPlace, // the copy reaches its place but does not open there
        Remove,
    };

    explicit FailingFiles(Step step)
        : m_step(step)
    {
    }

    // Short-circuits, so with Step::Copy the real copy never runs and nothing is written.
    bool copyFile(const QString& from, const QString& to) override
    {
        return m_step != Step::Copy && ContactFiles::copyFile(from, to);
    }
    bool renameFile(const QString& from, const QString& to) override
    {
        // A rename whose source has a temporary name is treated as moving a finished copy onto its
        // target.
        const bool intoPlace = quorvel::platform::isTemporaryName(QFileInfo(from).fileName());
        // Matches only a rename whose target is the source's side file, so other renames still go
        // through with MoveAside.
        if (m_step == Step::MoveAside && to == ContactExchange::sideFilePath(from))
            return false;
        if (m_step == Step::RenameIntoPlace && intoPlace)
            return false;
        const bool renamed = ContactFiles::renameFile(from, to);
        // The rename really happens. The target is then overwritten with 4096 'x' bytes and
        // success is still reported, so only a check the store makes after the rename can notice
        // the broken file.
        if (renamed && m_step == Step::CorruptIntoPlace && intoPlace)
            writeBytes(to, QByteArray(4096, 'x'));
        return renamed;
    }
    bool removeFile(const QString& path) override { return m_step != Step::Remove && ContactFiles::removeFile(path); }

private:
    Step m_step;
};

using Step = FailingFiles::Step;

// Stamped onto the database before a copy. A copy that kept the source's times would then fail
// isRecent.
const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6));

// Both the modification time and the last-read time must be under 120 seconds before now. secsTo
// is negative for a time after now, so that also passes.
bool isRecent(const QString& file)
{
    const QFileInfo info(file);
    const QDateTime now = QDateTime::currentDateTime();
    return info.lastModified().secsTo(now) < 120 && info.lastRead().secsTo(now) < 120;
}

// Only group and other read/write bits are checked; owner and execute bits are ignored.
bool isOwnerOnly(const QString& file)
{
    const QFileDevice::Permissions others
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    return !(QFileInfo(file).permissions() & others);
}

class ContactFilesTest : public ContactStoreTest
{
protected:
    // Each call replaces the store's file steps with a fresh FailingFiles. stopFailing hands
    // nullptr, and the tests that follow expect the real steps to work again.
    void failAt(Step step) { m_store->setFileSteps(std::make_shared<FailingFiles>(step)); }
    void stopFailing() { m_store->setFileSteps(nullptr); }

    // A contact file with these first names, under a password.
    QString contactFile(const QString& name, const QStringList& firstNames, const QString& password)
    {
        // A separate store with empty paths, so the new file never touches m_store's database.
        auto other = ContactStore::create(QString(), QString(), m_settings, m_lang);
        other->contacts().setContactsPassword(password);
        const QString file = path(name);
        EXPECT_TRUE(other->contacts().createDatabase(file));
        for (const QString& firstName : firstNames)
            EXPECT_TRUE(
                other->contacts().addContact({firstName, "L", "C", firstName.toLower(), "pw", ContactType::Person}));
        return file;
    }

    // The name depends only on today's date, so every backup made in one test lands on the same
    // file.
    QString backupFile() const { return backupDir() + "/" + ContactExchange::backupFileName(QDate::currentDate()); }
};

// ---------------------------------------------------------------------------------------------------------------
// Backups

TEST_F(ContactFilesTest, BackupFileIsNamedByItsDay)
{
    // The day goes into the name as zero-padded year, month and day between "DB_backup_" and
    // ".bak".
    EXPECT_EQ(ContactExchange::backupFileName(QDate(2024, 3, 7)), "DB_backup_2024-03-07.bak");
}

TEST_F(ContactFilesTest, BackupCopiesTheDatabaseWithFreshTimes)
{
    addPerson("Anna");
    m_store->contacts().localConnection().close();
    // The times are set after closing the connection, so the file is not rewritten and left with
    // fresh times.
    quorvel::platform::setFileTimes(contactsDb(), kLongAgo, kLongAgo, kLongAgo);

    ASSERT_TRUE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
    // The bytes equal the source, yet the times are fresh, so the backup does not carry over the
    // source's times.
    EXPECT_EQ(fileBytes(backupFile()), fileBytes(contactsDb()));
    EXPECT_TRUE(opensWith(backupFile(), kPassword));
    EXPECT_TRUE(isRecent(backupFile()));
    EXPECT_TRUE(isOwnerOnly(backupFile()));
    // The only file is the backup, so no temporary copy stays beside it.
    EXPECT_EQ(filesIn(backupDir()), QStringList({ContactExchange::backupFileName(QDate::currentDate())}));
}

TEST_F(ContactFilesTest, BackupCopiesTheCompanyListOnlyWhenThereIsOne)
{
    writeBytes(backupDir() + "/bak_company.cpwl", "older company backup");
    ASSERT_TRUE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
    // With no company list installed, an earlier company backup is left as it was rather than
    // removed.
    EXPECT_EQ(fileBytes(backupDir() + "/bak_company.cpwl"), "older company backup");

    installSampleCompanyList();
    ASSERT_TRUE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
    EXPECT_EQ(fileBytes(backupDir() + "/bak_company.cpwl"), fileBytes(companyDb()));
    EXPECT_TRUE(isRecent(backupDir() + "/bak_company.cpwl"));
}

TEST_F(ContactFilesTest, SecondBackupOfTheDayReplacesTheFirst)
{
    addPerson("Anna");
    ASSERT_TRUE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
    addPerson("Ben");
    ASSERT_TRUE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
    EXPECT_EQ(firstNamesIn(backupFile(), kPassword), QStringList({"Anna", "Ben"}));
    // The second backup carries both contacts, and a single file shows it replaced the first.
    EXPECT_EQ(filesIn(backupDir()).size(), 1);
}

TEST_F(ContactFilesTest, FailedBackupKeepsTheEarlierOne)
{
    addPerson("Anna");
    ASSERT_TRUE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
    const QByteArray earlier = fileBytes(backupFile());
    addPerson("Ben");
    // Each failing step must leave the earlier backup byte for byte, without a temporary file.
    for (const Step step : {Step::Copy, Step::RenameIntoPlace}) {
        failAt(step);
        EXPECT_FALSE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
        EXPECT_EQ(fileBytes(backupFile()), earlier);
        EXPECT_EQ(filesIn(backupDir()).size(), 1) << "no partial copy stays behind";
    }
    stopFailing();
    EXPECT_FALSE(m_store->exchange().backupDatabase(path("missing.db"), backupFile()));
    QDir(backupDir()).removeRecursively();
    // A regular file takes the backup folder's path, so the backup cannot be written inside it.
    writeBytes(backupDir(), "a file where the backup folder should be");
    EXPECT_FALSE(m_store->exchange().backupDatabase(contactsDb(), backupFile()));
}

// ---------------------------------------------------------------------------------------------------------------
// Restore

TEST_F(ContactFilesTest, RestoreUnderTheSamePasswordReplacesTheDatabase)
{
    const QString backup = contactFile("backup.bak", {"Restored"}, kPassword);
    addPerson("Current");
    ASSERT_TRUE(m_store->exchange().restoreDatabase(backup, kPassword, kPassword));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Restored"}));
    // The settings folder holds only contacts.db, with no side file or temporary copy left.
    EXPECT_EQ(filesIn(settingsFolder()), QStringList({"contacts.db"}));
    EXPECT_TRUE(isOwnerOnly(contactsDb()));
    // The working list is rebuilt from the restored database alongside the "quorvel 256" entry.
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"quorvel 256", "Restored L"}));
}

TEST_F(ContactFilesTest, RestoreUnderAnotherPasswordEndsEncryptedUnderTheCurrentOne)
{
    const QString backup = contactFile("backup.bak", {"Restored"}, "old backup password");
    ASSERT_TRUE(m_store->exchange().restoreDatabase(backup, "old backup password", kPassword));
    EXPECT_TRUE(opensWith(contactsDb(), kPassword));
    EXPECT_FALSE(opensWith(contactsDb(), "old backup password"));
    // Re-encryption happens on the copy, so the backup still opens under its own password.
    EXPECT_TRUE(opensWith(backup, "old backup password")) << "the source is not touched";
    EXPECT_EQ(m_store->contacts().contactsPassword(), kPassword);
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Restored"}));
    EXPECT_EQ(filesIn(settingsFolder()), QStringList({"contacts.db"}));
}

TEST_F(ContactFilesTest, FailedRestoreLeavesThePreviousDatabase)
{
    addPerson("Current");
    m_store->contacts().localConnection().close();
    const QByteArray before = fileBytes(contactsDb());
    const QString backup = contactFile("backup.bak", {"Restored"}, "backup password");
    QDir().mkpath(path("folder.bak"));

    struct Case
    {
        const char* name;
        QString source;
        QString sourcePassword;
        Step step;
    };
    // Step::None installs a FailingFiles that never fails, so the first four cases fail on their
    // inputs alone. The fourth passes kPassword as the source password for a backup made under
    // "backup password".
    const Case cases[] = {
        {"missing source", path("missing.bak"), "backup password", Step::None},
        {"a folder as source", path("folder.bak"), "backup password", Step::None},
        {"wrong source password", backup, "wrong", Step::None},
        {"source does not open under the current password", backup, kPassword, Step::None},
        {"copy fails", backup, "backup password", Step::Copy},
        {"moving the database aside fails", backup, "backup password", Step::MoveAside},
        {"renaming the copy into place fails", backup, "backup password", Step::RenameIntoPlace},
        {"the copy does not open in its place", backup, "backup password", Step::CorruptIntoPlace},
    };
    for (const Case& c : cases) {
        failAt(c.step);
        EXPECT_FALSE(m_store->exchange().restoreDatabase(c.source, c.sourcePassword, kPassword)) << c.name;
        // Every case must leave the database byte for byte, with no side file beside it and the
        // store's password unchanged.
        EXPECT_EQ(fileBytes(contactsDb()), before) << c.name;
        EXPECT_EQ(filesIn(settingsFolder()), QStringList({"contacts.db"})) << c.name;
        EXPECT_EQ(m_store->contacts().contactsPassword(), kPassword) << c.name;
    }
    stopFailing();
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Current"}));
    // An empty target password is refused, so the database is never re-encrypted without one.
    EXPECT_FALSE(m_store->exchange().restoreDatabase(backup, "backup password", ""))
        << "never re-encrypted to no password";
}

// A run that stopped between moving the database aside and renaming its copy into place left only the side file.
TEST_F(ContactFilesTest, SideFileOfAnInterruptedRunGoesBackIntoPlace)
{
    addPerson("Current");
    m_store->contacts().localConnection().close();
    // Recreates the state a run leaves when it stops after moving the database aside: only the
    // side file exists.
    ASSERT_TRUE(QFile::rename(contactsDb(), ContactExchange::sideFilePath(contactsDb())));
    EXPECT_FALSE(m_store->exchange().restoreDatabase(path("missing.bak"), kPassword, kPassword));
    const QString backup = contactFile("backup.bak", {"Restored"}, "backup password");
    EXPECT_FALSE(m_store->exchange().restoreDatabase(backup, "wrong", kPassword));
    // Both failed restores put the side file back as contacts.db, even with no copy made.
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Current"}));
    EXPECT_EQ(filesIn(settingsFolder()), QStringList({"contacts.db"}));

    // Beside an existing database the side file is a leftover and goes.
    writeBytes(ContactExchange::sideFilePath(contactsDb()), "leftover");
    // A successful restore removes the leftover side file along with its own temporaries.
    ASSERT_TRUE(m_store->exchange().restoreDatabase(backup, "backup password", kPassword));
    EXPECT_EQ(filesIn(settingsFolder()), QStringList({"contacts.db"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Exports

TEST_F(ContactFilesTest, WholeListExportOpensWithTheSharePasswordOnly)
{
    addPerson("Anna");
    addPerson("Ben");
    m_store->contacts().localConnection().close();
    // Set after closing the connection, so an export that kept the database's times would fail
    // isRecent.
    quorvel::platform::setFileTimes(contactsDb(), kLongAgo, kLongAgo, kLongAgo);
    const QString target = exportDir() + "/DB_anna.pwl";
    writeBytes(target, "an earlier export");

    ASSERT_TRUE(m_store->exchange().exportDatabase(target, "share pw"));
    EXPECT_TRUE(opensWith(target, "share pw"));
    EXPECT_FALSE(opensWith(target, kPassword));
    EXPECT_EQ(firstNamesIn(target, "share pw"), QStringList({"Anna", "Ben"}));
    // The export is re-encrypted under the share password, yet the database still opens under
    // kPassword.
    EXPECT_TRUE(opensWith(contactsDb(), kPassword));
    EXPECT_TRUE(isRecent(target));
    EXPECT_TRUE(isOwnerOnly(target));
    EXPECT_EQ(filesIn(exportDir()), QStringList({"DB_anna.pwl"}));
}

TEST_F(ContactFilesTest, FailedWholeListExportKeepsAnEarlierFile)
{
    addPerson("Anna");
    const QString target = exportDir() + "/DB_anna.pwl";
    writeBytes(target, "an earlier export");

    // An empty share password is refused before any file step.
    EXPECT_FALSE(m_store->exchange().exportDatabase(target, "")) << "never without a password";
    failAt(Step::Copy);
    EXPECT_FALSE(m_store->exchange().exportDatabase(target, "share pw"));
    failAt(Step::RenameIntoPlace);
    // A failure after the copy is reported with the kind FileStep rather than a bare false.
    EXPECT_EQ(m_store->exchange().exportDatabase(target, "share pw").kind, ContactOutcome::Kind::FileStep)
        << "a failure after the copy names the step";
    // Neither failed step nor the refused password touched the earlier export, and no temporary
    // file remains.
    EXPECT_EQ(fileBytes(target), "an earlier export");
    EXPECT_EQ(filesIn(exportDir()), QStringList({"DB_anna.pwl"}));
    stopFailing();
    EXPECT_FALSE(m_store->exchange().exportDatabase(path("no-such-folder/x.pwl"), "share pw"));
}

TEST_F(ContactFilesTest, SingleRecordExportHoldsOneContact)
{
    const QString target = exportDir() + "/Contact_anna_nsu.pwl";
    writeBytes(target, "an earlier export");
    ASSERT_TRUE(m_store->exchange().exportContact(target, "share pw",
                                                  {"Anna", "Alt", "ACME", "anna", "contact pw", ContactType::Person}));
    EXPECT_FALSE(opensWith(target, kPassword));
    EXPECT_TRUE(isOwnerOnly(target));

    // Opens the file directly rather than through the store, to see its raw rows and schema.
    DbConnection file(ContactSchema::kFileSettings);
    file.setDatabase(target);
    file.setPassword("share pw");
    DbQuery rows(file, "select * from pw");
    rows.open();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(QStringList({rows.fieldText("firstname"), rows.fieldText("lastname"), rows.fieldText("company"),
                           rows.fieldText("uid"), rows.fieldText("pw")}),
              QStringList({"Anna", "Alt", "ACME", "anna", "contact pw"}));
    EXPECT_EQ(rows.fieldInteger("t"), ContactType::Person);
    DbQuery schema(file, "select sql from sqlite_master where name = 'pw'");
    schema.open();
    // The stored CREATE statement lacks the trailing semicolon that kContactsTable carries, so one
    // is appended before comparing.
    EXPECT_EQ(schema.fieldText("sql") + ";", ContactSchema::kContactsTable);

    // An empty password gives PasswordRequired, and a missing folder gives FileStep with the path
    // and a reason. Neither adds a file to the export folder.
    EXPECT_EQ(m_store->exchange().exportContact(target, "", {"A", "B", "C", "d", "p", 0}).kind,
              ContactOutcome::Kind::PasswordRequired);
    const ContactOutcome noFolder
        = m_store->exchange().exportContact(path("no-such-folder/x.pwl"), "s", {"A", "B", "C", "d", "p", 0});
    EXPECT_EQ(noFolder.kind, ContactOutcome::Kind::FileStep);
    EXPECT_EQ(noFolder.path, path("no-such-folder/x.pwl"));
    EXPECT_FALSE(noFolder.reason.isEmpty());
    EXPECT_EQ(filesIn(exportDir()), QStringList({"Contact_anna_nsu.pwl"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Imports and listing a file

TEST_F(ContactFilesTest, ImportingTwiceDoublesTheContacts)
{
    addPerson("Own");
    const QString file = contactFile("friends.pwl", {"Zed", "Amy"}, "share pw");
    ASSERT_TRUE(m_store->exchange().importContacts(file, "share pw"));
    ASSERT_TRUE(m_store->exchange().importContacts(file, "share pw"));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Own", "Amy", "Zed", "Amy", "Zed"}));
    // Importing does not skip contacts already present. Amy and Zed each appear twice, which gives
    // 2 duplicates.
    EXPECT_EQ(m_store->contacts().countDuplicates(), 2);
}

TEST_F(ContactFilesTest, ImportThatCannotReadTheFileChangesNothing)
{
    addPerson("Own");
    const QString file = contactFile("friends.pwl", {"Zed"}, "share pw");
    EXPECT_EQ(m_store->exchange().importContacts(file, "wrong").kind, ContactOutcome::Kind::DoesNotOpen);
    const ContactOutcome missing = m_store->exchange().importContacts(path("missing.pwl"), "share pw");
    EXPECT_EQ(missing.kind, ContactOutcome::Kind::FileMissing);
    EXPECT_EQ(missing.path, path("missing.pwl"));
    // The failed import does not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(path("missing.pwl")));
    m_store->contacts().localConnection().close();
    m_store->contacts().setContactsPassword(QString());
    // With the connection closed and the password cleared, the import is refused as NotLoggedIn
    // before the file is read.
    EXPECT_EQ(m_store->exchange().importContacts(file, "share pw").kind, ContactOutcome::Kind::NotLoggedIn);
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Own"}));
}

TEST_F(ContactFilesTest, WholeListExportImportsIntoAnotherDatabase)
{
    addPerson("Anna");
    ASSERT_TRUE(m_store->exchange().exportDatabase(exportDir() + "/all.pwl", "share pw"));
    // Creating the database again at the same path leaves it without Anna, so the one Anna
    // afterwards is the imported one.
    ASSERT_TRUE(m_store->contacts().createDatabase(contactsDb()));
    ASSERT_TRUE(m_store->exchange().importContacts(exportDir() + "/all.pwl", "share pw"));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Anna"}));
}

TEST_F(ContactFilesTest, FileIsListedWithoutPasswords)
{
    const QString file = path("mixed.pwl");
    ASSERT_TRUE(
        m_store->exchange().exportContact(file, "share pw", {"Bob", "Bauer", "B Co", "bob", "x", ContactType::Person}));
    {
        // Scoped so the connection is closed before fillListFromFile opens the same file. The
        // second inserted row has no last name or uid and uses type 2.
        DbConnection connection(ContactSchema::kFileSettings);
        connection.setDatabase(file);
        connection.setPassword("share pw");
        connection.execute("insert into pw (firstname, company, pw, uid, t) values ('anna team', 'T', 'y', 'at', 1);"
                           "insert into pw (firstname, pw, t) values ('Corp', 'z', 2)");
    }
    // The item added beforehand is gone afterwards, since only the three file rows are listed.
    m_list.appendItem(ContactListItem());
    ASSERT_TRUE(m_store->exchange().fillListFromFile(file, "share pw", m_list));
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"anna team", "Bob Bauer", ""}));
    // Passwords are not copied into the list, whatever the file holds.
    EXPECT_EQ(column(m_list, ItemObject::Password), QStringList({"", "", ""}));
    // The Image column shows "1" for the type-1 row, "0" for the person and "-1" for the type-2
    // row.
    EXPECT_EQ(column(m_list, ItemObject::Image), QStringList({"1", "0", "-1"}));
    EXPECT_EQ(m_store->exchange().fillListFromFile(file, "wrong", m_list).kind, ContactOutcome::Kind::DoesNotOpen);
    EXPECT_EQ(m_store->exchange().fillListFromFile(path("missing.pwl"), "share pw", m_list).kind,
              ContactOutcome::Kind::FileMissing);
}

// ---------------------------------------------------------------------------------------------------------------
// Company lists

TEST_F(ContactFilesTest, InstalledCompanyListKeepsItsPassword)
{
    const QString list = writeCompanyList(sampleCompanyList());
    ASSERT_TRUE(m_store->exchange().installCompanyList(list, companyPassword(), companyDb()));
    // The file is installed byte for byte, so it keeps its own company password instead of being
    // re-encrypted.
    EXPECT_EQ(fileBytes(companyDb()), fileBytes(list));
    EXPECT_TRUE(opensWith(companyDb(), companyPassword()));
    EXPECT_TRUE(isOwnerOnly(companyDb()));
    EXPECT_EQ(filesIn(settingsFolder()), QStringList({"company.db", "contacts.db"}));
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"Board", "quorvel 256", "Sales"}));

    // A newer list replaces it, also when the installed one is read-only.
    CompanyListContent newer = sampleCompanyList();
    newer.entries[0].firstName = "Marketing";
    // With only the owner-read permission, the installed list still has to be replaceable.
    QFile::setPermissions(companyDb(), QFileDevice::ReadOwner);
    ASSERT_TRUE(
        m_store->exchange().installCompanyList(writeCompanyList(newer, "newer.cpwl"), companyPassword(), companyDb()));
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"Board", "Marketing", "quorvel 256"}));
}

TEST_F(ContactFilesTest, FailedInstallKeepsThePreviousCompanyList)
{
    installSampleCompanyList();
    const QByteArray before = fileBytes(companyDb());
    CompanyListContent newer = sampleCompanyList();
    newer.entries[0].firstName = "Marketing";
    const QString list = writeCompanyList(newer, "newer.cpwl");

    struct Case
    {
        const char* name;
        QString list;
        QString password;
        Step step;
    };
    // Each case must leave the installed list byte for byte, with no side file or temporary copy
    // in the settings folder.
    const Case cases[] = {
        {"missing list", path("missing.cpwl"), companyPassword(), Step::None},
        {"wrong password", list, "wrong", Step::None},
        {"copy fails", list, companyPassword(), Step::Copy},
        {"moving the installed list aside fails", list, companyPassword(), Step::MoveAside},
        {"renaming the copy into place fails", list, companyPassword(), Step::RenameIntoPlace},
        {"the copy does not open in its place", list, companyPassword(), Step::CorruptIntoPlace},
    };
    for (const Case& c : cases) {
        failAt(c.step);
        EXPECT_FALSE(m_store->exchange().installCompanyList(c.list, c.password, companyDb())) << c.name;
        EXPECT_EQ(fileBytes(companyDb()), before) << c.name;
        EXPECT_EQ(filesIn(settingsFolder()), QStringList({"company.db", "contacts.db"})) << c.name;
    }
    stopFailing();
    // After all the failures, the working list still shows the old entries without "Marketing".
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"Board", "quorvel 256", "Sales"}));
}

TEST_F(ContactFilesTest, FailedFirstInstallLeavesNoCompanyList)
{
    failAt(Step::CorruptIntoPlace);
    EXPECT_FALSE(
        m_store->exchange().installCompanyList(writeCompanyList(sampleCompanyList()), companyPassword(), companyDb()));
    // When the first install fails after the rename, the broken copy is removed rather than left
    // as company.db.
    EXPECT_EQ(filesIn(settingsFolder()), QStringList({"contacts.db"}));
}

TEST_F(ContactFilesTest, DeletingTheCompanyListRebuildsTheWorkingList)
{
    installSampleCompanyList();
    refreshedList();
    // Read-only for the owner, yet deletion still succeeds and the list is rebuilt without the
    // company entries.
    QFile::setPermissions(companyDb(), QFileDevice::ReadOwner);
    EXPECT_TRUE(m_store->exchange().deleteCompanyDatabase(companyDb()));
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
    ASSERT_TRUE(m_store->contacts().fillContactList(m_list));
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"quorvel 256"}));

    // Deleting when no list exists still reports success.
    EXPECT_TRUE(m_store->exchange().deleteCompanyDatabase(companyDb())) << "no list, nothing to say";
}

TEST_F(ContactFilesTest, CompanyListThatCannotBeDeletedIsReported)
{
    installSampleCompanyList();
    failAt(Step::Remove);
    const ContactOutcome deleted = m_store->exchange().deleteCompanyDatabase(companyDb());
    EXPECT_TRUE(QFileInfo::exists(companyDb()));
    // A failed remove leaves the file and reports FileStep with the file's path.
    EXPECT_EQ(deleted.kind, ContactOutcome::Kind::FileStep);
    EXPECT_EQ(deleted.path, companyDb());
}

} // namespace
