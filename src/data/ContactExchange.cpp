// The contact exchange and database files: backups, restores, exports, imports and company lists.
//
// A file that replaces another is first written beside it under a temporary name and proved to open with its
// password; only then is it renamed into place. A database that is replaced moves to its side file (".bak") until
// the new one opens, so a failure at any step leaves the previous database where it was.
#include "ContactExchange.h"

#include "ContactDatabase.h"
#include "ContactFiles.h"
#include "ContactListModel.h"
#include "ContactSchema.h"
#include "SqlStatement.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel::data {

using namespace ContactSchema;
using namespace contact_files;
using Kind = ContactOutcome::Kind;

namespace {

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

// Runs an operation and turns what it raises into its outcome; `path` names the file a plain database error is
// about.
template <typename Operation> ContactOutcome reported(const QString& path, Operation&& operation)
{
    try {
        return operation();
    } catch (const std::exception& error) {
        return outcomeOf(error, path);
    }
}

} // namespace

ContactExchange::ContactExchange(ContactDatabase& contacts)
    : m_contacts(contacts)
    , m_files(std::make_shared<ContactFiles>())
{
}

ContactExchange::~ContactExchange() = default;

void ContactExchange::setFileSteps(std::shared_ptr<ContactFiles> files)
{
    m_files = files ? std::move(files) : std::make_shared<ContactFiles>();
}

QString ContactExchange::backupFileName(const QDate& day)
{
    return QStringLiteral("DB_backup_") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".bak");
}

QString ContactExchange::sideFilePath(const QString& databasePath)
{
    return contact_files::sideFilePath(databasePath);
}

bool ContactExchange::opens(const QString& file, const QString& password)
{
    return m_contacts.canOpen(file, password).ok();
}

void ContactExchange::reencrypt(const QString& file, const QString& password, const QString& newPassword)
{
    DbConnection connection;
    m_contacts.configureTemporary(connection, file, password);
    connection.setNewPassword(newPassword);
    connection.open();
    connection.close();
}

// -------------------------------------------------------------------------------------------------------------------
// Backup and restore

ContactOutcome ContactExchange::backupDatabase(const QString& contactsDbPath, const QString& backupFile)
{
    m_contacts.localConnection().close();
    return reported(backupFile, [&] {
        // The copy of a personal database is proved to open whenever its password is known.
        const QString held = m_contacts.contactsPassword();
        const std::optional<QString> password = held.isEmpty() ? std::nullopt : std::optional<QString>(held);
        const OpensCheck check = [this](const QString& file, const QString& pw) { return opens(file, pw); };
        placeCopy(*m_files, contactsDbPath, backupFile, password, check, true);
        const QString companyDb = QFileInfo(contactsDbPath).absolutePath() + QStringLiteral("/company.db");
        if (QFileInfo(companyDb).isFile())
            placeCopy(*m_files, companyDb, QFileInfo(backupFile).absolutePath() + QStringLiteral("/bak_company.cpwl"),
                      std::nullopt, check, true);
        return ContactOutcome::done();
    });
}

// The backup is read as data: its rows go into a new database of our own under the current password, which then
// takes the place of "contacts.db". Nothing of the backup but its rows reaches the database we write to.
ContactOutcome ContactExchange::restoreDatabase(const QString& sourceFile, const QString& sourcePassword,
                                                const QString& currentPassword)
{
    m_contacts.localConnection().close();
    const QString database = m_contacts.contactsDbPath();
    const bool reencrypting = sourcePassword != currentPassword;
    if (database.isEmpty())
        return ContactOutcome::failed(Kind::NotLoggedIn);
    if (!QFileInfo(sourceFile).isFile())
        return ContactOutcome::failed(Kind::FileMissing, sourceFile);
    // Re-encrypting under an empty password would leave the contacts unencrypted on disk.
    if (reencrypting && currentPassword.isEmpty())
        return ContactOutcome::failed(Kind::PasswordRequired, database);
    const ContactOutcome outcome = reported(database, [&] {
        settleSideFile(*m_files, database);
        QList<QVariantList> rows;
        {
            // A copy of our own to read, so the source stays as it is whatever happens while it is read.
            TemporaryFile copy(database);
            if (!m_files->copyFile(sourceFile, copy.path()))
                fail(Kind::FileStep, database, QStringLiteral("cannot copy %1").arg(sourceFile));
            try {
                const auto source = openReceived(copy.path(), sourcePassword, contactFileTables());
                source->readRows(QStringLiteral("pw"), [&rows](qint64, const QVariantList& values) { rows << values; });
            } catch (const std::exception& error) {
                // The user chose the source, not our copy of it: the outcome names the source.
                ContactOutcome refused = outcomeOf(error, sourceFile);
                refused.path = sourceFile;
                refused.reason.replace(copy.path(), sourceFile);
                throw ContactFailure(refused);
            }
        }
        TemporaryFile rebuilt(database);
        writeContactsDatabase(rebuilt.path(), currentPassword, rows);
        const OpensCheck check = [this](const QString& file, const QString& pw) { return opens(file, pw); };
        if (!replaceDatabaseFile(*m_files, rebuilt.path(), database, currentPassword, check))
            fail(Kind::FileStep, database, QStringLiteral("the restored database did not take its place"));
        return ContactOutcome::done();
    });
    if (outcome && reencrypting)
        m_contacts.setContactsPassword(currentPassword);
    return outcome;
}

void ContactExchange::writeContactsDatabase(const QString& file, const QString& password,
                                            const QList<QVariantList>& rows)
{
    DbConnection target;
    m_contacts.configureTemporary(target, file, password);
    ContactDatabase::createContactsTable(target);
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

ContactOutcome ContactExchange::exportDatabase(const QString& targetFile, const QString& sharePassword)
{
    const QString database = m_contacts.localConnection().database();
    // A whole list is never written without a password.
    if (sharePassword.isEmpty())
        return ContactOutcome::failed(Kind::PasswordRequired, targetFile);
    if (database.isEmpty() || !QFileInfo(database).isFile())
        return ContactOutcome::failed(Kind::NotLoggedIn, database);
    m_contacts.localConnection().close();
    return reported(targetFile, [&] {
        TemporaryFile copy(targetFile);
        if (!m_files->copyFile(database, copy.path()))
            fail(Kind::FileStep, targetFile, QStringLiteral("cannot copy %1").arg(database));
        reencrypt(copy.path(), m_contacts.contactsPassword(), sharePassword);
        if (!opens(copy.path(), sharePassword))
            fail(Kind::DoesNotOpen, targetFile, QStringLiteral("the export does not open with its password"));
        stampNow(copy.path());
        if (!m_files->renameFile(copy.path(), targetFile))
            fail(Kind::FileStep, targetFile, QStringLiteral("cannot put the export in place"));
        return ContactOutcome::done();
    });
}

ContactOutcome ContactExchange::exportContact(const QString& targetFile, const QString& sharePassword,
                                              const Contact& contact)
{
    if (sharePassword.isEmpty())
        return ContactOutcome::failed(Kind::PasswordRequired, targetFile);
    return reported(targetFile, [&] {
        TemporaryFile file(targetFile);
        {
            DbConnection exchange;
            m_contacts.configureTemporary(exchange, file.path(), sharePassword);
            ContactDatabase::createContactsTable(exchange);
            ContactDatabase::insertContact(exchange, contact);
        }
        if (!opens(file.path(), sharePassword))
            fail(Kind::DoesNotOpen, targetFile, QStringLiteral("the exchange file does not open with its password"));
        if (!m_files->renameFile(file.path(), targetFile))
            fail(Kind::FileStep, targetFile, QStringLiteral("cannot put the exchange file in place"));
        return ContactOutcome::done();
    });
}

ContactOutcome ContactExchange::importContacts(const QString& file, const QString& password)
{
    return reported(m_contacts.contactsDbPath(), [&] {
        requireFile(file);
        // Read first: the file may be "contacts.db" itself, which cannot be read and written at once.
        QList<Contact> records;
        {
            const auto source = openReceived(file, password, contactFileTables());
            source->readRows(
                QStringLiteral("pw"),
                [&records, &file](qint64, const QVariantList& row) {
                    const QVariant& type = row.at(PwType);
                    bool whole = type.isNull() || type.typeId() == QMetaType::LongLong;
                    const qint64 number = type.isNull() ? 0 : variantText(type).trimmed().toLongLong(&whole);
                    if (!whole)
                        fail(Kind::NotAContactFile, file, QStringLiteral("column t holds no integer"));
                    records.append({variantText(row.at(PwFirstName)), variantText(row.at(PwLastName)),
                                    variantText(row.at(PwCompany)), variantText(row.at(PwUserId)),
                                    variantText(row.at(PwPassword)), number});
                },
                QStringLiteral("firstname"));
        }
        if (!m_contacts.openLocal())
            fail(Kind::NotLoggedIn, m_contacts.contactsDbPath());
        DbConnection& local = m_contacts.localConnection();
        SqlTransaction transaction(local);
        {
            SqlStatement insert(local, kInsertContact);
            for (const Contact& record : std::as_const(records)) {
                ContactDatabase::bindContact(insert, record);
                insert.execute();
            }
        }
        transaction.commit();
        return ContactOutcome::done();
    });
}

ContactOutcome ContactExchange::fillListFromFile(const QString& file, const QString& password, ContactListModel& list)
{
    return reported(file, [&] {
        requireFile(file);
        QList<ContactDatabase::ListedContact> contacts;
        const auto source = openReceived(file, password, contactFileTables());
        source->readRows(QStringLiteral("pw"), [&contacts](qint64, const QVariantList& row) {
            contacts.append({variantText(row.at(PwFirstName)), variantText(row.at(PwLastName)),
                             variantText(row.at(PwCompany)), variantText(row.at(PwUserId)),
                             contactType(row.at(PwType))});
        });
        ContactDatabase::fillPersonalItems(contacts, list);
        return ContactOutcome::done();
    });
}

// -------------------------------------------------------------------------------------------------------------------
// Company lists

// The list is copied as it is (so that a backup of it is the list the organisation sent), but only after the copy
// proved to be a company list and nothing else, every row of it read. The installed list is only ever read through
// its own guarded connection (ContactDatabase::loadContactList).
ContactOutcome ContactExchange::installCompanyList(const QString& listFile, const QString& password,
                                                   const QString& companyDbPath)
{
    return reported(companyDbPath, [&] {
        makeWritable(companyDbPath);
        settleSideFile(*m_files, companyDbPath);
        requireFile(listFile);
        TemporaryFile copy(companyDbPath);
        if (!m_files->copyFile(listFile, copy.path()))
            fail(Kind::FileStep, companyDbPath, QStringLiteral("cannot copy %1").arg(listFile));
        try {
            const auto list = openReceived(copy.path(), password, companyListTables());
            list->readRows(QStringLiteral("pw"), {});
            list->readRows(QStringLiteral("users"), {});
        } catch (const std::exception& error) {
            // The user chose the list, not our copy of it: the outcome names the list.
            ContactOutcome refused = outcomeOf(error, listFile);
            refused.path = listFile;
            refused.reason.replace(copy.path(), listFile);
            throw ContactFailure(refused);
        }
        const OpensCheck check = [this](const QString& file, const QString& pw) { return opens(file, pw); };
        if (!replaceDatabaseFile(*m_files, copy.path(), companyDbPath, password, check))
            fail(Kind::FileStep, companyDbPath, QStringLiteral("the company list did not take its place"));
        return ContactOutcome::done();
    });
}

ContactOutcome ContactExchange::deleteCompanyDatabase(const QString& companyDbPath)
{
    return reported(companyDbPath, [&] {
        if (QFileInfo::exists(companyDbPath)) {
            makeWritable(companyDbPath);
            if (!m_files->removeFile(companyDbPath))
                fail(Kind::FileStep, companyDbPath, QStringLiteral("cannot delete it"));
        }
        m_contacts.loadContactList();
        return ContactOutcome::done();
    });
}

} // namespace quorvel::data
