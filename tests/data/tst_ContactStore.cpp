// The contact store: its databases, the working list, the list views and the selections.
#include "ContactFixture.h"

#include "ContactSchema.h"

using namespace contact_test;

namespace {

// Returns the CREATE statement SQLite keeps for the named table. If the table is missing it
// returns an empty string, so a comparison fails instead of throwing.
QString schemaOf(DbConnection& connection, const QString& table)
{
    DbQuery query(connection, "select sql from sqlite_master where type = 'table' and name = :name");
    query.bindText(":name", table);
    query.open();
    return query.eof() ? QString() : query.fieldText("sql");
}

// Drops the last character, which the schema constants end with as a semicolon and SQLite does not
// store.
QString withoutSemicolon(QString statement)
{
    statement.chop(1);
    return statement;
}

// ---------------------------------------------------------------------------------------------------------------
// Creation and the contact database

TEST_F(ContactStoreTest, CreationThatCannotOpenTheDatabaseGivesNoStore)
{
    // contacts.db exists, but the password is another one.
    EXPECT_FALSE(ContactStore::create(contactsDb(), "wrong", m_settings, m_lang));
    // A folder where the database file is expected.
    QDir().mkpath(path("folder.db"));
    // A folder in place of the database file must also give no store.
    EXPECT_FALSE(ContactStore::create(path("folder.db"), kPassword, m_settings, m_lang));
}

TEST_F(ContactStoreTest, TablesAreCreatedByTheirExactStatements)
{
    // The local database holds the contacts table "pw". The working list connection holds its own
    // "pw" and "users" tables, built from other statements.
    EXPECT_EQ(schemaOf(m_store->contacts().localConnection(), "pw"), withoutSemicolon(ContactSchema::kContactsTable));
    EXPECT_EQ(schemaOf(m_store->contacts().workingList(), "pw"),
              withoutSemicolon(ContactSchema::kWorkingContactsTable));
    EXPECT_EQ(schemaOf(m_store->contacts().workingList(), "users"),
              withoutSemicolon(ContactSchema::kWorkingMembersTable));
    // The statement separates the column name from its type with a tab, so the exact comparisons
    // above depend on that whitespace.
    EXPECT_TRUE(ContactSchema::kContactsTable.contains("(id\tINTEGER PRIMARY KEY"));
}

TEST_F(ContactStoreTest, CreateDatabaseReplacesTheFileWithAnEmptyOneUnderTheHeldPassword)
{
    addPerson("Anna");
    // Recreating the open file empties it: Anna is gone, only the held password opens it, and
    // group and others get no read permission.
    ASSERT_TRUE(m_store->contacts().createDatabase(contactsDb()));
    EXPECT_TRUE(opensWith(contactsDb(), kPassword));
    EXPECT_FALSE(opensWith(contactsDb(), "other"));
    EXPECT_TRUE(firstNamesIn(contactsDb(), kPassword).isEmpty());
    EXPECT_EQ(int(QFileInfo(contactsDb()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);
}

TEST_F(ContactStoreTest, OpenLocalNeedsTheFileAndTheRightPassword)
{
    struct Case
    {
        const char* name;
        QString file;
        QString password;
        bool opens;
    };
    const Case cases[] = {
        {"right password", contactsDb(), kPassword, true},
        {"wrong password", contactsDb(), "wrong", false},
        {"no password held", contactsDb(), "", false},
        {"missing file", path("missing.db"), kPassword, false},
    };
    // The connection is closed before each case, so openLocal must reopen with that case's file
    // and password instead of reusing an open connection.
    for (const Case& c : cases) {
        m_store->contacts().localConnection().close();
        m_store->contacts().setContactsDatabase(c.file);
        m_store->contacts().setContactsPassword(c.password);
        EXPECT_EQ(m_store->contacts().openLocal(), c.opens) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(path("missing.db"))) << "a test open must not create the file";
}

TEST_F(ContactStoreTest, CanOpenTellsWhetherAFileOpensWithAPassword)
{
    EXPECT_TRUE(m_store->contacts().canOpen(contactsDb(), kPassword));
    EXPECT_FALSE(m_store->contacts().canOpen(contactsDb(), "wrong"));
    EXPECT_FALSE(m_store->contacts().canOpen(contactsDb(), ""));
    // Text long enough to fill a database header, but not one, must fail like a wrong password.
    writeBytes(path("text.db"), "just some text, long enough to be no database header at all.....");
    EXPECT_FALSE(m_store->contacts().canOpen(path("text.db"), kPassword));
    EXPECT_FALSE(m_store->contacts().canOpen(path("missing.db"), kPassword));
    EXPECT_FALSE(QFileInfo::exists(path("missing.db")));
}

TEST_F(ContactStoreTest, ContactsAreAddedUpdatedAndDeletedByDatabaseId)
{
    // The first name holds quotes and SQL text. The test expects it back verbatim, with the pw
    // table still there for the later queries.
    const QString hostile = "Robert'); DROP TABLE pw;--";
    ASSERT_TRUE(m_store->contacts().addContact({hostile, "O'Brien", "ACME", "rob", "p1", ContactType::Person}));
    ASSERT_TRUE(m_store->contacts().addContact({"Team", "", "Our team", "team", "p2", ContactType::Group}));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({hostile, "Team"}));

    // Id 2 is Team, the second insert into a fresh file. After the update, "Crew" sorts before
    // "quorvel 256" and the other name, so row 0 of the refreshed list is the updated contact, and
    // oldId reports its database id.
    ASSERT_TRUE(m_store->contacts().updateContact(2, {"Crew", "", "Our crew", "crew", "p3", ContactType::Group}));
    refreshedList();
    ASSERT_TRUE(m_store->contacts().selectContact(m_list.itemObject(0, "listId").toString().toLongLong()));
    EXPECT_EQ(m_store->contacts().selectedUser().firstName, "Crew");
    EXPECT_EQ(m_store->contacts().selectedUser().company, "Our crew");
    EXPECT_EQ(m_store->contacts().selectedUser().password, "p3");
    EXPECT_EQ(m_store->contacts().selectedUser().oldId, 2);

    ASSERT_TRUE(m_store->contacts().deleteContact(1));
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword), QStringList({"Crew"}));
}

TEST_F(ContactStoreTest, ContactChangesFailWhenTheDatabaseDoesNotOpen)
{
    // With the connection closed and a wrong password held, every change fails. The duplicate
    // count is 0, and removal reports NotLoggedIn.
    m_store->contacts().localConnection().close();
    m_store->contacts().setContactsPassword("wrong");
    EXPECT_FALSE(m_store->contacts().addContact({"Anna", "A", "", "anna", "p", ContactType::Person}));
    EXPECT_FALSE(m_store->contacts().deleteContact(1));
    EXPECT_FALSE(m_store->contacts().updateContact(1, {"Anna", "A", "", "anna", "p", ContactType::Person}));
    EXPECT_EQ(m_store->contacts().countDuplicates(), 0);
    EXPECT_EQ(m_store->contacts().removeDuplicates().kind, ContactOutcome::Kind::NotLoggedIn);
}

TEST_F(ContactStoreTest, ResetDatabaseStartsANewFileWithTheStartingContact)
{
    DeploymentConfig deployment;
    deployment.resetContactKey = "deployment-reset-key";
    // The deployment's reset key becomes the password of the starting contact that the new file
    // receives.
    m_settings.applyDeployment(deployment);
    addPerson("Anna");

    // The reset succeeds, but the store keeps its old password, and that password no longer opens
    // the file.
    EXPECT_TRUE(m_store->contacts().resetDatabase("new password"));
    EXPECT_EQ(m_store->contacts().contactsPassword(), kPassword) << "the caller replaces the store afterwards";
    EXPECT_FALSE(opensWith(contactsDb(), kPassword));

    auto store = ContactStore::create(contactsDb(), "new password", m_settings, m_lang);
    ASSERT_TRUE(store);
    store->contacts().setContactsDatabase(contactsDb());
    store->contacts().setContactsPassword("new password");
    ASSERT_TRUE(store->contacts().refreshContactList(m_list));
    // Row 0 is "quorvel 256" and row 1 is the starting contact "Service", since q sorts before s.
    ASSERT_TRUE(store->contacts().selectContact(m_list.itemObject(1, "listId").toString().toLongLong()));
    const SelectedContact& service = store->contacts().selectedUser();
    EXPECT_EQ(QStringList({service.firstName, service.lastName, service.company, service.userId, service.password}),
              QStringList({"Service", "key", "General Support", "Service", "deployment-reset-key"}));
    EXPECT_EQ(service.contactType, ContactType::Group);
    EXPECT_EQ(m_list.itemObject(1, "name"), "Service");
    EXPECT_EQ(m_list.itemObject(1, "detail"), "General Support");
}

TEST_F(ContactStoreTest, ResetDatabaseThatCannotCreateTheFileSaysWhere)
{
    const QString missing = path("no-such-folder/contacts.db");
    m_store->contacts().setContactsDatabase(missing);
    // The folder does not exist, so the reset fails with the Statement kind, naming the path it
    // could not create and giving a reason.
    const ContactOutcome reset = m_store->contacts().resetDatabase("new password");
    EXPECT_EQ(reset.kind, ContactOutcome::Kind::Statement);
    EXPECT_EQ(reset.path, missing);
    EXPECT_FALSE(reset.reason.isEmpty());
}

TEST_F(ContactStoreTest, ChangePasswordReEncryptsAndHoldsTheNewPassword)
{
    addPerson("Anna");
    // A wrong old password and an empty new one both fail, leaving the file and the held password
    // as they were.
    EXPECT_FALSE(m_store->contacts().changePassword("wrong", "next"));
    EXPECT_FALSE(m_store->contacts().changePassword(kPassword, "")) << "an empty password would decrypt the file";
    EXPECT_TRUE(opensWith(contactsDb(), kPassword));
    EXPECT_EQ(m_store->contacts().contactsPassword(), kPassword);

    // After a successful change, the file opens only with the new password, keeps its rows, and
    // still takes new contacts under the held password.
    ASSERT_TRUE(m_store->contacts().changePassword(kPassword, "next"));
    EXPECT_EQ(m_store->contacts().contactsPassword(), "next");
    EXPECT_TRUE(opensWith(contactsDb(), "next"));
    EXPECT_FALSE(opensWith(contactsDb(), kPassword));
    EXPECT_EQ(firstNamesIn(contactsDb(), "next"), QStringList({"Anna"}));
    EXPECT_TRUE(m_store->contacts().addContact({"Ben", "B", "", "ben", "p", ContactType::Person}));
}

// ---------------------------------------------------------------------------------------------------------------
// Working list and contact list

TEST_F(ContactStoreTest, ContactListShowsEveryTypeWithItsObjects)
{
    // The service key "svc-key" with caption "Help Desk" adds a row; its user ID is the caption
    // without the space.
    m_settings.setOrganisationValues("Example Ltd", "anna", kCompanyKey, "svc-key", "Help Desk");
    addPerson("bruno", "Braun", "ACME", "p-bruno");
    ASSERT_TRUE(m_store->contacts().addContact({"Alpha team", "", "Team desc", "alpha", "p-team", ContactType::Group}));
    // Type 7 is not a named type; its row shows like a service key, with a name but no detail.
    ASSERT_TRUE(m_store->contacts().addContact({"Odd", "", "Odd company", "odd", "p-odd", 7}));
    installSampleCompanyList();

    // Seven rows come from the personal contacts, the two company entries, the service key and the
    // built-in "quorvel 256" row.
    const ContactListModel& list = refreshedList();
    // Ordered by first name without regard to case.
    EXPECT_EQ(column(list, ItemObject::Name),
              QStringList({"Alpha team", "Board", "bruno Braun", "Help Desk", "Odd", "quorvel 256", "Sales"}));
    EXPECT_EQ(column(list, ItemObject::Image), QStringList({"1", "2", "0", "5", "5", "6", "2"}));
    EXPECT_EQ(column(list, ItemObject::Detail),
              QStringList({"Team desc", "Example Ltd", "ACME", "", "", "Global Test Key", "Example Ltd"}));
    EXPECT_FALSE(list.item(3).has(ItemObject::Detail)) << "a service key shows its name only";
    EXPECT_FALSE(list.item(4).has(ItemObject::Detail)) << "an unknown type shows like a service key";
    EXPECT_EQ(column(list, ItemObject::Password),
              QStringList({"p-team", "board-pw", "p-bruno", "svc-key", "p-odd", "Zq4!mK8-tP=w3#Lr7*vN2%hB9+cX5-jD6,yTa",
                           "sales-pw"}));
    EXPECT_EQ(column(list, ItemObject::UserId),
              QStringList({"alpha", "board", "bruno_id", "HelpDesk", "odd", "GlobalTest", "sales"}));
    // Selecting each row by its listId must give back that row's password. This shows list ids
    // lead to the right contact across all sources.
    for (int row = 0; row < list.rowCount(); ++row) {
        ASSERT_TRUE(m_store->contacts().selectContact(list.itemObject(row, "listId").toString().toLongLong()));
        EXPECT_EQ(m_store->contacts().selectedUser().password, list.item(row).text(ItemObject::Password));
    }
    // The roles carry the object names, so a view can bind to them.
    EXPECT_EQ(list.roleNames().value(ContactListModel::roleOf(ItemObject::Image)), "image");
    EXPECT_EQ(list.data(list.index(0), ContactListModel::roleOf(ItemObject::UserId)), "alpha");
}

TEST_F(ContactStoreTest, FillingEmptiesTheSearchAndReplacesTheRows)
{
    addPerson("Anna");
    // A search text and a stray empty item are set beforehand. Filling must clear the search and
    // replace the rows instead of appending.
    m_list.setSearchText("zzz");
    m_list.appendItem(ContactListItem());
    refreshedList();
    EXPECT_EQ(m_list.searchText(), "");
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Anna Muster", "quorvel 256"}));
}

TEST_F(ContactStoreTest, GlobalTestKeyPasswordComesFromTheDeployment)
{
    DeploymentConfig deployment;
    deployment.globalTestKey = "org-wide test key";
    m_settings.applyDeployment(deployment);
    // A fresh store with no organisation values lists only the built-in row, whose password comes
    // from the deployment's globalTestKey.
    refreshedList();
    ASSERT_EQ(m_list.rowCount(), 1);
    EXPECT_EQ(m_list.itemObject(0, "password"), "org-wide test key");
}

TEST_F(ContactStoreTest, ServiceKeyContactIsNamedAfterItsCaption)
{
    struct Case
    {
        QString caption;
        QString firstName;
        QString userId;
    };
    // The caption stays as the first name. The user ID drops the spaces and punctuation shown but
    // keeps letters, digits, underscore and hyphen. An empty caption gives the first name "Service
    // Key" and no user ID.
    const Case cases[] = {
        {"Support: A/B", "Support: A/B", "SupportAB"},
        {"", "Service Key", ""},
        {"a b,c?d!e&f<g>h:i\"j/k\\l|m*n", "a b,c?d!e&f<g>h:i\"j/k\\l|m*n", "abcdefghijklmn"},
        {"Ünïcode_Desk-1", "Ünïcode_Desk-1", "Ünïcode_Desk-1"},
    };
    for (const Case& c : cases) {
        m_settings.setOrganisationValues("Example Ltd", "anna", kCompanyKey, "svc", c.caption);
        refreshedList();
        bool found = false;
        for (int row = 0; row < m_list.rowCount(); ++row) {
            // The result of selectContact is not checked; rows of other types are skipped by their
            // selected type.
            m_store->contacts().selectContact(m_list.itemObject(row, "listId").toString().toLongLong());
            const SelectedContact& user = m_store->contacts().selectedUser();
            if (user.contactType != ContactType::ServiceKey)
                continue;
            found = true;
            EXPECT_EQ(user.firstName, c.firstName);
            EXPECT_EQ(user.userId, c.userId) << qPrintable(c.caption);
            EXPECT_EQ(user.company, "Example Ltd");
            EXPECT_EQ(user.password, "svc");
            EXPECT_EQ(user.source, ContactSource::BuiltIn);
            EXPECT_EQ(user.oldId, 99999999);
        }
        EXPECT_TRUE(found) << qPrintable(c.caption);
    }
    // With an empty service key the row disappears entirely.
    m_settings.setOrganisationValues("Example Ltd", "anna", kCompanyKey, "", "Help Desk");
    refreshedList();
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"quorvel 256"})) << "no service key, no contact";
}

TEST_F(ContactStoreTest, RebuildWithoutPasswordListsOnlyTheCompanyEntries)
{
    addPerson("Anna");
    installSampleCompanyList();
    // Without a password the working list is loaded from the company list alone, so neither Anna
    // nor the built-in row shows.
    m_store->contacts().setContactsPassword(QString());
    ASSERT_TRUE(m_store->contacts().loadContactList());
    ASSERT_TRUE(m_store->contacts().fillContactList(m_list));
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Board", "Sales"}));

    // Logging in and out again: the personal contacts do not stay, the company entries are not doubled.
    m_store->contacts().setContactsPassword(kPassword);
    refreshedList();
    // Logged in, the four rows are Anna, Board, Sales and "quorvel 256". Logging out again must
    // drop Anna without doubling Board or Sales.
    EXPECT_EQ(m_list.rowCount(), 4);
    m_store->contacts().setContactsPassword(QString());
    ASSERT_TRUE(m_store->contacts().loadContactList());
    ASSERT_TRUE(m_store->contacts().fillContactList(m_list));
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Board", "Sales"}));
}

TEST_F(ContactStoreTest, EmptyWorkingListFillsNothing)
{
    // With no password and no company list, filling reports failure and still clears the stray
    // item.
    m_store->contacts().setContactsPassword(QString());
    m_list.appendItem(ContactListItem());
    ASSERT_TRUE(m_store->contacts().loadContactList());
    EXPECT_FALSE(m_store->contacts().fillContactList(m_list));
    EXPECT_EQ(m_list.rowCount(), 0);
}

TEST_F(ContactStoreTest, RebuildWithAPasswordThatDoesNotOpenFails)
{
    addPerson("Anna");
    refreshedList();
    // A wrong password gives NotLoggedIn, and droppedCompanyList stays empty because the company
    // list was not at fault.
    m_store->contacts().setContactsPassword("wrong");
    const ListRebuild rebuild = m_store->contacts().refreshContactList(m_list);
    EXPECT_EQ(rebuild.outcome.kind, ContactOutcome::Kind::NotLoggedIn);
    EXPECT_FALSE(rebuild.droppedCompanyList);
}

TEST_F(ContactStoreTest, CompanyEntriesKeepTheirDatabaseIdAndSource)
{
    installSampleCompanyList();
    refreshedList();
    // rowOf gives -1 when the name is missing. Sales keeps id 10 from the sample list and the
    // Company source.
    const int sales = rowOf(m_list, "Sales");
    ASSERT_GE(sales, 0);
    ASSERT_TRUE(m_store->contacts().selectContact(m_list.itemObject(sales, "listId").toString().toLongLong()));
    EXPECT_EQ(m_store->contacts().selectedUser().source, ContactSource::Company);
    EXPECT_EQ(m_store->contacts().selectedUser().oldId, 10);
    EXPECT_EQ(m_store->contacts().selectedUser().contactType, ContactType::CompanyEntry);
    EXPECT_EQ(m_store->contacts().companyPassword(), companyPassword());
}

TEST_F(ContactStoreTest, GroupMembersAreListedWithTheirDetails)
{
    installSampleCompanyList();
    refreshedList();
    ContactListModel members;
    members.setSearchText("filter");
    // Filling clears the search text. The expected order puts "adam" after "Zoe", unlike the
    // case-blind order of the main list. Each detail holds the member's non-empty fields, each
    // ending in a line break, and is empty when all are empty.
    ASSERT_TRUE(m_store->contacts().fillGroupMembers(10, members));
    EXPECT_EQ(members.searchText(), "");
    EXPECT_EQ(column(members, ItemObject::Name), QStringList({"Bea Berg\n", "Zoe Zeller\n", "adam Ames\n"}));
    EXPECT_EQ(column(members, ItemObject::Detail),
              QStringList({"South\nbea@example.org\n+2 666\n", "North\nLead\nzoe@example.org\n+1 555\n", ""}));
    EXPECT_EQ(column(members, ItemObject::Image), QStringList({"3", "3", "3"}));

    // The caller empties the list; the store appends.
    ASSERT_TRUE(m_store->contacts().fillGroupMembers(20, members));
    // Filling appends, so group 20's single member makes four rows. An id with no members still
    // succeeds and adds nothing.
    EXPECT_EQ(members.rowCount(), 4);
    members.clear();
    ASSERT_TRUE(m_store->contacts().fillGroupMembers(99, members));
    EXPECT_EQ(members.rowCount(), 0);
}

// A list made elsewhere may store the group ids as text; members are still found by the number.
TEST_F(ContactStoreTest, GroupIdsStoredAsTextStillMatch)
{
    // A list built by hand with untyped columns stores FK_G as '5' and t as '2'. Group 5 must
    // still find Olga, and the Ops row, which is row 0, still gets image 2.
    const QString list = path("foreign.cpwl");
    {
        DbConnection connection(ContactSchema::kFileSettings);
        connection.setDatabase(list);
        connection.setPassword(companyPassword());
        connection.execute("CREATE TABLE pw (id INTEGER PRIMARY KEY, firstname, lastname, company, pw, uid, t);"
                           "CREATE TABLE users (firstname, lastname, division, function, email, phone1, phone2, FK_G);"
                           "INSERT INTO pw VALUES (5, 'Ops', '', 'X', 'ops-pw', 'ops', '2');"
                           "INSERT INTO users VALUES ('Olga', 'O', '', '', '', '', '', '5');");
    }
    ASSERT_TRUE(m_store->exchange().installCompanyList(list, companyPassword(), companyDb()));
    refreshedList();
    ContactListModel members;
    ASSERT_TRUE(m_store->contacts().fillGroupMembers(5, members));
    EXPECT_EQ(column(members, ItemObject::Name), QStringList({"Olga O\n"}));
    EXPECT_EQ(m_list.itemObject(0, "image"), 2);
}

TEST_F(ContactStoreTest, UnreadableCompanyListMovesToTheBackupFolderWithItsMessage)
{
    // The company list is written under a key the store does not hold. An older backup with the
    // target name already exists.
    quorvel::data::writeCompanyList(sampleCompanyList(), companyDb(), "another key");
    const QByteArray bytes = fileBytes(companyDb());
    writeBytes(backupDir() + "/err_company.cpwl", "an older one");
    addPerson("Anna");

    // The rebuild succeeds without the company list and reports it once. The unreadable file moves
    // into the backup folder, replacing the older copy byte for byte, and leaves no other file
    // there.
    const ListRebuild rebuild = m_store->contacts().refreshContactList(m_list);
    ASSERT_TRUE(rebuild) << "the list is rebuilt without the company list";
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"Anna Muster", "quorvel 256"}));
    ASSERT_TRUE(rebuild.droppedCompanyList);
    EXPECT_EQ(rebuild.droppedCompanyList->kind, ContactOutcome::Kind::CompanyListUnreadable);
    EXPECT_EQ(rebuild.droppedCompanyList->path, companyDb());
    EXPECT_FALSE(m_store->contacts().refreshContactList(m_list).droppedCompanyList) << "said once";
    EXPECT_FALSE(QFileInfo::exists(companyDb()));
    EXPECT_EQ(fileBytes(backupDir() + "/err_company.cpwl"), bytes);
    EXPECT_EQ(filesIn(backupDir()), QStringList({"err_company.cpwl"}));
}

TEST_F(ContactStoreTest, UnreadableCompanyListStaysWhenItCannotBeKept)
{
    quorvel::data::writeCompanyList(sampleCompanyList(), companyDb(), "another key");
    QDir(backupDir()).removeRecursively();
    // A plain file stands where the backup folder should be, so the move cannot happen. The load
    // still succeeds and reports the drop, but the list stays in place.
    writeBytes(backupDir(), "a file where the backup folder should be");
    const ListRebuild rebuild = m_store->contacts().loadContactList();
    EXPECT_TRUE(rebuild);
    EXPECT_TRUE(rebuild.droppedCompanyList);
    EXPECT_TRUE(QFileInfo::exists(companyDb()));
}

TEST_F(ContactStoreTest, ReadOnlyCompanyListIsMadeWritable)
{
    installSampleCompanyList();
    // The owner may only read the list; loading must give the owner write permission again.
    QFile::setPermissions(companyDb(), QFileDevice::ReadOwner);
    ASSERT_TRUE(m_store->contacts().loadContactList());
    EXPECT_TRUE(QFileInfo(companyDb()).permissions() & QFileDevice::WriteOwner);
}

TEST_F(ContactStoreTest, RefreshPointsTheConnectionAtTheCurrentDatabase)
{
    addPerson("Anna");
    refreshedList();
    // A second database gets its own contact, then the store points back at the first. The
    // refreshed list must show only the first file's contacts, so refresh reconnects to the
    // current file instead of reusing the last connection.
    m_store->contacts().setContactsDatabase(path("second.db"));
    ASSERT_TRUE(m_store->contacts().createDatabase(path("second.db")));
    ASSERT_TRUE(m_store->contacts().addContact({"Second", "S", "", "s", "p", ContactType::Person}));
    m_store->contacts().setContactsDatabase(contactsDb());
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"Anna Muster", "quorvel 256"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Personal list and selections

TEST_F(ContactStoreTest, PersonalListShowsNoPasswords)
{
    // Only persons and groups carry data here. The company entry becomes an empty item with image
    // -1, in its sorted place between "crew" and "Zed Z", and the stray item is replaced. No row
    // carries a password or list id.
    addPerson("Zed", "Z", "Zcorp", "pz");
    ASSERT_TRUE(m_store->contacts().addContact({"crew", "", "Crew desc", "crew", "pc", ContactType::Group}));
    ASSERT_TRUE(m_store->contacts().addContact({"Entry", "", "Co", "entry", "pe", ContactType::CompanyEntry}));
    m_list.appendItem(ContactListItem());
    m_store->contacts().fillPersonalList(m_list);
    ASSERT_EQ(m_list.rowCount(), 3);
    EXPECT_EQ(column(m_list, ItemObject::Name), QStringList({"crew", "", "Zed Z"}));
    EXPECT_EQ(column(m_list, ItemObject::Image), QStringList({"1", "-1", "0"}));
    EXPECT_TRUE(m_list.item(1).isEmpty()) << "other types give an item without data";
    for (const ContactListItem& item : m_list.items()) {
        EXPECT_EQ(item.text(ItemObject::Password), "");
        EXPECT_EQ(item.text(ItemObject::ListId), "");
    }
    EXPECT_EQ(m_list.itemObject(2, "userId"), "Zed_id");

    // Logged out, filling leaves the three rows untouched.
    m_store->contacts().setContactsPassword(QString());
    m_store->contacts().fillPersonalList(m_list);
    EXPECT_EQ(m_list.rowCount(), 3) << "logged out: the list is left alone";
}

TEST_F(ContactStoreTest, SelectingAnUnknownIdLeavesNsu)
{
    addPerson("Anna");
    refreshedList();
    const qint64 anna = m_list.itemObject(0, "listId").toString().toLongLong();

    ASSERT_TRUE(m_store->contacts().selectContact(anna));
    // An unknown id returns false and resets the selection to userId "nsu", with empty texts and
    // ids and type -1. Its clear() empties userId, while clear() on the password selection sets
    // "nsu" again.
    EXPECT_FALSE(m_store->contacts().selectContact(4711));
    const SelectedContact& user = m_store->contacts().selectedUser();
    EXPECT_EQ(user.userId, "nsu");
    EXPECT_EQ(QStringList({user.firstName, user.lastName, user.company, user.password, user.source}),
              QStringList({"", "", "", "", ""}));
    EXPECT_EQ(user.id, -1);
    EXPECT_EQ(user.oldId, -1);
    EXPECT_EQ(user.contactType, -1);
    m_store->contacts().selectedUser().clear();
    EXPECT_EQ(m_store->contacts().selectedUser().userId, "");

    ASSERT_TRUE(m_store->contacts().selectPasswordContact(anna));
    // "secret" and "Anna_id" are the values addPerson gives Anna.
    EXPECT_EQ(m_store->contacts().selectedPw().password, "secret");
    EXPECT_EQ(m_store->contacts().selectedPw().userId, "Anna_id");
    EXPECT_FALSE(m_store->contacts().selectPasswordContact(4711));
    EXPECT_EQ(m_store->contacts().selectedPw().userId, "nsu");
    EXPECT_EQ(m_store->contacts().selectedPw().password, "");
    m_store->contacts().selectedPw().clear();
    EXPECT_EQ(m_store->contacts().selectedPw().userId, "nsu");
}

TEST_F(ContactStoreTest, DuplicateSearchCountsGroupsAndKeepsTheLowestId)
{
    // Ids are 1 to 3 for Anna, 4 and 5 for Ben, and 6 and 7 for Cleo. Anna's identical rows and
    // Ben's rows, which share names and password but not company, are the two counted groups.
    // Cleo's rows differ in password and are not counted. Removal keeps only Anna's lowest id 1
    // and leaves both Ben and both Cleo rows, so one counted group remains.
    for (int copy = 0; copy < 3; ++copy)
        addPerson("Anna", "Alt", "ACME", "same");
    addPerson("Ben", "Bos", "ACME", "pb");
    addPerson("Ben", "Bos", "Other Ltd", "pb");
    addPerson("Cleo", "Cruz", "ACME", "pc1");
    addPerson("Cleo", "Cruz", "ACME", "pc2");

    EXPECT_EQ(m_store->contacts().countDuplicates(), 2);
    EXPECT_EQ(firstNamesIn(contactsDb(), kPassword).size(), 7);
    EXPECT_TRUE(m_store->contacts().removeDuplicates());

    DbQuery ids(m_store->contacts().localConnection(), "select id, firstname from pw order by id");
    ids.open();
    QStringList rows;
    for (ids.first(); !ids.eof(); ids.next())
        rows << QString::number(ids.fieldInteger("id")) + ids.fieldText("firstname");
    EXPECT_EQ(rows, QStringList({"1Anna", "4Ben", "5Ben", "6Cleo", "7Cleo"}));
    EXPECT_EQ(m_store->contacts().countDuplicates(), 1) << "the two that differ only in company remain";
}

} // namespace
