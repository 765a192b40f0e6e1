#pragma once

#include "Database.h"
#include "ReceivedDatabase.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::data {

class ContactListItem;
class ContactListModel;
class SqlStatement;
class IMessageSink;
class QuorvelSettings;
class LanguageTexts;

// Contact types (column t).
namespace ContactType {
constexpr int Person = 0;
constexpr int Group = 1;
constexpr int CompanyEntry = 2;
constexpr int ServiceKey = 3;
constexpr int GlobalTestKey = 4;
} // namespace ContactType

// Where a working-list entry comes from.
namespace ContactSource {
inline const QString Personal = QStringLiteral("p");
inline const QString Company = QStringLiteral("c");
inline const QString BuiltIn = QStringLiteral("L");
} // namespace ContactSource

// The user ID that stands for an unspecified user.
inline const QString kNoSpecifiedUser = QStringLiteral("nsu");

// The contact open in the contact editor or chosen on the encrypt and decrypt screens.
struct SelectedContact
{
    QString company;
    QString firstName;
    qint64 id = -1; // list id
    QString lastName;
    qint64 oldId = -1; // id in the source database
    QString password;
    QString source;
    QString userId;
    int contactType = -1;

    void clear();
};

// The contact whose password protects an exported contact file.
struct ExportPassword
{
    QString company;
    QString firstName;
    QString lastName;
    QString password;
    QString userId = kNoSpecifiedUser;

    void clear();
};

// An error of an exchange-file operation that reports by raising.
class ContactStoreError : public std::runtime_error
{
public:
    explicit ContactStoreError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A received file that opens but is not a contact file of the kind expected (a view, trigger or virtual table, a
// table or column too many or too few, a read that never ends). The message starts with text 420, "Not a contact
// file", followed by the file and what was wrong with it.
class NotAContactFile : public ContactStoreError
{
public:
    using ContactStoreError::ContactStoreError;
};

// The file steps of backups, restores, exports and installs. Tests replace single steps to make them fail.
class ContactFiles
{
public:
    virtual ~ContactFiles() = default;
    // Copies the whole file into `to` (created for its owner only, or emptied first) and flushes it to disk.
    virtual bool copyFile(const QString& from, const QString& to);
    // Renames within one file system, replacing an existing `to` in one step.
    virtual bool renameFile(const QString& from, const QString& to);
    virtual bool removeFile(const QString& path);
};

// The contact store: the personal contact database "contacts.db", the installed company list "company.db" and the
// built-in contacts, merged into an in-memory working list from which every contact list on screen is filled.
//
// GUI thread only. Every value from outside (names, ids, file contents) reaches SQL as a bound parameter.
// Files that replace a database (restore, company-list install, backups, exports) are written beside their target
// under a temporary name, proved to open with their password and renamed into place; until then the previous file
// stays where it was.
class ContactStore
{
public:
    // Opens the local connection (an empty path: a private in-memory database) and the working list; raises DbError.
    ContactStore(const QString& contactsDbPath, const QString& password, const QuorvelSettings& settings,
                 LanguageTexts& lang, IMessageSink& messages);
    ~ContactStore();
    ContactStore(const ContactStore&) = delete;
    ContactStore& operator=(const ContactStore&) = delete;

    // As the constructor, but a failure shows "Error creating PWLConnection" and gives no store.
    static std::unique_ptr<ContactStore> create(const QString& contactsDbPath, const QString& password,
                                                const QuorvelSettings& settings, LanguageTexts& lang,
                                                IMessageSink& messages);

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

    // --- contact database -----------------------------------------------------------------------------------------

    // True when the local connection is open on ContactsDbPath; else opens it when the file exists and a password
    // is held.
    bool openLocal();
    // Whether an existing file opens with the password and holds a contact file's tables and nothing else (a missing
    // file does not). A refusal is kept in lastRefusal().
    bool canOpen(const QString& file, const QString& password);
    // Why the last CanOpen, RestoreDatabase or InstallCompanyList refused a file that opened (text 420 and the
    // reason); empty when the last one did not refuse a file.
    QString lastRefusal() const { return m_lastRefusal; }
    // A new, empty contact database at the path under the held password.
    bool createDatabase(const QString& path);
    // Replaces "contacts.db" by a new database under the new password holding the starting contact.
    void resetDatabase(const QString& newPassword);
    // Re-encrypts "contacts.db"; the new password is held from then on. Refuses an empty new password.
    bool changePassword(const QString& oldPassword, const QString& newPassword);

    bool addContact(const QString& firstName, const QString& lastName, const QString& company, const QString& userId,
                    int type, const QString& password);
    // Raises DbError when the statement itself fails.
    bool updateContact(qint64 databaseId, const QString& firstName, const QString& lastName, const QString& company,
                       const QString& userId, int type, const QString& password);
    bool deleteContact(qint64 databaseId);

    // --- working list and list views ------------------------------------------------------------------------------

    bool loadContactList();
    bool fillContactList(ContactListModel& list);
    bool refreshContactList(ContactListModel& list);
    // The members of a company group (its database id), appended to the list.
    bool fillGroupMembers(qint64 groupId, ContactListModel& list);
    // The personal contacts straight from "contacts.db", without their passwords; nothing when logged out. Raises
    // DbError when the database does not open.
    void fillPersonalList(ContactListModel& list);
    bool selectContact(qint64 listId);
    bool selectPasswordContact(qint64 listId);
    // The number of duplicate groups in "contacts.db"; with deleteDuplicates the later rows of each set of equal
    // contacts are removed.
    int findDuplicates(bool deleteDuplicates);

    // --- exchange and database files ------------------------------------------------------------------------------

    // "DB_backup_YYYY-MM-dd.bak"
    static QString backupFileName(const QDate& day);
    // Side file of a database while a restore or an install runs: its path with the extension ".bak".
    static QString sideFilePath(const QString& databasePath);

    bool backupDatabase(const QString& contactsDbPath, const QString& backupFile);
    bool restoreDatabase(const QString& sourceFile, const QString& sourcePassword, const QString& currentPassword);
    // False when the copy cannot be made; later errors raise.
    bool exportDatabase(const QString& targetFile, const QString& sharePassword);
    // Writes one record; errors raise.
    bool exportContact(const QString& targetFile, const QString& sharePassword, const QString& firstName,
                       const QString& lastName, const QString& company, const QString& userId, int type,
                       const QString& password);
    // Received files are read as data only, through their own guarded read-only connection (ReceivedDatabase): a
    // file that is not a contact file of the expected kind raises NotAContactFile (or, from the bool operations,
    // gives false and lastRefusal()); "contacts.db" and the installed company list stay as they were.

    // Appends every contact of the file to "contacts.db" (all or none); errors raise.
    bool importContacts(const QString& file, const QString& password);
    // Lists the contacts of a file as FillPersonalList does; errors raise.
    bool fillListFromFile(const QString& file, const QString& password, ContactListModel& list);
    bool installCompanyList(const QString& listFile, const QString& password, const QString& companyDbPath);
    // Deletes the installed company list and rebuilds the working list; errors are shown.
    void deleteCompanyDatabase(const QString& companyDbPath);

    // The connection to "contacts.db" and the working list, for inspection.
    DbConnection& localConnection() { return m_local; }
    DbConnection& workingList() { return m_memory; }

    void setFileSteps(std::shared_ptr<ContactFiles> files);

private:
    // The working-list entry with this list id, or nothing when there is none.
    std::optional<SelectedContact> readListEntry(qint64 listId);
    void pointLocalAt(const QString& file, const QString& password);
    void configureTemporary(DbConnection& connection, const QString& file, const QString& password) const;
    static void createContactsTable(DbConnection& connection);
    static void bindContact(SqlStatement& statement, const QString& firstName, const QString& lastName,
                            const QString& company, const QString& userId, qint64 type, const QString& password);
    static void insertContact(DbConnection& connection, const QString& firstName, const QString& lastName,
                              const QString& company, const QString& userId, qint64 type, const QString& password);
    static void makeWritable(const QString& path);
    QString text(int number) const;
    void show(const QString& message) const;

    void loadPersonalPart();
    static void copyContacts(SqlStatement& read, SqlStatement& insert, const QString& source, qint64& listId);
    void insertBuiltInContacts(SqlStatement& insert, qint64& listId);
    // Brings the company rows and members of the working list up to date with "company.db".
    void loadCompanyList();
    void copyCompanyPart(ReceivedDatabase& list);
    void copyCompanyMembers(ReceivedDatabase& list);
    bool ensureCompanyMembers();
    void dropCompanyPart();
    void discardUnreadableCompanyList();
    QList<ContactListItem> sortedWorkingListItems();
    // A contact row as listed: first name, last name, company, user ID and the stored type.
    struct ListedContact
    {
        QString firstName, lastName, company, userId;
        qint64 type = 0;
    };
    static void fillPersonalItems(const QList<ListedContact>& contacts, ContactListModel& list);

    // Opens a received file with its expected tables; a refusal of its content becomes NotAContactFile.
    std::unique_ptr<ReceivedDatabase> openReceived(const QString& file, const QString& password,
                                                   const QList<ExpectedTable>& tables);
    bool isOwnDatabase(const QString& file) const;
    void refused(const std::exception& error);
    void writeContactsDatabase(const QString& file, const QString& password, const QList<QVariantList>& rows);

    void settleSideFile(const QString& databasePath);
    void placeCopy(const QString& from, const QString& target, const std::optional<QString>& password, bool stampTimes);
    void reencrypt(const QString& file, const QString& password, const QString& newPassword);
    bool replaceDatabaseFile(const QString& newFile, const QString& databasePath, const QString& password);

    const QuorvelSettings& m_settings;
    LanguageTexts& m_lang;
    IMessageSink& m_messages;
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
    QString m_lastRefusal;
};

} // namespace quorvel::data
