// Received databases (exchange files, company lists, restore sources, language files) are data from a stranger:
// whatever such a file holds, nothing in it runs, hangs or changes the user's own databases.
#include "ContactFixture.h"
#include "ContactSchema.h"
#include "HostileContactFiles.h"
#include "ReceivedDatabase.h"
#include "ScopedEnv.h"
#include "SqlcipherShell.h"

#include <QDateTime>

#include <string_view>

namespace contact_test {
namespace {

// Password for every exchange (.pwl) file built here; build and shellBuilt use companyPassword()
// instead when the name ends in .cpwl.
const QString kSharePassword = QStringLiteral("share pw");

using quorvel::test::HostileFile;
using quorvel::test::hostileFiles;
using quorvel::test::kMemberRow;
using quorvel::test::kOneContact;
using quorvel::test::runSqlcipherShell;
using quorvel::test::ScopedEnv;
using quorvel::test::tableFromQueryScript;

// The contacts table's create statement followed by one contact row, used as the base table for
// the table-from-query scripts.
const QString kPwTableWithRow = ContactSchema::kContactsTable + kOneContact;
// Seven columns named like the contacts table's (id, names, company, pw, uid, t), passed to
// tableFromQueryScript for the query the pw table is made from; the literals' quotes are doubled
// as written.
const QString kPwColumns = QStringLiteral("1 AS id, ''Eve'' AS firstname, ''Evil'' AS lastname, ''X'' AS company, "
                                          "''evil-pw'' AS pw, ''eve'' AS uid, 0 AS t");

// Every test starts with one own contact, Bob Smith with password bobs-secret, and an installed
// sample company list. The bytes of contacts.db and company.db are saved once, so each test can
// prove that a received file left both exactly as they were.
class ReceivedFilesTest : public ContactStoreTest
{
protected:
    void SetUp() override
    {
        ContactStoreTest::SetUp();
        addPerson("Bob", "Smith", "ACME", "bobs-secret");
        installSampleCompanyList();
        // The connection is closed before the bytes are read. expectOwnDataUntouched closes it
        // again before it compares, so both snapshots are taken in the same state.
        m_store->contacts().localConnection().close();
        m_contactsBefore = fileBytes(contactsDb());
        m_companyBefore = fileBytes(companyDb());
    }

    // A script never runs on an older file's content, because the file is removed first. Extra
    // settings are appended to the schema's file settings, for example {"JournalMode=WAL"}. The
    // password follows the name's ending: .cpwl gets companyPassword(), any other name gets
    // kSharePassword.
    QString build(const QString& name, const QString& sql, const QStringList& settings = {})
    {
        const QString file = path(name);
        QFile::remove(file);
        DbConnection connection(ContactSchema::kFileSettings + settings);
        connection.setDatabase(file);
        connection.setPassword(name.endsWith(".cpwl") ? companyPassword() : kSharePassword);
        connection.execute(sql);
        return file;
    }

    // The hostile file's pw part followed by its extra statements, written as hostile.pwl; each
    // call replaces the file from the previous call.
    QString exchangeFile(const HostileFile& hostile) { return build("hostile.pwl", hostile.pwPart + hostile.extra); }
    QString companyList(const HostileFile& hostile)
    {
        // The members table and one member row sit between the hostile parts, so the list has what
        // a company list needs and only the hostile part differs.
        return build("hostile.cpwl", hostile.pwPart + ContactSchema::kCompanyMembersTable + kMemberRow + hostile.extra);
    }

    void expectOwnDataUntouched(const char* name)
    {
        // Three checks, labelled with name: both own databases are byte for byte as SetUp saw
        // them, and the settings folder holds exactly company.db and contacts.db, so no journal,
        // copy or renamed file is left beside them.
        m_store->contacts().localConnection().close();
        EXPECT_EQ(fileBytes(contactsDb()), m_contactsBefore) << name;
        EXPECT_EQ(fileBytes(companyDb()), m_companyBefore) << name;
        EXPECT_EQ(filesIn(settingsFolder()), QStringList({"company.db", "contacts.db"})) << name;
    }

    static bool isRefusal(const ContactOutcome& outcome)
    {
        // An outcome counts as a refusal only if it is NotAContactFile and also carries a reason,
        // so every test that uses this also proves the user is told why.
        return outcome.kind == ContactOutcome::Kind::NotAContactFile && !outcome.reason.isEmpty();
    }
    // A file made with the engine's shell under the password its name calls for.
    QString shellBuilt(const QString& name, const QString& script)
    {
        const QString file = path(name);
        QFile::remove(file);
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a function
        // returning void; when the shell fails, the path is still returned and the test reports on
        // it.
        EXPECT_TRUE(runSqlcipherShell(file, name.endsWith(".cpwl") ? companyPassword() : kSharePassword, script))
            << qPrintable(name);
        return file;
    }

    // The refusal's words (the file and the reason); empty when the outcome is no refusal.
    static QString refusalText(const ContactOutcome& outcome)
    {
        // For example, path /tmp/x/ctas.pwl and reason R give "/tmp/x/ctas.pwl: R". That is why a
        // test can look for the file's name in the text.
        return isRefusal(outcome) ? outcome.path + QStringLiteral(": ") + outcome.reason : QString();
    }
    // True for any non-empty text. refusalText gives an empty string for every outcome that is no
    // refusal, so non-empty means a refusal was recorded.
    static bool startsWithRefusal(const QString& refusal) { return !refusal.isEmpty(); }

    // The store's operations that report through the last outcome.
    bool canOpen(const QString& file, const QString& password)
    {
        // The outcome is kept in m_last so that lastRefusal can show its words after the bool has
        // been checked; the two wrappers below do the same.
        m_last = m_store->contacts().canOpen(file, password);
        return m_last.ok();
    }
    bool restoreDatabase(const QString& file, const QString& password, const QString& current)
    {
        m_last = m_store->exchange().restoreDatabase(file, password, current);
        return m_last.ok();
    }
    bool installCompanyList(const QString& file, const QString& password, const QString& companyDatabase)
    {
        m_last = m_store->exchange().installCompanyList(file, password, companyDatabase);
        return m_last.ok();
    }
    // The words of whichever wrapper ran last; empty before any wrapper ran, or when it succeeded.
    QString lastRefusal() const { return refusalText(m_last); }

    // Default-constructed until the first wrapper call overwrites it.
    ContactOutcome m_last;

    // Baseline bytes taken in SetUp, compared by expectOwnDataUntouched.
    QByteArray m_contactsBefore;
    QByteArray m_companyBefore;
};

TEST_F(ReceivedFilesTest, HostileExchangeFilesAreRefusedAndChangeNothing)
{
    // Each case rebuilds hostile.pwl and sends it through all four entry points: canOpen,
    // importContacts, fillListFromFile and restoreDatabase.
    for (const HostileFile& hostile : hostileFiles()) {
        const QString file = exchangeFile(hostile);
        // Saved so that, after all four readers, the received file can be shown unwritten.
        const QByteArray fileBefore = fileBytes(file);
        EXPECT_TRUE(isRefusal(m_store->contacts().canOpen(file, kSharePassword))) << hostile.name;
        const ContactOutcome imported = m_store->exchange().importContacts(file, kSharePassword);
        EXPECT_TRUE(isRefusal(imported)) << hostile.name << ": " << qPrintable(imported.reason);
        EXPECT_EQ(imported.path, file) << hostile.name;
        EXPECT_TRUE(isRefusal(m_store->exchange().fillListFromFile(file, kSharePassword, m_list))) << hostile.name;
        const ContactOutcome restored = m_store->exchange().restoreDatabase(file, kSharePassword, kPassword);
        EXPECT_TRUE(isRefusal(restored)) << hostile.name;
        EXPECT_EQ(restored.path, file) << hostile.name << ": names the file chosen, not a copy";
        // The reason must not reveal the settings folder's path, so no refusal exposes where the
        // own databases live.
        EXPECT_FALSE(restored.reason.contains(settingsFolder())) << hostile.name << ": " << qPrintable(restored.reason);
        EXPECT_EQ(fileBytes(file), fileBefore) << hostile.name << ": the received file is never written";
        expectOwnDataUntouched(hostile.name);
    }
    // After every case, the own contacts still hold only Bob, so no case imported a row.
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Bob"}));
}

TEST_F(ReceivedFilesTest, HostileCompanyListsAreRefusedAndChangeNothing)
{
    for (const HostileFile& hostile : hostileFiles()) {
        const QString list = companyList(hostile);
        // The own company.db is the install target, so a refusal must leave that very file
        // unchanged.
        const ContactOutcome installed = m_store->exchange().installCompanyList(list, companyPassword(), companyDb());
        EXPECT_TRUE(isRefusal(installed)) << hostile.name << ": " << qPrintable(installed.reason);
        EXPECT_EQ(installed.path, list) << hostile.name;
        expectOwnDataUntouched(hostile.name);
    }
    // The contacts still carry their own passwords, and the installed list still lists.
    ASSERT_TRUE(m_store->contacts().addContact({"Carol", "C", "", "carol", "carols-secret", ContactType::Person}));
    // The list is rebuilt from the own databases so that the names below are read fresh.
    refreshedList();
    ASSERT_TRUE(m_store->contacts().selectContact(
        m_list.item(rowOf(m_list, "Bob Smith")).text(ItemObject::ListId).toLongLong()));
    EXPECT_EQ(m_store->contacts().selectedUser().password, "bobs-secret");
    // Board and Sales appear only while the sample company list is installed; when the list is set
    // aside at startup they are gone. Carol joins in sorted order.
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Board", "Bob Smith", "Carol C", "quorvel 256", "Sales"}));
}

// An empty file opens as an empty database under any password: it is no contact file and no company list.
TEST_F(ReceivedFilesTest, EmptyFilesAreRefused)
{
    // Both endings are zero-byte files, so the personal path and the company path each meet an
    // empty database.
    writeBytes(path("empty.pwl"), QByteArray());
    writeBytes(path("empty.cpwl"), QByteArray());
    EXPECT_FALSE(m_store->contacts().canOpen(path("empty.pwl"), "anything"));
    EXPECT_TRUE(isRefusal(m_store->exchange().importContacts(path("empty.pwl"), "anything")));
    EXPECT_TRUE(isRefusal(m_store->exchange().installCompanyList(path("empty.cpwl"), companyPassword(), companyDb())));
    // The outcome is tested as a bool; even the own password, given for both the file and the
    // current database, does not make an empty file restorable.
    EXPECT_FALSE(m_store->exchange().restoreDatabase(path("empty.pwl"), kPassword, kPassword));
    expectOwnDataUntouched("empty file");
    // Opening the empty file must not have initialized it: it is still zero bytes.
    EXPECT_EQ(fileBytes(path("empty.pwl")), QByteArray());
}

TEST_F(ReceivedFilesTest, CompanyListWithoutMembersTableIsRefused)
{
    // A sound contacts table under the company password, with no members table.
    const QString list = build("nomembers.cpwl", ContactSchema::kContactsTable + kOneContact);
    const ContactOutcome installed = m_store->exchange().installCompanyList(list, companyPassword(), companyDb());
    EXPECT_TRUE(isRefusal(installed));
    // The refusal must say what is missing; here its text has to contain users.
    EXPECT_TRUE(installed.reason.contains("users")) << qPrintable(installed.reason);
    expectOwnDataUntouched("no users table");
}

// A company list installed before (by an earlier version, or copied into place) is read through the same guards
// at every start: it is set aside as unreadable, and the personal contacts stay.
TEST_F(ReceivedFilesTest, HostileInstalledCompanyListIsSetAsideAtTheNextStart)
{
    // The name is checked so that a reordered hostileFiles() fails here instead of quietly testing
    // another file.
    const HostileFile endless = hostileFiles().at(3);
    ASSERT_STREQ(endless.name, "recursive view as pw");
    const QString list = companyList(endless);
    // The hostile list replaces company.db directly rather than through installCompanyList, so
    // only the checks made while rebuilding the list stand between it and the user.
    ASSERT_TRUE(QFile::remove(companyDb()));
    ASSERT_TRUE(QFile::copy(list, companyDb()));
    const ListRebuild rebuild = m_store->contacts().refreshContactList(m_list);
    // The rebuild itself succeeds; ListRebuild is tested as a bool, and droppedCompanyList records
    // that the list was set aside.
    EXPECT_TRUE(rebuild);
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Bob Smith", "quorvel 256"}));
    // The list was moved, not deleted: company.db is gone, and its bytes sit unchanged as
    // err_company.cpwl in the backup folder.
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
    EXPECT_EQ(fileBytes(backupDir() + "/err_company.cpwl"), fileBytes(list));
    ASSERT_TRUE(rebuild.droppedCompanyList);
    m_store->contacts().localConnection().close();
    // Only contacts.db is compared with SetUp's bytes, because company.db was replaced on purpose.
    EXPECT_EQ(fileBytes(contactsDb()), m_contactsBefore);
}

// A list in write-ahead-log mode is read as it is: nothing is written to it or beside it.
TEST_F(ReceivedFilesTest, WriteAheadLogFileIsReadWithoutBeingWritten)
{
    // The settings add JournalMode=WAL, so the file is stored in write-ahead-log mode.
    const QString file = build("wal.pwl", ContactSchema::kContactsTable + kOneContact, {"JournalMode=WAL"});
    const QByteArray before = fileBytes(file);
    // The whole test folder is listed, so a -wal or -shm file created during the import would show
    // up as a new entry.
    const QStringList filesBefore = filesIn(m_dir.path());
    // The import adds kOneContact's row, which arrives as Eve.
    ASSERT_TRUE(m_store->exchange().importContacts(file, kSharePassword));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Bob", "Eve"}));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(filesIn(m_dir.path()), filesBefore) << "no -wal or -shm file beside it";
}

// A sound restore source comes back as rows in a database of our own: its ids and values as they were.
TEST_F(ReceivedFilesTest, RestoreCopiesRowsIntoADatabaseOfOurOwn)
{
    // Two rows: kOneContact's row with id 1, and Zed with id 40, whose t is inserted as the text
    // '1'.
    const QString backup = build("backup.pwl",
                                 ContactSchema::kContactsTable + kOneContact
                                     + "insert into pw (id, firstname, pw, t) values (40, 'Zed', 'z', '1');");
    // The third argument is the own password. Afterwards contacts.db opens with kPassword, not
    // with the file's kSharePassword.
    ASSERT_TRUE(m_store->exchange().restoreDatabase(backup, kSharePassword, kPassword));
    EXPECT_TRUE(opensWith(contactsDb(), kPassword));
    DbConnection restored(ContactSchema::kFileSettings);
    restored.setDatabase(contactsDb());
    restored.setPassword(kPassword);
    // pw is cross-joined with sqlite_master. Two rows come out only if sqlite_master has exactly
    // one entry, so the restored database holds the pw table and nothing else.
    DbQuery rows(restored, "select id, firstname, typeof(t) as type, sql from pw, sqlite_master order by id");
    rows.open();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.fieldInteger("id"), 1);
    // chopped(1) drops the create statement's trailing semicolon, so the stored schema text must
    // be exactly the program's own.
    EXPECT_EQ(rows.fieldText("sql"), ContactSchema::kContactsTable.chopped(1));
    rows.next();
    EXPECT_EQ(rows.fieldInteger("id"), 40);
    // Zed's t was given as text '1'. The column's integer type stores it as an integer, and the
    // restore keeps that type.
    EXPECT_EQ(rows.fieldText("type"), "integer");
}

// ---------------------------------------------------------------------------------------------------------------
// The guards of the reading connection, with small bounds.

TEST_F(ReceivedFilesTest, ReadingEndsAfterABoundedAmountOfWork)
{
    // All 500 rows are inserted inside one transaction.
    QString sql = ContactSchema::kContactsTable + "BEGIN;";
    for (int row = 0; row < 500; ++row)
        sql += kOneContact;
    sql += "COMMIT;";
    const QString file = build("large.pwl", sql);
    const auto readAll = [&](const ReadLimits& limits) {
        ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables(), limits);
        int rows = 0;
        database.readRows("pw", [&rows](qint64, const QVariantList&) { ++rows; });
        return rows;
    };
    // With default limits, all 500 rows are read.
    EXPECT_EQ(readAll({}), 500);
    ReadLimits small;
    // A fixed budget of 2000 with nothing added per file byte; reading 500 rows exceeds it.
    small.baseWork = 2000;
    small.workPerFileByte = 0;
    try {
        readAll(small);
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "read to its end";
    } catch (const ReceivedFileRefused& error) {
        EXPECT_EQ(error.kind(), ReceivedFileRefused::Kind::NotExpected);
        EXPECT_TRUE(error.reason().contains("more work")) << error.what();
    }
}

TEST_F(ReceivedFilesTest, LongValuesAndManyRowsAreRefused)
{
    // One extra row whose firstname is 2000 characters long.
    const QString file = build("long.pwl",
                               ContactSchema::kContactsTable + kOneContact + "insert into pw (firstname, pw) values ('"
                                   + QString(2000, 'a') + "', 'p');");
    // The whole file is read when it is opened, so the refusal comes from the opening.
    const auto readAll = [&](const ReadLimits& limits) {
        ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables(), limits);
        database.readRows("pw", [](qint64, const QVariantList&) {});
    };
    ReadLimits limits;
    // 1000 is below the 2000-character value.
    limits.maxValueBytes = 1000;
    EXPECT_THROW(readAll(limits), ReceivedFileRefused);

    // The limits are reset so that only maxRows applies. The file has two rows, kOneContact's and
    // the long one, so a cap of 1 is exceeded.
    limits = {};
    limits.maxRows = 1;
    EXPECT_THROW(readAll(limits), ReceivedFileRefused);
}

TEST_F(ReceivedFilesTest, WrongPasswordAndNoDatabaseDoNotOpen)
{
    const QString file = build("sound.pwl", ContactSchema::kContactsTable + kOneContact);
    // 4096 bytes of 'x', which are no database at all.
    writeBytes(path("junk.pwl"), QByteArray(4096, 'x'));
    // A sound file with the wrong password, and junk with the right one, must both be DoesNotOpen.
    // The other refusals in this file are NotExpected, which is used for files that open but break
    // a rule.
    for (const auto& [name, password] : {std::pair {file, QString("wrong")}, {path("junk.pwl"), kSharePassword}}) {
        try {
            ReceivedDatabase database(name, password, ContactSchema::contactFileTables());
            ADD_FAILURE() << qPrintable(name) << " opened";
        } catch (const ReceivedFileRefused& error) {
            EXPECT_EQ(error.kind(), ReceivedFileRefused::Kind::DoesNotOpen) << error.what();
        }
    }
    // Through the store, the kind stays DoesNotOpen instead of becoming NotAContactFile.
    EXPECT_EQ(m_store->exchange().importContacts(file, "wrong").kind, ContactOutcome::Kind::DoesNotOpen);
}

// ---------------------------------------------------------------------------------------------------------------
// Files the database engine of our own databases crashed on, or that reach into corners of a database library: read
// by the reader, they are refused with a reason and change nothing.

TEST_F(ReceivedFilesTest, TableMadeFromAQueryIsRefusedWhereverItArrives)
{
    // The pw table is made from a query over a sound table, and the file is written by the shell
    // under kSharePassword.
    const QString pwl = shellBuilt("ctas.pwl", tableFromQueryScript("pw", kPwTableWithRow, kPwColumns));
    EXPECT_FALSE(canOpen(pwl, kSharePassword));
    EXPECT_TRUE(startsWithRefusal(lastRefusal())) << qPrintable(lastRefusal());
    // The file's name is in the text because refusalText puts the path first.
    EXPECT_TRUE(lastRefusal().contains("ctas.pwl")) << qPrintable(lastRefusal());
    EXPECT_TRUE(isRefusal(m_store->exchange().importContacts(pwl, kSharePassword)));
    EXPECT_TRUE(isRefusal(m_store->exchange().fillListFromFile(pwl, kSharePassword, m_list)));
    expectOwnDataUntouched("ctas.pwl import");

    // The same file is also refused as a restore source.
    EXPECT_FALSE(restoreDatabase(pwl, kSharePassword, kPassword));
    EXPECT_TRUE(startsWithRefusal(lastRefusal())) << qPrintable(lastRefusal());
    expectOwnDataUntouched("ctas.pwl restore");

    // The company-list form adds the members table and one member before the query.
    const QString cpwl = shellBuilt(
        "ctas.cpwl",
        tableFromQueryScript("pw", kPwTableWithRow + ContactSchema::kCompanyMembersTable + kMemberRow, kPwColumns));
    EXPECT_FALSE(installCompanyList(cpwl, companyPassword(), companyDb()));
    EXPECT_TRUE(startsWithRefusal(lastRefusal())) << qPrintable(lastRefusal());
    expectOwnDataUntouched("ctas.cpwl");
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Bob"}));
}

// Structured mutations of a sound contact file's schema, each written with the engine's shell.
TEST_F(ReceivedFilesTest, SchemaMutationsAreRefusedWithAReason)
{
    // A sound contacts table with one row, the base that most cases then alter.
    const QString pw = ContactSchema::kContactsTable + kOneContact;
    // writable_schema lets a script rewrite sqlite_master's text directly, which gives schemas
    // that the engine's own CREATE statements would not make; each script turns it off again at
    // the end.
    const QString writable = QStringLiteral("PRAGMA writable_schema = ON;");
    // reason is a fragment expected in the refusal, mostly the name of the table or index at
    // fault. In the first case, the key is rewritten to t while both rows have t = 5, so the
    // stored rows break the declared key.
    const struct
    {
        const char* name;
        QString script;
        QString reason; // a part of the reason shown
    } cases[] = {
        {"without row ids, duplicate keys",
         "CREATE TABLE pw (id INTEGER, firstname, lastname, company, pw, uid, t INTEGER DEFAULT 0, PRIMARY KEY (id)) "
         "WITHOUT ROWID; INSERT INTO pw (id, firstname, t) VALUES (1, 'a', 5), (2, 'b', 5);"
             + writable
             + "UPDATE sqlite_master SET sql = replace(sql, 'PRIMARY KEY (id)', 'PRIMARY KEY (t)') WHERE name = 'pw';",
         "pw"},
        {"a default from a subquery",
         pw + writable
             + "UPDATE sqlite_master SET sql = replace(sql, 't INTEGER DEFAULT 0', 't DEFAULT (SELECT 1)') WHERE name "
               "= 'pw';",
         "pw"},
        {"an index with a missing collation",
         pw + "CREATE INDEX byname ON pw (firstname COLLATE NOCASE);" + writable
             + "UPDATE sqlite_master SET sql = replace(sql, 'NOCASE', 'nosuch') WHERE name = 'byname';",
         "byname"},
        {"a partial index calling a function", pw + "CREATE INDEX some ON pw (firstname) WHERE abs(t) > 0;", "some"},
        {"sqlite_stat1 with sz=0", pw + "ANALYZE; INSERT INTO sqlite_stat1 VALUES ('pw', NULL, '0 0 sz=0');",
         "sqlite_stat1"},
        {"sqlite_stat4 rows",
         pw
             + "CREATE TABLE x (tbl, idx, neq, nlt, ndlt, sample); INSERT INTO x VALUES ('pw', 'pw', '0', '0', '0', "
               "x'00');"
             + writable
             + "UPDATE sqlite_master SET name = 'sqlite_stat4', tbl_name = 'sqlite_stat4', sql = 'CREATE TABLE "
               "sqlite_stat4 (tbl, idx, neq, nlt, ndlt, sample)' WHERE name = 'x';",
         "sqlite_stat4"},
        {"a generated column",
         pw + writable + "UPDATE sqlite_master SET sql = replace(sql, 'uid,', 'uid AS (hex(pw)),') WHERE name = 'pw';",
         "pw"},
    };
    for (const auto& c : cases) {
        // Each case overwrites mutated.pwl.
        const QString file = shellBuilt("mutated.pwl", c.script + "\nPRAGMA writable_schema = OFF;");
        EXPECT_FALSE(canOpen(file, kSharePassword)) << c.name;
        const QString refusal = lastRefusal();
        EXPECT_TRUE(startsWithRefusal(refusal)) << c.name << ": " << qPrintable(refusal);
        EXPECT_TRUE(refusal.contains(c.reason)) << c.name << ": " << qPrintable(refusal);
        EXPECT_TRUE(isRefusal(m_store->exchange().importContacts(file, kSharePassword))) << c.name;
        expectOwnDataUntouched(c.name);
    }
}

// Names from the file reach the reason escaped: no control character, NUL or direction override is shown as it is.
TEST_F(ReceivedFilesTest, NamesInReasonsAreShownEscaped)
{
    // The new table's name holds an escape character followed by [2J, and U+202E.
    const QString file = shellBuilt("names.pwl",
                                    kPwTableWithRow
                                        + QStringLiteral("CREATE TABLE \"ev\x1b[2Jil\u202e"
                                                         "lpw.exe\" (a);"));
    EXPECT_FALSE(canOpen(file, kSharePassword));
    const QString refusal = lastRefusal();
    EXPECT_TRUE(refusal.contains("\\x1b[2J")) << qPrintable(refusal);
    EXPECT_TRUE(refusal.contains("\\u{202e}")) << qPrintable(refusal);
    EXPECT_FALSE(refusal.contains(QChar(0x1b)));
    EXPECT_FALSE(refusal.contains(QChar(0x202e)));
}

// The engine of our own databases reads contacts.db and company.db as before: the files stay as they were.
TEST_F(ReceivedFilesTest, OwnDatabasesAreReadWithoutBeingChanged)
{
    // refreshedList reads both own databases before canOpen does, so the byte comparison covers
    // both reads.
    refreshedList();
    EXPECT_TRUE(canOpen(contactsDb(), kPassword));
    EXPECT_TRUE(canOpen(companyDb(), companyPassword()));
    expectOwnDataUntouched("own databases");
}

// ---------------------------------------------------------------------------------------------------------------
// Bounds on what a received file may bring, and a reader that fails in any way.

TEST_F(ReceivedFilesTest, FilesBeyondTheEntryOrSizeCapAreRefusedBeforeAnythingIsStored)
{
    // Thirty rows, one over the first case's entry cap.
    QString sql = ContactSchema::kContactsTable + "BEGIN;";
    for (int row = 0; row < 30; ++row)
        sql += kOneContact;
    const QString file = build("thirty.pwl", sql + "COMMIT;");
    const struct
    {
        const char* name;
        ReadLimits limits;
        QString reason;
    } cases[] = {
        {"entries",
         [] {
             ReadLimits limits;
             // 29 is one below the row count; the expected reason quotes the cap.
             limits.maxEntries = 29;
             return limits;
         }(),
         "more than 29 entries"},
        {"size",
         [] {
             ReadLimits limits;
             // The thirty-row file is larger than 1024 bytes, as the expected refusal shows.
             limits.maxFileBytes = 1024;
             return limits;
         }(),
         "larger than"},
    };
    for (const auto& c : cases) {
        try {
            ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables(), c.limits);
            ADD_FAILURE() << c.name << ": read";
        } catch (const ReceivedFileRefused& error) {
            EXPECT_EQ(error.kind(), ReceivedFileRefused::Kind::NotExpected) << c.name;
            EXPECT_TRUE(error.reason().contains(c.reason)) << c.name << ": " << error.what();
        }
    }
    // With a cap of exactly 30 the file still reads. A refusal needs more entries than maxEntries;
    // the same count is allowed.
    ReadLimits atTheCap;
    atTheCap.maxEntries = 30;
    ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables(), atTheCap);
    int rows = 0;
    database.readRows("pw", [&rows](qint64, const QVariantList&) { ++rows; });
    EXPECT_EQ(rows, 30);
}

TEST_F(ReceivedFilesTest, AReaderThatFailsGivesARefusal)
{
    const QString file = build("sound.pwl", ContactSchema::kContactsTable + kOneContact);
    // Starts from default limits and applies one change, so each case states only the bound it
    // tests.
    const auto limited = [](auto change) {
        ReadLimits limits;
        change(limits);
        return limits;
    };
    // Each case names a fault and the reason it must produce. Signals are named (SIGABRT,
    // SIGKILL); bounds are quoted in readable units, for example timeLimitMs 1500 reads "1.5 s"
    // and maxAnswerBytes 1 << 20 reads "1 MiB".
    const struct
    {
        const char* fault;
        ReadLimits limits;
        QString reason;
    } cases[] = {
        {"abort", {}, "fail (SIGABRT)"},
        {"kill", {}, "fail (SIGKILL)"},
        {"hang", limited([](ReadLimits& l) { l.timeLimitMs = 1500; }), "took longer than 1.5 s"},
        {"hang", limited([](ReadLimits& l) { l.cpuSeconds = 1; }), "more than 1 s of computing"},
        {"memory", limited([](ReadLimits& l) { l.memoryMib = 200; }), "more memory"},
        {"garbage", {}, "cannot be read"},
        {"flood", limited([](ReadLimits& l) { l.maxAnswerBytes = 1 << 20; }), "more than 1 MiB"},
    };
    for (const auto& c : cases) {
#ifdef QUORVEL_TEST_SANITIZED
        // A sanitized reader runs without an address-space limit (its shadow memory would not fit in one).
        if (c.fault == std::string_view("memory"))
            continue;
#endif
        // The fault variable is set only for this iteration; the reader's behaviour follows its
        // value.
        const ScopedEnv fault("QUORVEL_READ_DB_FAULT", c.fault);
        try {
            ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables(), c.limits);
            ADD_FAILURE() << c.fault << ": read";
        } catch (const ReceivedFileRefused& error) {
            EXPECT_EQ(error.kind(), ReceivedFileRefused::Kind::NotExpected) << c.fault;
            EXPECT_TRUE(error.reason().contains(c.reason)) << c.fault << ": " << error.what();
            // The error names the file that was passed in.
            EXPECT_EQ(error.file(), file);
        }
    }
    // Through the store: the refusal with its reason, and nothing changed.
    const ScopedEnv fault("QUORVEL_READ_DB_FAULT", "abort");
    // With the abort fault, canOpen through the store also gives a worded refusal.
    EXPECT_FALSE(canOpen(file, kSharePassword));
    EXPECT_TRUE(startsWithRefusal(lastRefusal())) << qPrintable(lastRefusal());
    // Given the exchange file as a company list, the install is refused too; the failing reader is
    // what refuses it.
    EXPECT_FALSE(installCompanyList(file, companyPassword(), companyDb()));
    expectOwnDataUntouched("failing reader");
}

// Files made by the engine's shell, and by the program, read with their rows and types as stored.
TEST_F(ReceivedFilesTest, ShellMadeFilesReadAsStored)
{
    // The shell writes one value of each storage kind: text, the blob x'00ff' in lastname, the
    // real 2.5 in pw, and NULL in t.
    const QString file = shellBuilt("shell.pwl",
                                    ContactSchema::kContactsTable
                                        + "INSERT INTO pw (firstname, lastname, pw, t) VALUES ('Zoe', "
                                          "'Z', 'zz', 1), ('Adam', x'00ff', 2.5, NULL);");
    ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables());
    QList<QVariantList> rows;
    // The third argument orders the rows by firstname, so Adam comes first. Indexes follow the
    // table's columns: 0 id, 1 firstname, 2 lastname, 4 pw, 6 t.
    database.readRows(
        "pw", [&rows](qint64, const QVariantList& row) { rows << row; }, "firstname");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(1), QVariant(QString("Adam")));
    EXPECT_EQ(rows[0].value(2), QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_EQ(rows[0].value(4), QVariant(2.5));
    // NULL arrives as an invalid QVariant.
    EXPECT_FALSE(rows[0].value(6).isValid());
    // Zoe was inserted first, so her id is 1.
    EXPECT_EQ(rows[1].value(0), QVariant(qint64(1)));
    EXPECT_EQ(rows[1].value(6), QVariant(qint64(1)));
    ASSERT_TRUE(m_store->exchange().importContacts(file, kSharePassword));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Bob", "Adam", "Zoe"}));
}

// The fuzzer's fixtures (plaintext images of sound files and of each schema mutation) read as plain databases
// through the reader: the sound ones with their rows, every mutation refused, none of them a crash.
TEST_F(ReceivedFilesTest, FuzzFixturesReadAsExpected)
{
    // The fixtures folder is found relative to the test data folder.
    const QDir fixtures(QStringLiteral(QUORVEL_TEST_DATA_DIR "/../../fuzz/regressions"));
    const QStringList names = fixtures.entryList({"received_db-*"}, QDir::Files);
    // Requiring at least ten fixtures keeps an empty or moved folder from passing unnoticed.
    ASSERT_GE(names.size(), 10);
    for (const QString& name : names) {
        // Only these two fixtures are sound; every other one must be refused.
        const bool sound = name == "received_db-contacts" || name == "received_db-companylist";
        try {
            // The password is empty because the fixtures are plaintext images, and
            // anyContactFileTables accepts the tables of either file kind.
            ReceivedDatabase database(fixtures.filePath(name), QString(), ContactSchema::anyContactFileTables());
            int rows = 0;
            database.readRows("pw", [&rows](qint64, const QVariantList&) { ++rows; });
            EXPECT_TRUE(sound) << qPrintable(name) << ": read";
            // Each sound fixture has two pw rows.
            EXPECT_EQ(rows, 2) << qPrintable(name);
        } catch (const ReceivedFileRefused& error) {
            EXPECT_FALSE(sound) << error.what();
            EXPECT_FALSE(error.reason().isEmpty()) << qPrintable(name);
        }
    }
}

} // namespace
} // namespace contact_test
