#pragma once

#include "Contact.h"
#include "ContactOutcome.h"
#include "Database.h"
#include "TextIds.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel::data {

class ContactFiles;
class ContactListItem;
class ContactListModel;
class ReceivedDatabase;
class SqlStatement;
class QuorvelSettings;
class LanguageTexts;

// The personal contact database "contacts.db" with the password that opens it, and the working list: the personal
// contacts, the installed company list "company.db" and the built-in contacts merged in memory, from which every
// contact list on screen is filled. Holds the two selection records.
//
// GUI thread only. Every value from outside (names, ids, file contents) reaches SQL as a bound parameter.
class ContactDatabase
{
public:
    // Opens the local connection (an empty path: a private in-memory database) and the working list; raises DbError.
    ContactDatabase(const QString& contactsDbPath, const QString& password, const QuorvelSettings& settings,
                    LanguageTexts& lang);
    ~ContactDatabase();
    ContactDatabase(const ContactDatabase&) = delete;
    ContactDatabase& operator=(const ContactDatabase&) = delete;

    SelectedContact& selectedUser() { return m_selectedUser; }
    ExportPassword& selectedPw() { return m_selectedPw; }

    QString contactsDbPath() const { return m_contactsDbPath; }
    QString contactsPassword() const { return m_contactsPassword; }
    QString companyDbPath() const { return m_companyDbPath; }
    QString companyPassword() const { return m_companyPassword; }
    // Set the field only; an open connection is not touched.
    void setContactsDatabase(const QString& path) { m_contactsDbPath = path; }
    void setContactsPassword(const QString& password) { m_contactsPassword = password; }
    void setCompanyDatabase(const QString& path) { m_companyDbPath = path; }
    void setCompanyPassword(const QString& password) { m_companyPassword = password; }

    // --- the database file ----------------------------------------------------------------------------------------

    // True when the local connection is open on ContactsDbPath; else opens it when the file exists and a password
    // is held.
    bool openLocal();
    // Whether an existing file opens with the password and holds a contact file's tables and nothing else: Done,
    // FileMissing, DoesNotOpen or NotAContactFile.
    ContactOutcome canOpen(const QString& file, const QString& password);
    // A new, empty contact database at the path under the held password.
    ContactOutcome createDatabase(const QString& path);
    // Replaces "contacts.db" by a new database under the new password holding the starting contact. The steps go on
    // after a failure; the outcome is the first failure.
    ContactOutcome resetDatabase(const QString& newPassword);
    // Re-encrypts "contacts.db"; the new password is held from then on. Refuses an empty new password.
    ContactOutcome changePassword(const QString& oldPassword, const QString& newPassword);

    // --- contacts -------------------------------------------------------------------------------------------------

    ContactOutcome addContact(const Contact& contact);
    ContactOutcome updateContact(qint64 databaseId, const Contact& contact);
    ContactOutcome deleteContact(qint64 databaseId);
    // The number of groups of duplicate contacts in "contacts.db" (equal first name, last name and password).
    int countDuplicates();
    // Removes the later rows of each set of contacts equal in first name, last name, company and password.
    ContactOutcome removeDuplicates();

    // --- working list and list views ------------------------------------------------------------------------------

    ListRebuild loadContactList();
    bool fillContactList(ContactListModel& list);
    // Points the local connection at ContactsDbPath and ContactsPassword, rebuilds and fills the list.
    ListRebuild refreshContactList(ContactListModel& list);
    // The members of a company group (its database id), appended to the list.
    bool fillGroupMembers(qint64 groupId, ContactListModel& list);
    // The personal contacts straight from "contacts.db", without their passwords; nothing when logged out.
    ContactOutcome fillPersonalList(ContactListModel& list);
    bool selectContact(qint64 listId);
    bool selectPasswordContact(qint64 listId);

    // A contact row as listed: first name, last name, company, user ID and the stored type.
    struct ListedContact
    {
        QString firstName, lastName, company, userId;
        qint64 type = 0;
    };
    // Rows as an export shows them: names, company and user ID, never the passwords; sorted by first name.
    static void fillPersonalItems(const QList<ListedContact>& contacts, ContactListModel& list);

    // The connection to "contacts.db" and the working list, for inspection and for the exchange files.
    DbConnection& localConnection() { return m_local; }
    DbConnection& workingList() { return m_memory; }
    // Settings and values of the local connection on another file and password.
    void configureTemporary(DbConnection& connection, const QString& file, const QString& password) const;
    // A fresh configuration of the local connection, which also drops a new password left pending by a failed
    // re-encryption.
    void pointLocalAt(const QString& file, const QString& password);
    bool isOwnDatabase(const QString& file) const;
    static void createContactsTable(DbConnection& connection);
    static void bindContact(SqlStatement& statement, const Contact& contact);
    static void insertContact(DbConnection& connection, const Contact& contact);

    void setFileSteps(std::shared_ptr<ContactFiles> files);

private:
    // The working-list entry with this list id, or nothing when there is none.
    std::optional<SelectedContact> readListEntry(qint64 listId);
    QString text(TextId number) const;

    void loadPersonalPart();
    static void copyContacts(SqlStatement& read, SqlStatement& insert, const QString& source, qint64& listId);
    void insertBuiltInContacts(SqlStatement& insert, qint64& listId);
    // Brings the company rows and members of the working list up to date with "company.db"; the list that does not
    // open is taken out of use and reported.
    std::optional<ContactOutcome> loadCompanyList();
    void copyCompanyPart(ReceivedDatabase& list);
    void copyCompanyMembers(ReceivedDatabase& list);
    bool ensureCompanyMembers();
    void dropCompanyPart();
    void discardUnreadableCompanyList();
    QList<ContactListItem> sortedWorkingListItems();

    const QuorvelSettings& m_settings;
    LanguageTexts& m_lang;
    std::shared_ptr<ContactFiles> m_files;

    QString m_contactsDbPath;
    QString m_contactsPassword;
    QString m_companyDbPath;
    QString m_companyPassword;
    DbConnection m_local;
    DbConnection m_memory;

    // The file the company rows of the working list were copied from, as it was then. A company list of tens of
    // thousands of entries is copied again only when the file or its password changes.
    struct CompanyListStamp
    {
        QString path;
        QString password;
        qint64 size = -1;
        qint64 modifiedMs = 0;
        qint64 changedMs = 0;
        bool operator==(const CompanyListStamp&) const = default;
    };
    static CompanyListStamp stampOf(const QString& path, const QString& password);
    std::optional<CompanyListStamp> m_companyListLoaded;
    bool m_companyMembersCopied = false;
    // The company rows as sorted list items, built once per copy of the company list.
    struct SortedItems;
    std::shared_ptr<const SortedItems> m_companyItems;
    SelectedContact m_selectedUser;
    ExportPassword m_selectedPw;
};

} // namespace quorvel::data
