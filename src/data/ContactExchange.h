#pragma once

#include "Contact.h"
#include "ContactOutcome.h"

#include <QDate>
#include <QString>

#include <memory>

namespace quorvel::data {

class ContactDatabase;
class ContactFiles;
class ContactListModel;

// The files contacts travel in and are kept safe by: backups and restores of "contacts.db", exchange files (".pwl",
// one record or the whole list), imports, and the installed company list "company.db" (from a ".cpwl").
//
// Files that replace a database (restore, company-list install, backups, exports) are written beside their target
// under a temporary name, proved to open with their password and renamed into place; until then the previous file
// stays where it was. Received files are read as data only, through their own guarded read-only connection
// (ReceivedDatabase): a file that is not a contact file of the expected kind gives NotAContactFile, and
// "contacts.db" and the installed company list stay as they were. GUI thread only.
class ContactExchange
{
public:
    explicit ContactExchange(ContactDatabase& contacts);
    ~ContactExchange();
    ContactExchange(const ContactExchange&) = delete;
    ContactExchange& operator=(const ContactExchange&) = delete;

    // "DB_backup_YYYY-MM-dd.bak"
    static QString backupFileName(const QDate& day);
    // Side file of a database while a restore or an install runs: its path with the extension ".bak".
    static QString sideFilePath(const QString& databasePath);

    ContactOutcome backupDatabase(const QString& contactsDbPath, const QString& backupFile);
    // Puts the contacts of the source in place of "contacts.db", encrypted under the current password (which is
    // held from then on).
    ContactOutcome restoreDatabase(const QString& sourceFile, const QString& sourcePassword,
                                   const QString& currentPassword);
    // The whole personal list, re-encrypted under the share password.
    ContactOutcome exportDatabase(const QString& targetFile, const QString& sharePassword);
    // One record under the share password.
    ContactOutcome exportContact(const QString& targetFile, const QString& sharePassword, const Contact& contact);
    // Appends every contact of the file to "contacts.db" (all or none).
    ContactOutcome importContacts(const QString& file, const QString& password);
    // Lists the contacts of a file as ContactDatabase::fillPersonalList does.
    ContactOutcome fillListFromFile(const QString& file, const QString& password, ContactListModel& list);
    ContactOutcome installCompanyList(const QString& listFile, const QString& password, const QString& companyDbPath);
    // Deletes the installed company list and rebuilds the working list.
    ContactOutcome deleteCompanyDatabase(const QString& companyDbPath);

    void setFileSteps(std::shared_ptr<ContactFiles> files);

private:
    bool opens(const QString& file, const QString& password);
    void reencrypt(const QString& file, const QString& password, const QString& newPassword);
    void writeContactsDatabase(const QString& file, const QString& password, const QList<QVariantList>& rows);

    ContactDatabase& m_contacts;
    std::shared_ptr<ContactFiles> m_files;
};

} // namespace quorvel::data
