// The contact store's exchange and database files: backups, restores, exports, imports and company lists.
//
// A file that replaces another is first written beside it under a temporary name and proved to open with its
// password; only then is it renamed into place. A database that is replaced moves to its side file (".bak") until
// the new one opens, so a failure at any step leaves the previous database where it was.
#include "ContactStore.h"

#include "ContactListModel.h"
#include "ContactSchema.h"
#include "FileUtils.h"
#include "OutputFolder.h"
#include "QuorvelSettings.h"
#include "SqlStatement.h"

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
            m_file = folder.createFile();
            m_file->finish();
        } catch (const platform::FileWriteError& error) {
            throw ContactStoreError(error.message());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    QString path() const { return m_file->temporaryPath(); }

private:
    std::unique_ptr<platform::OutputFile> m_file;
};

void stampNow(const QString& path)
{
    const QDateTime now = QDateTime::currentDateTime();
    platform::setFileTimes(path, now, now, now);
}

void requireFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        throw ContactStoreError(QStringLiteral("%1 does not exist").arg(file));
}

// A contact type as stored; NULL counts as a person, anything that is no whole number as an unknown type.
qint64 contactType(const QVariant& value)
{
    if (value.isNull())
        return ContactType::Person;
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double)
        return -1;
    bool whole = false;
    const qint64 number = value.toString().trimmed().toLongLong(&whole);
    return whole ? number : -1;
}

QString variantText(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

// The values of a pw row in the order of its columns: id, firstname, lastname, company, pw, uid, t.
enum PwColumn { PwId, PwFirstName, PwLastName, PwCompany, PwPassword, PwUserId, PwType };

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
        platform::copyFileContents(from, to);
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

QString ContactStore::backupFileName(const QDate& day)
{
    return QStringLiteral("DB_backup_") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".bak");
}

QString ContactStore::sideFilePath(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    return info.path() + '/' + info.completeBaseName() + QStringLiteral(".bak");
}

// A side file beside an existing database is left over and goes; beside a missing database it is the database of a
// run that stopped between its two renames, and goes back into place.
void ContactStore::settleSideFile(const QString& databasePath)
{
    const QString side = sideFilePath(databasePath);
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
    if (password && !canOpen(copy.path(), *password))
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
    if (!canOpen(newFile, password))
        return false;
    const QString side = sideFilePath(databasePath);
    const bool hadDatabase = QFileInfo::exists(databasePath);
    if (hadDatabase && !m_files->renameFile(databasePath, side))
        return false;
    if (!m_files->renameFile(newFile, databasePath)) {
        if (hadDatabase)
            m_files->renameFile(side, databasePath);
        return false;
    }
    if (!canOpen(databasePath, password)) {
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

bool ContactStore::backupDatabase(const QString& contactsDbPath, const QString& backupFile)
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

// The backup is read as data: its rows go into a new database of our own under the current password, which then
// takes the place of "contacts.db". Nothing of the backup but its rows reaches the database we write to.
bool ContactStore::restoreDatabase(const QString& sourceFile, const QString& sourcePassword,
                                   const QString& currentPassword)
{
    m_lastRefusal.clear();
    m_local.close();
    const QString database = m_contactsDbPath;
    const bool reencrypting = sourcePassword != currentPassword;
    // Re-encrypting under an empty password would leave the contacts unencrypted on disk.
    if (database.isEmpty() || !QFileInfo(sourceFile).isFile() || (reencrypting && currentPassword.isEmpty()))
        return false;
    try {
        settleSideFile(database);
        QList<QVariantList> rows;
        {
            // A copy of our own to read, so the source stays as it is whatever happens while it is read.
            TemporaryFile copy(database);
            if (!m_files->copyFile(sourceFile, copy.path()))
                return false;
            try {
                const auto source = openReceived(copy.path(), sourcePassword, contactFileTables());
                source->readRows(QStringLiteral("pw"), [&rows](qint64, const QVariantList& values) { rows << values; });
            } catch (const NotAContactFile& error) {
                // The user chose the source, not our copy of it: the refusal names the source.
                throw NotAContactFile(QString::fromUtf8(error.what()).replace(copy.path(), sourceFile));
            }
        }
        TemporaryFile rebuilt(database);
        writeContactsDatabase(rebuilt.path(), currentPassword, rows);
        if (!replaceDatabaseFile(rebuilt.path(), database, currentPassword))
            return false;
    } catch (const NotAContactFile& error) {
        refused(error);
        return false;
    } catch (const std::exception&) {
        return false;
    }
    if (reencrypting)
        m_contactsPassword = currentPassword;
    return true;
}

void ContactStore::writeContactsDatabase(const QString& file, const QString& password, const QList<QVariantList>& rows)
{
    DbConnection target;
    configureTemporary(target, file, password);
    createContactsTable(target);
    SqlTransaction transaction(target);
    {
        SqlStatement insert(target,
                            QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t) "
                                           "values (:id, :fn, :ln, :company, :pw, :uid, :t)"));
        const int parameters[] = {
            insert.parameter(QStringLiteral("id")), insert.parameter(QStringLiteral("fn")),
            insert.parameter(QStringLiteral("ln")), insert.parameter(QStringLiteral("company")),
            insert.parameter(QStringLiteral("pw")), insert.parameter(QStringLiteral("uid")),
            insert.parameter(QStringLiteral("t")),
        };
        for (const QVariantList& row : rows) {
            for (int column = PwId; column <= PwType; ++column)
                insert.bindValue(parameters[column], row.at(column));
            insert.execute();
        }
    }
    transaction.commit();
}

// -------------------------------------------------------------------------------------------------------------------
// Exchange files

bool ContactStore::exportDatabase(const QString& targetFile, const QString& sharePassword)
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
    if (!canOpen(copy->path(), sharePassword))
        throw ContactStoreError(QStringLiteral("the export does not open with its password"));
    stampNow(copy->path());
    if (!m_files->renameFile(copy->path(), targetFile))
        throw ContactStoreError(QStringLiteral("cannot write %1").arg(targetFile));
    return true;
}

bool ContactStore::exportContact(const QString& targetFile, const QString& sharePassword, const QString& firstName,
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
    if (!canOpen(file.path(), sharePassword))
        throw ContactStoreError(QStringLiteral("the exchange file does not open with its password"));
    if (!m_files->renameFile(file.path(), targetFile))
        throw ContactStoreError(QStringLiteral("cannot write %1").arg(targetFile));
    return true;
}

bool ContactStore::importContacts(const QString& file, const QString& password)
{
    requireFile(file);
    // Read first: the file may be "contacts.db" itself, which cannot be read and written at once.
    QList<ContactRecord> records;
    {
        const auto source = openReceived(file, password, contactFileTables());
        source->readRows(
            QStringLiteral("pw"),
            [&records](qint64, const QVariantList& row) {
                const QVariant& type = row.at(PwType);
                bool whole = type.isNull() || type.typeId() == QMetaType::LongLong;
                const qint64 number = type.isNull() ? 0 : variantText(type).trimmed().toLongLong(&whole);
                if (!whole)
                    throw DbError(QStringLiteral("column t holds no integer"));
                records.append({variantText(row.at(PwFirstName)), variantText(row.at(PwLastName)),
                                variantText(row.at(PwCompany)), variantText(row.at(PwPassword)),
                                variantText(row.at(PwUserId)), number});
            },
            QStringLiteral("firstname"));
    }
    if (!openLocal())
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

bool ContactStore::fillListFromFile(const QString& file, const QString& password, ContactListModel& list)
{
    requireFile(file);
    QList<ListedContact> contacts;
    const auto source = openReceived(file, password, contactFileTables());
    source->readRows(QStringLiteral("pw"), [&contacts](qint64, const QVariantList& row) {
        contacts.append({variantText(row.at(PwFirstName)), variantText(row.at(PwLastName)),
                         variantText(row.at(PwCompany)), variantText(row.at(PwUserId)), contactType(row.at(PwType))});
    });
    fillPersonalItems(contacts, list);
    return true;
}

// -------------------------------------------------------------------------------------------------------------------
// Company lists

// The list is copied as it is (so that a backup of it is the list the organisation sent), but only after the copy
// proved to be a company list and nothing else, every row of it read. The installed list is only ever read through
// its own guarded connection (loadCompanyList).
bool ContactStore::installCompanyList(const QString& listFile, const QString& password, const QString& companyDbPath)
{
    m_lastRefusal.clear();
    try {
        makeWritable(companyDbPath);
        settleSideFile(companyDbPath);
        if (!QFileInfo(listFile).isFile())
            return false;
        TemporaryFile copy(companyDbPath);
        if (!m_files->copyFile(listFile, copy.path()))
            return false;
        {
            const auto list = openReceived(copy.path(), password, companyListTables());
            list->readRows(QStringLiteral("pw"), {});
            list->readRows(QStringLiteral("users"), {});
        }
        return replaceDatabaseFile(copy.path(), companyDbPath, password);
    } catch (const NotAContactFile& error) {
        refused(error);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void ContactStore::deleteCompanyDatabase(const QString& companyDbPath)
{
    try {
        if (QFileInfo::exists(companyDbPath)) {
            makeWritable(companyDbPath);
            if (!m_files->removeFile(companyDbPath))
                throw ContactStoreError(QStringLiteral("cannot delete %1").arg(companyDbPath));
        }
        loadContactList();
    } catch (const std::exception& error) {
        show(QString::fromUtf8(error.what()));
    }
}

// The company list that did not open is kept for the organisation's support as "err_company.cpwl" in the backup
// folder, and removed from its place only once that copy exists.
void ContactStore::discardUnreadableCompanyList()
{
    show(text(60) + QStringLiteral("\n\n") + text(242) + '\n' + text(243));
    QString folder = m_settings.paths().backupDir();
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
