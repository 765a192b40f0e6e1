// The contact store's exchange and database files: backups, restores, exports, imports and company lists.
//
// A file that replaces another is first written beside it under a temporary name and proved to open with its
// password; only then is it renamed into place. A database that is replaced moves to its side file (".bak") until
// the new one opens, so a failure at any step leaves the previous database where it was.
#include "ContactStore.h"

#include "QuorvelSettings.h"
#include "ContactListModel.h"
#include "ContactSchema.h"
#include "SqlStatement.h"
#include "FileUtils.h"
#include "OutputFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace quorvel::data {

using namespace ContactSchema;

namespace {

// A file reserved beside its target (created exclusively, readable by its owner only), and removed again unless it
// was renamed away. The database layer writes it by its path.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QString& target)
    {
        try {
            platform::OutputFolder folder(QFileInfo(target).absolutePath());
            m_file = folder.CreateFile();
            m_file->Finish();
        } catch (const platform::FileWriteError& error) {
            throw ContactStoreError(error.Message());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    QString path() const { return m_file->TemporaryPath(); }

private:
    std::unique_ptr<platform::OutputFile> m_file;
};

void stampNow(const QString& path)
{
    const QDateTime now = QDateTime::currentDateTime();
    platform::SetFileTimes(path, now, now, now);
}

void requireFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        throw ContactStoreError(QStringLiteral("%1 does not exist").arg(file));
}

struct ContactRecord
{
    QString firstName;
    QString lastName;
    QString company;
    QString password;
    QString userId;
    qint64 type = 0;
};

} // namespace

// -------------------------------------------------------------------------------------------------------------------
// File steps

bool ContactFiles::copyFile(const QString& from, const QString& to)
{
    // The copy is about to replace a file; it reaches the disk before the rename does.
    try {
        platform::CopyFileContents(from, to);
        return true;
    } catch (const platform::FileWriteError&) {
        return false;
    }
}

bool ContactFiles::renameFile(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

bool ContactFiles::removeFile(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// -------------------------------------------------------------------------------------------------------------------
// Helpers

QString ContactStore::BackupFileName(const QDate& day)
{
    return QStringLiteral("DB_backup_") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".bak");
}

QString ContactStore::SideFilePath(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    return info.path() + '/' + info.completeBaseName() + QStringLiteral(".bak");
}

// A side file beside an existing database is left over and goes; beside a missing database it is the database of a
// run that stopped between its two renames, and goes back into place.
void ContactStore::settleSideFile(const QString& databasePath)
{
    const QString side = SideFilePath(databasePath);
    if (!QFileInfo::exists(side))
        return;
    makeWritable(side);
    const bool settled
        = QFileInfo::exists(databasePath) ? m_files->removeFile(side) : m_files->renameFile(side, databasePath);
    if (!settled)
        throw ContactStoreError(QStringLiteral("cannot clear %1").arg(side));
}

// Copies a file beside its target, checks the copy and renames it into place.
void ContactStore::placeCopy(const QString& from, const QString& target, const std::optional<QString>& password,
                         bool stampTimes)
{
    requireFile(from);
    TemporaryFile copy(target);
    if (!m_files->copyFile(from, copy.path()) || QFileInfo(copy.path()).size() != QFileInfo(from).size())
        throw ContactStoreError(QStringLiteral("cannot copy %1").arg(from));
    if (password && !CanOpen(copy.path(), *password))
        throw ContactStoreError(QStringLiteral("the copy of %1 does not open").arg(from));
    if (stampTimes)
        stampNow(copy.path());
    if (!m_files->renameFile(copy.path(), target))
        throw ContactStoreError(QStringLiteral("cannot replace %1").arg(target));
}

void ContactStore::reencrypt(const QString& file, const QString& password, const QString& newPassword)
{
    DbConnection connection;
    configureTemporary(connection, file, password);
    connection.setNewPassword(newPassword);
    connection.open();
    connection.close();
}

// Puts a complete new database file in place of a database. The previous file waits in the side file until the new
// one opens with the password; on any failure it goes back.
bool ContactStore::replaceDatabaseFile(const QString& newFile, const QString& databasePath, const QString& password)
{
    if (!CanOpen(newFile, password))
        return false;
    const QString side = SideFilePath(databasePath);
    const bool hadDatabase = QFileInfo::exists(databasePath);
    if (hadDatabase && !m_files->renameFile(databasePath, side))
        return false;
    if (!m_files->renameFile(newFile, databasePath)) {
        if (hadDatabase)
            m_files->renameFile(side, databasePath);
        return false;
    }
    if (!CanOpen(databasePath, password)) {
        if (hadDatabase)
            m_files->renameFile(side, databasePath);
        else
            m_files->removeFile(databasePath);
        return false;
    }
    if (hadDatabase)
        m_files->removeFile(side);
    return true;
}

// -------------------------------------------------------------------------------------------------------------------
// Backup and restore

bool ContactStore::BackupDatabase(const QString& contactsDbPath, const QString& backupFile)
{
    m_local.close();
    try {
        // The copy of a personal database is proved to open whenever its password is known.
        const std::optional<QString> password
            = m_contactsPassword.isEmpty() ? std::nullopt : std::optional<QString>(m_contactsPassword);
        placeCopy(contactsDbPath, backupFile, password, true);
        const QString companyDb = QFileInfo(contactsDbPath).absolutePath() + QStringLiteral("/company.db");
        if (QFileInfo(companyDb).isFile())
            placeCopy(companyDb, QFileInfo(backupFile).absolutePath() + QStringLiteral("/bak_company.cpwl"),
                      std::nullopt, true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ContactStore::RestoreDatabase(const QString& sourceFile, const QString& sourcePassword, const QString& currentPassword)
{
    m_local.close();
    const QString database = m_contactsDbPath;
    const bool reencrypting = sourcePassword != currentPassword;
    // Re-encrypting under an empty password would leave the contacts unencrypted on disk.
    if (database.isEmpty() || !QFileInfo(sourceFile).isFile() || (reencrypting && currentPassword.isEmpty()))
        return false;
    try {
        settleSideFile(database);
        TemporaryFile copy(database);
        if (!m_files->copyFile(sourceFile, copy.path()))
            return false;
        if (reencrypting)
            reencrypt(copy.path(), sourcePassword, currentPassword);
        if (!replaceDatabaseFile(copy.path(), database, currentPassword))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    if (reencrypting)
        m_contactsPassword = currentPassword;
    return true;
}

// -------------------------------------------------------------------------------------------------------------------
// Exchange files

bool ContactStore::ExportDatabase(const QString& targetFile, const QString& sharePassword)
{
    const QString database = m_local.database();
    // A whole list is never written without a password.
    if (sharePassword.isEmpty() || database.isEmpty() || !QFileInfo(database).isFile())
        return false;
    m_local.close();
    std::optional<TemporaryFile> copy;
    try {
        copy.emplace(targetFile);
    } catch (const ContactStoreError&) {
        return false;
    }
    if (!m_files->copyFile(database, copy->path()))
        return false;

    reencrypt(copy->path(), m_contactsPassword, sharePassword);
    if (!CanOpen(copy->path(), sharePassword))
        throw ContactStoreError(QStringLiteral("the export does not open with its password"));
    stampNow(copy->path());
    if (!m_files->renameFile(copy->path(), targetFile))
        throw ContactStoreError(QStringLiteral("cannot write %1").arg(targetFile));
    return true;
}

bool ContactStore::ExportContact(const QString& targetFile, const QString& sharePassword, const QString& firstName,
                             const QString& lastName, const QString& company, const QString& userId, int type,
                             const QString& password)
{
    if (sharePassword.isEmpty())
        throw ContactStoreError(QStringLiteral("an exchange file needs a password"));
    TemporaryFile file(targetFile);
    {
        DbConnection exchange;
        configureTemporary(exchange, file.path(), sharePassword);
        createContactsTable(exchange);
        insertContact(exchange, firstName, lastName, company, userId, type, password);
    }
    if (!CanOpen(file.path(), sharePassword))
        throw ContactStoreError(QStringLiteral("the exchange file does not open with its password"));
    if (!m_files->renameFile(file.path(), targetFile))
        throw ContactStoreError(QStringLiteral("cannot write %1").arg(targetFile));
    return true;
}

bool ContactStore::ImportContacts(const QString& file, const QString& password)
{
    requireFile(file);
    // Read first: the file may be "contacts.db" itself, which cannot be read and written at once.
    QList<ContactRecord> records;
    {
        DbConnection source;
        configureTemporary(source, file, password);
        SqlStatement read(source, QStringLiteral("Select * from pw order by firstname"));
        const int firstName = read.column(QStringLiteral("firstname"));
        const int lastName = read.column(QStringLiteral("lastname"));
        const int pw = read.column(QStringLiteral("pw"));
        const int company = read.column(QStringLiteral("company"));
        const int type = read.column(QStringLiteral("t"));
        const int uid = read.column(QStringLiteral("uid"));
        while (read.step()) {
            records.append({read.text(firstName), read.text(lastName), read.text(company), read.text(pw),
                            read.text(uid), read.integer(type)});
        }
    }
    if (!OpenLocal())
        throw ContactStoreError(QStringLiteral("the contact database is not open"));
    SqlTransaction transaction(m_local);
    {
        SqlStatement insert(m_local, kInsertContact);
        for (const ContactRecord& record : std::as_const(records)) {
            bindContact(insert, record.firstName, record.lastName, record.company, record.userId, record.type,
                        record.password);
            insert.execute();
        }
    }
    transaction.commit();
    return true;
}

bool ContactStore::FillListFromFile(const QString& file, const QString& password, ContactListModel& list)
{
    requireFile(file);
    DbConnection source;
    configureTemporary(source, file, password);
    fillPersonalItems(source, list);
    return true;
}

// -------------------------------------------------------------------------------------------------------------------
// Company lists

bool ContactStore::InstallCompanyList(const QString& listFile, const QString& password, const QString& companyDbPath)
{
    try {
        makeWritable(companyDbPath);
        settleSideFile(companyDbPath);
        if (!CanOpen(listFile, password))
            return false;
        TemporaryFile copy(companyDbPath);
        if (!m_files->copyFile(listFile, copy.path()))
            return false;
        return replaceDatabaseFile(copy.path(), companyDbPath, password);
    } catch (const std::exception&) {
        return false;
    }
}

void ContactStore::DeleteCompanyDatabase(const QString& companyDbPath)
{
    try {
        if (QFileInfo::exists(companyDbPath)) {
            makeWritable(companyDbPath);
            if (!m_files->removeFile(companyDbPath))
                throw ContactStoreError(QStringLiteral("cannot delete %1").arg(companyDbPath));
        }
        LoadContactList();
    } catch (const std::exception& error) {
        show(QString::fromUtf8(error.what()));
    }
}

// The company list that did not open is kept for the organisation's support as "err_company.cpwl" in the backup
// folder, and removed from its place only once that copy exists.
void ContactStore::discardUnreadableCompanyList()
{
    show(text(60) + QStringLiteral("\n\n") + text(242) + '\n' + text(243));
    QString folder = m_settings.Paths().BackupDir();
    if (folder.isEmpty())
        folder = QFileInfo(m_companyDbPath).absolutePath();
    try {
        QDir().mkpath(folder);
        placeCopy(m_companyDbPath, folder + QStringLiteral("/err_company.cpwl"), std::nullopt, false);
        makeWritable(m_companyDbPath);
        m_files->removeFile(m_companyDbPath);
    } catch (const std::exception&) {
        // The list stays where it is; the next rebuild tries again.
    }
}

} // namespace quorvel::data
