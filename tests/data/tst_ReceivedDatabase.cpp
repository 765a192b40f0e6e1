// Received databases (exchange files, company lists, restore sources, language files) are data from a stranger:
// whatever such a file holds, nothing in it runs, hangs or changes the user's own databases.
#include "ContactFixture.h"
#include "ContactSchema.h"
#include "HostileContactFiles.h"
#include "ReceivedDatabase.h"

#include <QDateTime>

namespace contact_test {
namespace {

const QString kSharePassword = QStringLiteral("share pw");

using quorvel::test::HostileFile;
using quorvel::test::hostileFiles;
using quorvel::test::kMemberRow;
using quorvel::test::kOneContact;

class ReceivedFilesTest : public ContactStoreTest
{
protected:
    void SetUp() override
    {
        ContactStoreTest::SetUp();
        addPerson("Bob", "Smith", "ACME", "bobs-secret");
        installSampleCompanyList();
        m_store->localConnection().close();
        m_contactsBefore = fileBytes(contactsDb());
        m_companyBefore = fileBytes(companyDb());
    }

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

    QString exchangeFile(const HostileFile& hostile) { return build("hostile.pwl", hostile.pwPart + hostile.extra); }
    QString companyList(const HostileFile& hostile)
    {
        return build("hostile.cpwl", hostile.pwPart + ContactSchema::kCompanyMembersTable + kMemberRow + hostile.extra);
    }

    void expectOwnDataUntouched(const char* name)
    {
        m_store->localConnection().close();
        EXPECT_EQ(fileBytes(contactsDb()), m_contactsBefore) << name;
        EXPECT_EQ(fileBytes(companyDb()), m_companyBefore) << name;
        EXPECT_EQ(filesIn(settingsFolder()), QStringList({"company.db", "contacts.db"})) << name;
    }

    bool startsWithRefusal(const QString& message) { return message.startsWith(m_lang.getText("english", 420) + '\n'); }

    QByteArray m_contactsBefore;
    QByteArray m_companyBefore;
};

TEST_F(ReceivedFilesTest, HostileExchangeFilesAreRefusedAndChangeNothing)
{
    for (const HostileFile& hostile : hostileFiles()) {
        const QString file = exchangeFile(hostile);
        const QByteArray fileBefore = fileBytes(file);
        EXPECT_FALSE(m_store->canOpen(file, kSharePassword)) << hostile.name;
        EXPECT_TRUE(startsWithRefusal(m_store->lastRefusal())) << hostile.name;
        try {
            m_store->importContacts(file, kSharePassword);
            ADD_FAILURE() << hostile.name << ": imported";
        } catch (const NotAContactFile& error) {
            EXPECT_TRUE(startsWithRefusal(QString::fromUtf8(error.what()))) << hostile.name << ": " << error.what();
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains("hostile.pwl")) << hostile.name;
        }
        EXPECT_THROW(m_store->fillListFromFile(file, kSharePassword, m_list), NotAContactFile) << hostile.name;
        EXPECT_FALSE(m_store->restoreDatabase(file, kSharePassword, kPassword)) << hostile.name;
        EXPECT_TRUE(startsWithRefusal(m_store->lastRefusal())) << hostile.name;
        EXPECT_TRUE(m_store->lastRefusal().contains(file)) << hostile.name << ": names the file chosen, not a copy";
        EXPECT_EQ(fileBytes(file), fileBefore) << hostile.name << ": the received file is never written";
        expectOwnDataUntouched(hostile.name);
    }
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Bob"}));
}

TEST_F(ReceivedFilesTest, HostileCompanyListsAreRefusedAndChangeNothing)
{
    for (const HostileFile& hostile : hostileFiles()) {
        const QString list = companyList(hostile);
        EXPECT_FALSE(m_store->installCompanyList(list, companyPassword(), companyDb())) << hostile.name;
        EXPECT_TRUE(startsWithRefusal(m_store->lastRefusal()))
            << hostile.name << ": " << qPrintable(m_store->lastRefusal());
        expectOwnDataUntouched(hostile.name);
    }
    // The contacts still carry their own passwords, and the installed list still lists.
    ASSERT_TRUE(m_store->addContact("Carol", "C", "", "carol", ContactType::Person, "carols-secret"));
    refreshedList();
    ASSERT_TRUE(m_store->selectContact(m_list.item(rowOf(m_list, "Bob Smith")).text(ItemObject::ListId).toLongLong()));
    EXPECT_EQ(m_store->selectedUser().password, "bobs-secret");
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Board", "Bob Smith", "Carol C", "quorvel 256", "Sales"}));
}

// An empty file opens as an empty database under any password: it is no contact file and no company list.
TEST_F(ReceivedFilesTest, EmptyFilesAreRefused)
{
    writeBytes(path("empty.pwl"), QByteArray());
    writeBytes(path("empty.cpwl"), QByteArray());
    EXPECT_FALSE(m_store->canOpen(path("empty.pwl"), "anything"));
    EXPECT_THROW(m_store->importContacts(path("empty.pwl"), "anything"), NotAContactFile);
    EXPECT_FALSE(m_store->installCompanyList(path("empty.cpwl"), companyPassword(), companyDb()));
    EXPECT_TRUE(startsWithRefusal(m_store->lastRefusal()));
    EXPECT_FALSE(m_store->restoreDatabase(path("empty.pwl"), kPassword, kPassword));
    expectOwnDataUntouched("empty file");
    EXPECT_EQ(fileBytes(path("empty.pwl")), QByteArray());
}

TEST_F(ReceivedFilesTest, CompanyListWithoutMembersTableIsRefused)
{
    const QString list = build("nomembers.cpwl", ContactSchema::kContactsTable + kOneContact);
    EXPECT_FALSE(m_store->installCompanyList(list, companyPassword(), companyDb()));
    EXPECT_TRUE(m_store->lastRefusal().contains("users"));
    expectOwnDataUntouched("no users table");
}

// A company list installed before (by an earlier version, or copied into place) is read through the same guards
// at every start: it is set aside as unreadable, and the personal contacts stay.
TEST_F(ReceivedFilesTest, HostileInstalledCompanyListIsSetAsideAtTheNextStart)
{
    const HostileFile endless = hostileFiles().at(3);
    ASSERT_STREQ(endless.name, "recursive view as pw");
    const QString list = companyList(endless);
    ASSERT_TRUE(QFile::remove(companyDb()));
    ASSERT_TRUE(QFile::copy(list, companyDb()));
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"Bob Smith", "quorvel 256"}));
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
    EXPECT_EQ(fileBytes(backupDir() + "/err_company.cpwl"), fileBytes(list));
    ASSERT_EQ(m_sink.messages.size(), 1);
    m_store->localConnection().close();
    EXPECT_EQ(fileBytes(contactsDb()), m_contactsBefore);
}

// A list in write-ahead-log mode is read as it is: nothing is written to it or beside it.
TEST_F(ReceivedFilesTest, WriteAheadLogFileIsReadWithoutBeingWritten)
{
    const QString file = build("wal.pwl", ContactSchema::kContactsTable + kOneContact, {"JournalMode=WAL"});
    const QByteArray before = fileBytes(file);
    const QStringList filesBefore = filesIn(m_dir.path());
    ASSERT_TRUE(m_store->importContacts(file, kSharePassword));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Bob", "Eve"}));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(filesIn(m_dir.path()), filesBefore) << "no -wal or -shm file beside it";
}

// A sound restore source comes back as rows in a database of our own: its ids and values as they were.
TEST_F(ReceivedFilesTest, RestoreCopiesRowsIntoADatabaseOfOurOwn)
{
    const QString backup = build("backup.pwl",
                                 ContactSchema::kContactsTable + kOneContact
                                     + "insert into pw (id, firstname, pw, t) values (40, 'Zed', 'z', '1');");
    ASSERT_TRUE(m_store->restoreDatabase(backup, kSharePassword, kPassword));
    EXPECT_TRUE(opensWith(contactsDb(), kPassword));
    DbConnection restored(ContactSchema::kFileSettings);
    restored.setDatabase(contactsDb());
    restored.setPassword(kPassword);
    DbQuery rows(restored, "select id, firstname, typeof(t) as type, sql from pw, sqlite_master order by id");
    rows.open();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.fieldInteger("id"), 1);
    EXPECT_EQ(rows.fieldText("sql"), ContactSchema::kContactsTable.chopped(1));
    rows.next();
    EXPECT_EQ(rows.fieldInteger("id"), 40);
    EXPECT_EQ(rows.fieldText("type"), "integer");
}

// ---------------------------------------------------------------------------------------------------------------
// The guards of the reading connection, with small bounds.

TEST_F(ReceivedFilesTest, ReadingEndsAfterABoundedAmountOfWork)
{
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
    EXPECT_EQ(readAll({}), 500);
    ReadLimits small;
    small.baseWork = 2000;
    small.workPerFileByte = 0;
    try {
        readAll(small);
        ADD_FAILURE() << "read to its end";
    } catch (const ReceivedFileRefused& error) {
        EXPECT_EQ(error.kind(), ReceivedFileRefused::Kind::NotExpected);
        EXPECT_TRUE(error.reason().contains("more work")) << error.what();
    }
}

TEST_F(ReceivedFilesTest, LongValuesAndManyRowsAreRefused)
{
    const QString file = build("long.pwl",
                               ContactSchema::kContactsTable + kOneContact + "insert into pw (firstname, pw) values ('"
                                   + QString(2000, 'a') + "', 'p');");
    // The whole file is read when it is opened, so the refusal comes from the opening.
    const auto readAll = [&](const ReadLimits& limits) {
        ReceivedDatabase database(file, kSharePassword, ContactSchema::contactFileTables(), limits);
        database.readRows("pw", [](qint64, const QVariantList&) {});
    };
    ReadLimits limits;
    limits.maxValueBytes = 1000;
    EXPECT_THROW(readAll(limits), ReceivedFileRefused);

    limits = {};
    limits.maxRows = 1;
    EXPECT_THROW(readAll(limits), ReceivedFileRefused);
}

TEST_F(ReceivedFilesTest, WrongPasswordAndNoDatabaseDoNotOpen)
{
    const QString file = build("sound.pwl", ContactSchema::kContactsTable + kOneContact);
    writeBytes(path("junk.pwl"), QByteArray(4096, 'x'));
    for (const auto& [name, password] : {std::pair {file, QString("wrong")}, {path("junk.pwl"), kSharePassword}}) {
        try {
            ReceivedDatabase database(name, password, ContactSchema::contactFileTables());
            ADD_FAILURE() << qPrintable(name) << " opened";
        } catch (const ReceivedFileRefused& error) {
            EXPECT_EQ(error.kind(), ReceivedFileRefused::Kind::DoesNotOpen) << error.what();
        }
    }
    EXPECT_THROW(m_store->importContacts(file, "wrong"), DbError);
    EXPECT_TRUE(m_store->lastRefusal().isEmpty());
}

} // namespace
} // namespace contact_test
