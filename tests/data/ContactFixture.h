/*
 * A Google Test fixture and helper set for contact-store tests, built inside a temporary folder. A
 * language database is created once per suite and shared. Each test gets fake known folders under
 * its own temporary folder, settings that point the contacts database into a settings folder and
 * carry an email and organisation key, and a fresh ContactStore whose contacts database is created
 * with a fixed password. Helpers read and write raw bytes, check whether an encrypted SQLite file
 * opens with a given password, list stored first names, flatten a contact list column and write or
 * install company lists.
 */
#pragma once

// A contact store in a temporary installation: settings with folders and an organisation, the language texts,
// and helpers to build company lists with the company-list writer.
#include "CompanyList.h"
#include "ContactFiles.h"
#include "ContactListModel.h"
#include "ContactStore.h"
#include "Database.h"
#include "FakeKnownFolders.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace contact_test {

using namespace quorvel::data;

inline const QString kEmail = QStringLiteral("anna@example.org");
inline const QString kCompanyKey = QStringLiteral("K3y-Örg");
inline const QString kPassword = QStringLiteral("db-Pässwort 1");

// A missing or unreadable file gives an empty array, so it reads the same as an empty file.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first; the ASSERT_TRUE below returns only from this helper, not from
    // the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

inline bool opensWith(const QString& file, const QString& password)
{
    // A path that is not a regular file is reported as false without building a connection at all.
    if (!QFileInfo(file).isFile())
        return false;
    DbConnection connection(
        {"DriverID=SQLite", "Encrypt=aes-256", "OpenMode=ReadWrite", "JournalMode=Delete", "LockingMode=Normal"});
    connection.setDatabase(file);
    connection.setPassword(password);
    // Any DbError thrown by open counts as not opening; nothing else is caught.
    try {
        connection.open();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// First names of the rows of a file's (or database's) pw table, in id order.
inline QStringList firstNamesIn(const QString& file, const QString& password)
{
    // Unlike opensWith, errors are not caught here, so a failing open or query reaches the test.
    DbConnection connection({"DriverID=SQLite", "Encrypt=aes-256", "OpenMode=ReadWrite"});
    connection.setDatabase(file);
    connection.setPassword(password);
    DbQuery query(connection, "select firstname from pw order by id");
    query.open();
    QStringList names;
    for (query.first(); !query.eof(); query.next())
        names << query.fieldText("firstname");
    return names;
}

inline QStringList column(const ContactListModel& list, ItemObject object)
{
    QStringList values;
    // The image column is turned into its number as text, so every column compares as a
    // QStringList.
    for (const ContactListItem& item : list.items())
        values << (object == ItemObject::Image ? QString::number(item.image()) : item.text(object));
    return values;
}

// The row whose "name" is the text, or -1.
inline int rowOf(const ContactListModel& list, const QString& text1)
{
    // A linear scan; with duplicate names the lowest row wins.
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.item(row).text(ItemObject::Name) == text1)
            return row;
    }
    return -1;
}

// Files in a folder whose names start with the prefix (temporary files left behind show up here).
inline QStringList filesIn(const QString& folder)
{
    // Lists every file, hidden and system ones included, sorted by name; folders are left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class ContactStoreTest : public ::testing::Test
{
protected:
    // Built once for the whole suite; each fixture's constructor points its own LanguageTexts at
    // this same file.
    static void SetUpTestSuite()
    {
        s_languageDir = std::make_unique<QTemporaryDir>();
        LanguageTexts lang;
        lang.setDatabaseFile(s_languageDir->filePath("language.db"));
        ASSERT_TRUE(lang.createLanguageDatabase());
    }
    // Resetting the pointer deletes the temporary folder and the language database in it.
    static void TearDownTestSuite() { s_languageDir.reset(); }

    // Members are set up in declaration order, so m_dir already exists when m_folders uses its
    // path, and m_lang and m_folders exist before m_settings takes them.
    ContactStoreTest()
        : m_folders(m_dir.path() + "/home/Documents", m_dir.path() + "/home/.config", m_dir.path() + "/program")
        , m_settings(m_lang, m_folders)
    {
        m_lang.setDatabaseFile(s_languageDir->filePath("language.db"));
        m_settings.paths().setupFolders(QString(), false);
        // The settings folder is made by hand because the contacts and company databases live in
        // it.
        QDir().mkpath(settingsFolder());
        m_settings.paths().setContactsDb(contactsDb());
        m_settings.user().setEmail(kEmail);
        m_settings.setOrganisationValues("Example Ltd", "anna", kCompanyKey, QString(), QString());
    }

    void SetUp() override
    {
        // As the window does: an empty store first, then the database and its password.
        m_store = ContactStore::create(QString(), QString(), m_settings, m_lang);
        ASSERT_TRUE(m_store);
        m_store->contacts().setCompanyDatabase(companyDb());
        m_store->contacts().setContactsDatabase(contactsDb());
        m_store->contacts().setContactsPassword(kPassword);
        // The database is created only after its file and password are set on the store.
        ASSERT_TRUE(m_store->contacts().createDatabase(contactsDb()));
    }

    QString settingsFolder() const { return m_dir.path() + "/home/.config/Quorvel/Settings"; }
    QString contactsDb() const { return settingsFolder() + "/contacts.db"; }
    QString companyDb() const { return settingsFolder() + "/company.db"; }
    QString backupDir() const { return m_settings.paths().backupDir(); }
    QString exportDir() const { return m_settings.paths().exportDbDir(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The same derived password is used to write company lists and to install them, so the two
    // must match.
    QString companyPassword() const { return companyListPassword(kEmail, kCompanyKey); }

    void addPerson(const QString& firstName, const QString& lastName = "Muster", const QString& company = "ACME",
                   const QString& password = "secret")
    {
        ASSERT_TRUE(m_store->contacts().addContact(
            {firstName, lastName, company, firstName + "_id", password, ContactType::Person}));
    }

    // Two entries: "Sales" (id 10) with three members, "Board" (id 20) with one.
    static CompanyListContent sampleCompanyList()
    {
        CompanyListContent content;
        content.entries = {
            {10, "Sales", "", "Example Ltd", "sales-pw", "sales", 2},
            {20, "Board", "", "Example Ltd", "board-pw", "board", 2},
        };
        content.members = {
            {"Zoe", "Zeller", "North", "Lead", "zoe@example.org", "+1 555", "", 10},
            {"adam", "Ames", "", "", "", "", "", 10},
            {"Bea", "Berg", "South", "", "bea@example.org", "", "+2 666", 10},
            {"Carl", "Chair", "", "Chair", "", "", "", 20},
        };
        return content;
    }

    QString writeCompanyList(const CompanyListContent& content, const QString& name = "list.cpwl")
    {
        const QString file = path(name);
        quorvel::data::writeCompanyList(content, file, companyPassword());
        return file;
    }

    void installSampleCompanyList()
    {
        ASSERT_TRUE(m_store->exchange().installCompanyList(writeCompanyList(sampleCompanyList()), companyPassword(),
                                                           companyDb()));
    }

    // The working list as the contact list shows it.
    ContactListModel& refreshedList()
    {
        // EXPECT rather than ASSERT, so a failed refresh still returns the list.
        EXPECT_TRUE(m_store->contacts().refreshContactList(m_list));
        return m_list;
    }

    // Static inline, so the suite-level setup and every fixture instance share the same language
    // folder.
    static inline std::unique_ptr<QTemporaryDir> s_languageDir;
    QTemporaryDir m_dir;
    quorvel::test::FakeKnownFolders m_folders;
    LanguageTexts m_lang;
    QuorvelSettings m_settings;
    std::unique_ptr<ContactStore> m_store;
    ContactListModel m_list;
};

} // namespace contact_test
