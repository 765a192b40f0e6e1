// The contact database: connections, contacts, working list, list views and selections.
#include "ContactDatabase.h"

#include "ContactFiles.h"
#include "ContactListModel.h"
#include "ContactSchema.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "SqlStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quorvel::data {

using namespace ContactSchema;
using Kind = ContactOutcome::Kind;

namespace {

// The working list lives only in this in-memory database. The constructor creates its pw and users
// tables, and every rebuild refills them from the personal database and the company list.
const QString kMemoryDatabase = QStringLiteral(":memory:");

// Database ids of the built-in contacts.
constexpr qint64 kServiceKeyId = 99999999;
// These ids are stored as oldid of the built-in rows, so a selected built-in contact still carries
// a fixed id even though it has no row in the personal database.
constexpr qint64 kGlobalTestKeyId = 99999998;

// The characters a service-key caption loses on its way to a user ID.
const QString kCaptionCharactersNotInUserIds = QStringLiteral(" ,?!&<>:\"/\\|*");

// Copies the caption and leaves out every character listed above. For example "Help Desk: A/B"
// becomes "HelpDeskAB". An empty caption gives an empty user ID.
QString serviceKeyUserId(const QString& caption)
{
    QString userId;
    for (const QChar c : caption) {
        if (!kCaptionCharactersNotInUserIds.contains(c))
            userId += c;
    }
    return userId;
}

// A contact type as stored; NULL counts as a person, anything that is no whole number as an unknown type.
qint64 contactType(const SqlStatement& row, int column)
{
    // A NULL type is read as a person, so rows that never set t show as single users.
    if (row.isNull(column))
        return ContactType::Person;
    // If integer() raises DbError, the value -1 is returned. In workingListItem that value falls
    // to the default branch and gets the service-key image.
    try {
        return row.integer(column);
    } catch (const DbError&) {
        return -1;
    }
}

// Rows ordered by first name on the client, as the views list them: case-insensitive, stable.
struct SortableItem
{
    // The case-folded first name, so "anna" and "Anna" compare as equal keys.
    QString key;
    ContactListItem item;
};

// Used for the export view. stable_sort keeps rows with equal keys in the order they were
// appended, and the items are moved out because the rows are not used afterwards.
QList<ContactListItem> sortedByFirstName(QList<SortableItem>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SortableItem& a, const SortableItem& b) { return a.key < b.key; });
    QList<ContactListItem> items;
    items.reserve(rows.size());
    for (SortableItem& row : rows)
        items.append(std::move(row.item));
    return items;
}

// The columns of a contact row (pw table) in a result.
struct ContactColumns
{
    // Looks up each column index by name once per statement, so row loops read by index. Callers
    // build it before or after the first step(); readListEntry builds it after.
    explicit ContactColumns(const SqlStatement& row)
        : id(row.column(QStringLiteral("id")))
        , firstName(row.column(QStringLiteral("firstname")))
        , lastName(row.column(QStringLiteral("lastname")))
        , company(row.column(QStringLiteral("company")))
        , password(row.column(QStringLiteral("pw")))
        , userId(row.column(QStringLiteral("uid")))
        , type(row.column(QStringLiteral("t")))
    {
    }
    int id, firstName, lastName, company, password, userId, type;
};

// Builds one display item from a working-list row. Only persons get "first last" as their name;
// any other type shows the first name alone, which is the name of a group.
ContactListItem workingListItem(const SqlStatement& row, const ContactColumns& c)
{
    const qint64 type = contactType(row, c.type);
    const QString firstName = row.text(c.firstName);
    ContactListItem item;
    item.setText(ItemObject::Name, type == ContactType::Person ? firstName + ' ' + row.text(c.lastName) : firstName);
    // Type 3 and any unknown type, including -1 from contactType, end in the default branch and
    // get the service-key image.
    switch (type) {
    case ContactType::Person:
        item.setImage(ContactImage::SingleUser);
        break;
    case ContactType::Group:
        item.setImage(ContactImage::Group);
        break;
    case ContactType::CompanyEntry:
        item.setImage(ContactImage::Company);
        break;
    case ContactType::GlobalTestKey:
        item.setImage(ContactImage::GlobalKey);
        break;
    default:
        item.setImage(ContactImage::ServiceKey);
        break;
    }
    // Rows with the service-key image get no detail line, so their company text is never shown.
    if (item.image() != ContactImage::ServiceKey)
        item.setText(ItemObject::Detail, row.text(c.company));
    item.setText(ItemObject::Password, row.text(c.password));
    // The list id is stored as text in the item. The selection calls later take this id to find
    // the row in the in-memory table.
    item.setText(ItemObject::ListId, QString::number(row.integer(c.id)));
    item.setText(ItemObject::UserId, row.text(c.userId));
    return item;
}

} // namespace

// -------------------------------------------------------------------------------------------------------------------
// Selection records

void SelectedContact::clear()
{
    *this = SelectedContact();
}

// Resets every field, which also puts userId back to kNoSpecifiedUser.
void ExportPassword::clear()
{
    *this = ExportPassword();
}

// -------------------------------------------------------------------------------------------------------------------
// Creation

ContactDatabase::ContactDatabase(const QString& contactsDbPath, const QString& password,
                                 const QuorvelSettings& settings, LanguageTexts& lang)
    : m_settings(settings)
    , m_lang(lang)
    , m_files(std::make_shared<ContactFiles>())
    , m_contactsDbPath(contactsDbPath)
    , m_contactsPassword(password)
    , m_memory(kMemorySettings)
{
    // The personal database is opened at once with the given path and password. The memory
    // connection then gets its working tables before any rebuild needs them.
    pointLocalAt(contactsDbPath, password);
    m_local.open();
    m_memory.setDatabase(kMemoryDatabase);
    m_memory.execute(kWorkingContactsTable);
    m_memory.execute(kWorkingMembersTable);
}

ContactDatabase::~ContactDatabase() = default;

void ContactDatabase::setFileSteps(std::shared_ptr<ContactFiles> files)
{
    // A null argument falls back to a default ContactFiles, so m_files is never null when
    // discardUnreadableCompanyList uses it.
    m_files = files ? std::move(files) : std::make_shared<ContactFiles>();
}

void ContactDatabase::pointLocalAt(const QString& file, const QString& password)
{
    // A fresh connection is set up with the file settings and copied into m_local, so m_local
    // takes only these settings, this path and this password.
    DbConnection fresh(kFileSettings);
    fresh.setDatabase(file);
    fresh.setPassword(password);
    m_local.copyFrom(fresh);
}

void ContactDatabase::configureTemporary(DbConnection& connection, const QString& file, const QString& password) const
{
    // The temporary connection copies the local settings, so it opens the file in the same way the
    // personal database is opened.
    connection.setSettings(m_local.settings());
    connection.setDatabase(file);
    connection.setPassword(password);
}

QString ContactDatabase::text(TextId number) const
{
    return m_lang.getText(m_settings.language(), number);
}

// -------------------------------------------------------------------------------------------------------------------
// The database file

bool ContactDatabase::openLocal()
{
    // Returns at once when m_local is already open on the current database path. Otherwise it
    // reopens with the stored password.
    if (m_local.isOpen() && m_local.database() == m_contactsDbPath)
        return true;
    // Without a password or an existing file there is nothing to log into, and the caller reports
    // NotLoggedIn.
    if (m_contactsPassword.isEmpty() || !QFileInfo(m_contactsDbPath).isFile())
        return false;
    pointLocalAt(m_contactsDbPath, m_contactsPassword);
    try {
        m_local.open();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// Compares absolute paths, so a relative path and an absolute path to the same file count as our
// own database.
bool ContactDatabase::isOwnDatabase(const QString& file) const
{
    const QString path = QFileInfo(file).absoluteFilePath();
    return path == QFileInfo(m_contactsDbPath).absoluteFilePath();
}

ContactOutcome ContactDatabase::canOpen(const QString& file, const QString& password)
{
    // Opening a missing file would create it.
    if (!QFileInfo(file).isFile())
        return ContactOutcome::failed(Kind::FileMissing, file);
    try {
        // Only the personal database gets the extra read-write open. Any other file goes straight
        // to openReceived, which checks it for the contact-file tables.
        if (isOwnDatabase(file)) {
            // Our own database may hold a journal of a write that stopped half-way; an ordinary connection rolls it
            // back first (the check below reads the file as it is and ignores journals).
            DbConnection connection;
            configureTemporary(connection, file, password);
            // OpenMode=ReadWrite is added to the copied settings only for this temporary
            // connection; m_local keeps its own settings.
            connection.setSettings(connection.settings() + QStringList {"OpenMode=ReadWrite"});
            connection.open();
        }
        // openReceived signals a refusal by throwing, and the catches below turn every failure
        // into an outcome. So canOpen never throws ContactFailure or DbError to its caller.
        contact_files::openReceived(file, password, anyContactFileTables());
        return ContactOutcome::done();
    } catch (const ContactFailure& failure) {
        return failure.outcome();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::DoesNotOpen, file, error.message());
    }
}

void ContactDatabase::createContactsTable(DbConnection& connection)
{
    connection.execute(kContactsTable);
}

// The six parameters are bound by name, so kInsertContact and the update statement in
// updateContact can both use this as long as they name :fn, :ln, :pw, :company, :t and :uid.
void ContactDatabase::bindContact(SqlStatement& insert, const Contact& contact)
{
    insert.bindText(insert.parameter(QStringLiteral("fn")), contact.firstName);
    insert.bindText(insert.parameter(QStringLiteral("ln")), contact.lastName);
    insert.bindText(insert.parameter(QStringLiteral("pw")), contact.password);
    insert.bindText(insert.parameter(QStringLiteral("company")), contact.company);
    insert.bindInteger(insert.parameter(QStringLiteral("t")), contact.type);
    insert.bindText(insert.parameter(QStringLiteral("uid")), contact.userId);
}

void ContactDatabase::insertContact(DbConnection& connection, const Contact& contact)
{
    SqlStatement insert(connection, kInsertContact);
    bindContact(insert, contact);
    insert.execute();
}

ContactOutcome ContactDatabase::createDatabase(const QString& path)
{
    // The path and the local connection are switched before the old file is removed. So even when
    // removal fails, later calls already point at the new path.
    m_contactsDbPath = path;
    pointLocalAt(path, m_contactsPassword);
    // An existing file must be removed first, so the pw table is created in an empty database and
    // not added to old contents.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return ContactOutcome::failed(Kind::FileStep, path, QStringLiteral("cannot remove the previous file"));
    try {
        createContactsTable(m_local);
        return ContactOutcome::done();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::Statement, path, error.message());
    }
}

ContactOutcome ContactDatabase::resetDatabase(const QString& newPassword)
{
    m_local.close();
    // The result of remove is not checked here. The table is created on the same path under the
    // new password right after.
    QFile::remove(m_contactsDbPath);
    pointLocalAt(m_contactsDbPath, newPassword);
    // Starts as a success. The first failure is kept and a later one does not overwrite it.
    ContactOutcome outcome;
    try {
        createContactsTable(m_local);
    } catch (const DbError& error) {
        outcome = ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
    // The starting contact is a group named "Service" that uses the reset key from settings as its
    // password.
    const Contact starting {QStringLiteral("Service"), QStringLiteral("key"),        QStringLiteral("General Support"),
                            QStringLiteral("Service"), m_settings.resetContactKey(), ContactType::Group};
    // The new password is not held yet (the caller replaces the database afterwards), so the local connection as
    // pointed above takes the starting contact.
    try {
        // The insert is tried even when table creation failed; its own error is kept only if no
        // earlier one was recorded.
        insertContact(m_local, starting);
    } catch (const DbError& error) {
        if (outcome.ok())
            outcome = ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
    return outcome;
}

ContactOutcome ContactDatabase::changePassword(const QString& oldPassword, const QString& newPassword)
{
    // The connection is closed first so the file can be checked and re-encrypted without an open
    // handle on it.
    m_local.close();
    // An empty password would leave the contacts unencrypted on disk.
    if (newPassword.isEmpty())
        return ContactOutcome::failed(Kind::PasswordRequired, m_contactsDbPath);
    // The old password is tested with canOpen before any change, so a wrong old password returns
    // that failure and the file is not touched.
    if (const ContactOutcome opens = canOpen(m_contactsDbPath, oldPassword); !opens)
        return opens;
    try {
        pointLocalAt(m_contactsDbPath, oldPassword);
        // The connection holds both the old password to open the file and the new one to set. The
        // re-encryption is done by this open, and the connection is closed again so the next
        // openLocal uses m_contactsPassword.
        m_local.setNewPassword(newPassword);
        m_local.open();
        m_local.close();
        // The stored password changes only after the open succeeded. After a failure, later logins
        // still use the old one.
        m_contactsPassword = newPassword;
        return ContactOutcome::done();
    } catch (const DbError& error) {
        // The file is re-encrypted in one rename, so it still opens with the old password.
        pointLocalAt(m_contactsDbPath, oldPassword);
        return ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
}

// -------------------------------------------------------------------------------------------------------------------
// Contacts

ContactOutcome ContactDatabase::addContact(const Contact& contact)
{
    // Every change to a contact first needs a logged-in, open personal database. Otherwise the
    // call reports NotLoggedIn and writes nothing.
    if (!openLocal())
        return ContactOutcome::failed(Kind::NotLoggedIn, m_contactsDbPath);
    try {
        insertContact(m_local, contact);
        return ContactOutcome::done();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
}

// databaseId is the id in the personal pw table, which is the oldid of a working-list row and not
// its list id. An id that matches no row changes nothing and still returns done.
ContactOutcome ContactDatabase::updateContact(qint64 databaseId, const Contact& contact)
{
    if (!openLocal())
        return ContactOutcome::failed(Kind::NotLoggedIn, m_contactsDbPath);
    try {
        SqlStatement update(m_local,
                            QStringLiteral("update pw set firstname = :fn, lastname = :ln, pw =:pw, "
                                           "company=:company, t=:t, uid =:uid where id = :id"));
        bindContact(update, contact);
        update.bindInteger(update.parameter(QStringLiteral("id")), databaseId);
        update.execute();
        return ContactOutcome::done();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
}

// As in updateContact, the id is the personal database id. Deleting a missing id is not reported
// as an error.
ContactOutcome ContactDatabase::deleteContact(qint64 databaseId)
{
    if (!openLocal())
        return ContactOutcome::failed(Kind::NotLoggedIn, m_contactsDbPath);
    try {
        SqlStatement remove(m_local, QStringLiteral("delete from pw where id =:id"));
        remove.bindInteger(remove.parameter(QStringLiteral("id")), databaseId);
        remove.execute();
        return ContactOutcome::done();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
}

// Counts sets of rows, not extra rows. Three rows with the same first name, last name and password
// count as 1. Rows are grouped without their company. Any database error gives 0.
int ContactDatabase::countDuplicates()
{
    if (!openLocal())
        return 0;
    int count = 0;
    try {
        SqlStatement groups(m_local,
                            QStringLiteral("Select firstname, lastname, company, pw, COUNT(*) from pw group "
                                           "by firstname, lastname, pw having COUNT(*)>1"));
        while (groups.step())
            ++count;
    } catch (const DbError&) {
        return 0;
    }
    return count;
}

// In each set of rows with equal first name, last name, company and password, the row with the
// lowest id is kept and every row with a higher id is deleted.
ContactOutcome ContactDatabase::removeDuplicates()
{
    if (!openLocal())
        return ContactOutcome::failed(Kind::NotLoggedIn, m_contactsDbPath);
    try {
        m_local.execute(QStringLiteral(
            "Delete From pw where id in (Select T1.id from pw t1, pw T2 where T1.firstname = T2.firstname and "
            "T1.lastname = T2.lastname and T1.company = T2.company and T1.pw = T2.pw and T1.id > T2.id)"));
        return ContactOutcome::done();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
}

// -------------------------------------------------------------------------------------------------------------------
// Working list

ListRebuild ContactDatabase::loadContactList()
{
    // A default ListRebuild stands for success. Only a thrown failure replaces its outcome, and
    // that stops the steps that follow.
    ListRebuild rebuild;
    try {
        m_memory.open();
        // The company list is made writable before loading, so that discardUnreadableCompanyList
        // can later remove it.
        contact_files::makeWritable(m_companyDbPath);
        loadPersonalPart();
        // The personal part is loaded first, so list ids 1, 2, … go to personal and built-in rows.
        // loadCompanyList then reports an unreadable list as droppedCompanyList, without raising
        // it.
        rebuild.droppedCompanyList = loadCompanyList();
    } catch (const ContactFailure& failure) {
        rebuild.outcome = failure.outcome();
    } catch (const std::exception& error) {
        // Any other exception, including DbError from the in-memory database, is turned into an
        // outcome for the contacts database path.
        rebuild.outcome = contact_files::outcomeOf(error, m_contactsDbPath);
    }
    return rebuild;
}

// The personal rows and the built-in contacts are replaced on every rebuild, so that a rebuild without a password
// keeps none of an earlier login.
void ContactDatabase::loadPersonalPart()
{
    // Removing and refilling the personal rows happens in one transaction on the memory database,
    // and it is committed only after every row has been copied.
    SqlTransaction transaction(m_memory);
    m_memory.execute(QStringLiteral("delete from pw where source is not 'c'"));

    // When logged out, the old personal and built-in rows are still deleted above and nothing is
    // added, so only company rows remain.
    const bool loggedIn
        = !m_contactsDbPath.isEmpty() && QFileInfo(m_contactsDbPath).isFile() && !m_contactsPassword.isEmpty();
    if (loggedIn) {
        if (!openLocal())
            contact_files::fail(Kind::NotLoggedIn, m_contactsDbPath);
        SqlStatement read(m_local, QStringLiteral("Select * from pw order by firstname"));
        SqlStatement insert(m_memory, kInsertNumberedWorkingContact);
        // The counter is shared between copyContacts and insertBuiltInContacts. With three
        // personal rows these get ids 1–3, the service key 4 and the global test key 5.
        qint64 listId = 0;
        copyContacts(read, insert, ContactSource::Personal, listId);
        insertBuiltInContacts(insert, listId);
    }
    transaction.commit();
}

void ContactDatabase::copyContacts(SqlStatement& read, SqlStatement& insert, const QString& source, qint64& listId)
{
    // Column and parameter indices are looked up once outside the loop. Each row then binds the
    // same parameters again before it is executed.
    const ContactColumns c(read);
    const int id = insert.parameter(QStringLiteral("id"));
    const int fn = insert.parameter(QStringLiteral("fn"));
    const int ln = insert.parameter(QStringLiteral("ln"));
    const int company = insert.parameter(QStringLiteral("cmpy"));
    const int pw = insert.parameter(QStringLiteral("pw"));
    const int uid = insert.parameter(QStringLiteral("uid"));
    const int t = insert.parameter(QStringLiteral("t"));
    const int oldId = insert.parameter(QStringLiteral("oldid"));
    const int src = insert.parameter(QStringLiteral("src"));
    while (read.step()) {
        // The counter is increased before it is bound, so the first copied row gets 1 when listId
        // starts at 0.
        insert.bindInteger(id, ++listId);
        insert.bindColumn(fn, read, c.firstName);
        insert.bindColumn(ln, read, c.lastName);
        insert.bindColumn(company, read, c.company);
        insert.bindColumn(pw, read, c.password);
        insert.bindColumn(uid, read, c.userId);
        insert.bindIntegerColumn(t, read, c.type);
        // The personal database id goes into oldid. Edits and deletions use it later to find the
        // source row.
        insert.bindIntegerColumn(oldId, read, c.id);
        insert.bindText(src, source);
        insert.execute();
    }
}

void ContactDatabase::insertBuiltInContacts(SqlStatement& insert, qint64& listId)
{
    // Each built-in row has an empty last name and source BuiltIn. It takes the next list id after
    // the personal rows.
    const auto add = [&insert, &listId](const QString& firstName, const QString& company, const QString& password,
                                        const QString& userId, qint64 type, qint64 oldId) {
        insert.bindInteger(insert.parameter(QStringLiteral("id")), ++listId);
        insert.bindText(insert.parameter(QStringLiteral("fn")), firstName);
        insert.bindText(insert.parameter(QStringLiteral("ln")), QString());
        insert.bindText(insert.parameter(QStringLiteral("cmpy")), company);
        insert.bindText(insert.parameter(QStringLiteral("pw")), password);
        insert.bindText(insert.parameter(QStringLiteral("uid")), userId);
        insert.bindInteger(insert.parameter(QStringLiteral("t")), type);
        insert.bindInteger(insert.parameter(QStringLiteral("oldid")), oldId);
        insert.bindText(insert.parameter(QStringLiteral("src")), ContactSource::BuiltIn);
        insert.execute();
    };
    // A service-key row is added only when a service key is set. With an empty caption it is named
    // "Service Key", but its user ID comes from the empty caption and so is empty.
    if (!m_settings.serviceKey().isEmpty()) {
        const QString caption = m_settings.serviceKeyCaption();
        add(caption.isEmpty() ? QStringLiteral("Service Key") : caption, m_settings.user().company(),
            m_settings.serviceKey(), serviceKeyUserId(caption), ContactType::ServiceKey, kServiceKeyId);
    }
    // Its description is shown in the user's language; the contact is known by its type, never by this text.
    add(QStringLiteral("quorvel 256"), text(TextId::GlobalTestKey), m_settings.globalTestKey(),
        QStringLiteral("GlobalTest"), ContactType::GlobalTestKey, kGlobalTestKeyId);
}

// The stamp records path, password, size, modification time and metadata-change time. If any of
// them differ, the company list is read again.
ContactDatabase::CompanyListStamp ContactDatabase::stampOf(const QString& path, const QString& password)
{
    const QFileInfo file(path);
    return {path, password, file.size(), file.lastModified().toMSecsSinceEpoch(),
            file.metadataChangeTime().toMSecsSinceEpoch()};
}

// The company list opens with the user's e-mail address followed by the company key, or counts as unreadable. It
// came from outside, so it is read as data through a connection of its own and its rows are copied one by one.
std::optional<ContactOutcome> ContactDatabase::loadCompanyList()
{
    // A path of only blanks counts as no company list. Any earlier company rows are then dropped,
    // so a removed list disappears from the view.
    const bool present = !m_companyDbPath.trimmed().isEmpty() && QFileInfo(m_companyDbPath).isFile();
    if (!present) {
        dropCompanyPart();
        return std::nullopt;
    }
    const QString password = m_settings.user().email() + m_settings.companyKey();
    // The password is kept so that ensureCompanyMembers can reopen the same file later to copy
    // members.
    m_companyPassword = password;
    const CompanyListStamp stamp = stampOf(m_companyDbPath, password);
    // When nothing in the stamp has changed, the copied company rows and the cached sorted items
    // are kept as they are.
    if (m_companyListLoaded == stamp)
        return std::nullopt;
    // The old company rows are dropped before the new copy. So if opening fails, no rows from an
    // earlier version of the list remain.
    dropCompanyPart();
    try {
        const std::unique_ptr<ReceivedDatabase> list
            = contact_files::openReceived(m_companyDbPath, password, companyListTables());
        SqlTransaction transaction(m_memory);
        copyCompanyPart(*list);
        transaction.commit();
    } catch (const ReceivedFileRefused& error) {
        // An unreadable list is moved aside and reported in the returned outcome. The rebuild
        // itself goes on, so the personal rows are still shown.
        discardUnreadableCompanyList();
        return ContactOutcome::failed(Kind::CompanyListUnreadable, m_companyDbPath, error.reason());
    } catch (const ContactFailure& failure) {
        discardUnreadableCompanyList();
        return ContactOutcome::failed(Kind::CompanyListUnreadable, m_companyDbPath, failure.outcome().reason);
    }
    // The stamp is recorded only after a successful copy, so a failed load is tried again on the
    // next rebuild.
    m_companyListLoaded = stamp;
    return std::nullopt;
}

// Types and group ids are compared as numbers, whichever way the list stored them: a whole number stored as text
// becomes an integer (the columns' integer affinity does the same for t and oldid).
// List ids stay the same from one rebuild to the next, so a list filled earlier still selects the right rows:
// personal and built-in rows are numbered from 1 in their order, company rows from 2^32 by their row in the file.
void ContactDatabase::copyCompanyPart(ReceivedDatabase& list)
{
    // Each column is taken by its position in the list's pw table, not by name. row.bindTo puts
    // source column i into the parameter at columns[i].
    SqlStatement insert(m_memory, kInsertNumberedWorkingContact);
    const int id = insert.parameter(QStringLiteral("id"));
    // In the order of the pw table's columns: id, firstname, lastname, company, pw, uid, t.
    const int columns[] = {
        insert.parameter(QStringLiteral("oldid")), insert.parameter(QStringLiteral("fn")),
        insert.parameter(QStringLiteral("ln")),    insert.parameter(QStringLiteral("cmpy")),
        insert.parameter(QStringLiteral("pw")),    insert.parameter(QStringLiteral("uid")),
        insert.parameter(QStringLiteral("t")),
    };
    const int source = insert.parameter(QStringLiteral("src"));
    list.copyRows(QStringLiteral("pw"), [&](const ReceivedRow& row) {
        // 2^32 plus the row id keeps company ids clear of the small personal ids. For example, row
        // 5 gets 4294967301, and it gets the same id again as long as the file is unchanged.
        insert.bindInteger(id, 4294967296LL + row.rowid());
        for (int column = 0; column < int(std::size(columns)); ++column)
            row.bindTo(insert, columns[column], column);
        insert.bindText(source, ContactSource::Company);
        insert.execute();
    });
}

// Members are copied when a group's members are first listed: most rebuilds never need the largest table.
void ContactDatabase::copyCompanyMembers(ReceivedDatabase& list)
{
    // The first seven columns are bound by position. The eighth, FK_G, is turned into a number
    // below where possible.
    SqlStatement insert(m_memory, kInsertWorkingMember);
    // In the order of the users table's columns: firstname ... phone2, FK_G.
    const int columns[] = {
        insert.parameter(QStringLiteral("fn")),   insert.parameter(QStringLiteral("ln")),
        insert.parameter(QStringLiteral("div")),  insert.parameter(QStringLiteral("func")),
        insert.parameter(QStringLiteral("mail")), insert.parameter(QStringLiteral("p1")),
        insert.parameter(QStringLiteral("p2")),   insert.parameter(QStringLiteral("GID")),
    };
    // Every row of the users table is copied, not just those of one group, so a single copy serves
    // every later request for group members.
    list.copyRows(QStringLiteral("users"), [&](const ReceivedRow& row) {
        for (int column = 0; column < int(std::size(columns)) - 1; ++column)
            row.bindTo(insert, columns[column], column);
        // A group id stored as text counts when it is a whole number.
        QVariant group = row.value(7);
        // Only text values are converted; a value already stored as an integer is bound unchanged.
        if (group.typeId() == QMetaType::QString) {
            const QString digits = group.toString().trimmed();
            bool whole = false;
            const qint64 number = digits.toLongLong(&whole);
            // The all-digits check after trimming means " 12 " becomes 12, while "-3", "+7" or "1
            // 2" stay text. Such values then never match an integer group id.
            if (whole && !digits.isEmpty()
                && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= '0' && c <= '9'; }))
                group = QVariant(number);
        }
        insert.bindValue(columns[7], group);
        insert.execute();
    });
    // The index on GroupID speeds up the per-group query in fillGroupMembers.
    m_memory.execute(QStringLiteral("create index if not exists users_group on users (GroupID)"));
}

bool ContactDatabase::ensureCompanyMembers()
{
    // With no company list loaded there are no members to copy, and the call counts as success.
    // After one successful copy the list is not reopened until dropCompanyPart clears the flag.
    if (!m_companyListLoaded || m_companyMembersCopied)
        return true;
    try {
        const std::unique_ptr<ReceivedDatabase> list
            = contact_files::openReceived(m_companyDbPath, m_companyPassword, companyListTables());
        SqlTransaction transaction(m_memory);
        // Existing member rows are deleted inside the same transaction, so the table holds exactly
        // one copy of the list's users.
        m_memory.execute(QStringLiteral("delete from users"));
        copyCompanyMembers(*list);
        transaction.commit();
    } catch (const ContactFailure&) {
        return false;
    } catch (const ReceivedFileRefused&) {
        return false;
    }
    // The flag is set only after the commit, so a failed copy is tried again the next time members
    // are listed.
    m_companyMembersCopied = true;
    return true;
}

void ContactDatabase::dropCompanyPart()
{
    // Company rows and all members are removed together. Because the personal part never writes to
    // users, clearing it whole is enough.
    SqlTransaction transaction(m_memory);
    m_memory.execute(QStringLiteral("delete from pw where source = 'c'"));
    m_memory.execute(QStringLiteral("delete from users"));
    transaction.commit();
    // Resetting the stamp, the members flag and the cached items makes the next load and the next
    // fill start again from the file.
    m_companyListLoaded.reset();
    m_companyMembersCopied = false;
    m_companyItems.reset();
}

// The company list that did not open is kept for the organisation's support as "err_company.cpwl" in the backup
// folder, and removed from its place only once that copy exists.
void ContactDatabase::discardUnreadableCompanyList()
{
    // Without a backup folder, the copy goes next to the company list itself.
    QString folder = m_settings.paths().backupDir();
    if (folder.isEmpty())
        folder = QFileInfo(m_companyDbPath).absolutePath();
    try {
        QDir().mkpath(folder);
        // If placeCopy throws, the two steps after it are skipped, so the original is not removed
        // unless its copy was placed.
        contact_files::placeCopy(*m_files, m_companyDbPath, folder + QStringLiteral("/err_company.cpwl"), std::nullopt,
                                 {}, false);
        contact_files::makeWritable(m_companyDbPath);
        // The file is removed, and the next rebuild finds no list, so it drops the company part
        // instead of trying the same file again.
        m_files->removeFile(m_companyDbPath);
    } catch (const std::exception&) {
        // The list stays where it is; the next rebuild tries again.
    }
}

// -------------------------------------------------------------------------------------------------------------------
// List views

// The company rows change only with the company list, so their items are built and sorted once per copy; the few
// personal rows are merged in on every fill. On equal names personal rows come first, as they did when the whole
// list was sorted at once.
struct ContactDatabase::SortedItems
{
    // Rows with their case-folded keys are kept, so personal rows can be merged in by key on every
    // fill.
    QList<SortableItem> rows;
};

namespace {

// Rows are read in id order and then stable-sorted by key, so rows with equal first names stay in
// id order. Each item's search data is prepared once, here.
QList<SortableItem> readSortedItems(DbConnection& workingList, const QString& sql)
{
    SqlStatement read(workingList, sql);
    const ContactColumns c(read);
    QList<SortableItem> rows;
    while (read.step()) {
        ContactListItem item = workingListItem(read, c);
        item.prepareSearch();
        rows.append({read.text(c.firstName).toCaseFolded(), std::move(item)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SortableItem& a, const SortableItem& b) { return a.key < b.key; });
    return rows;
}

} // namespace

QList<ContactListItem> ContactDatabase::sortedWorkingListItems()
{
    // The company items are built only when none are cached. dropCompanyPart clears the cache
    // whenever the company rows change.
    if (!m_companyItems) {
        auto company = std::make_shared<SortedItems>();
        // The company rows are read by themselves and kept, so later fills skip reading and
        // sorting them.
        company->rows = readSortedItems(m_memory, QStringLiteral("select * from pw where source = 'c' order by id"));
        m_companyItems = std::move(company);
    }
    const QList<SortableItem> personal
        = readSortedItems(m_memory, QStringLiteral("select * from pw where source is not 'c' order by id"));
    const QList<SortableItem>& company = m_companyItems->rows;
    QList<ContactListItem> items;
    items.reserve(personal.size() + company.size());
    auto p = personal.cbegin();
    auto c = company.cbegin();
    while (p != personal.cend() || c != company.cend()) {
        // The personal item is taken when the company side is done or when its key is not greater
        // than the company key. So with "anna" on both sides, the personal row comes first.
        const bool takePersonal = c == company.cend() || (p != personal.cend() && !(c->key < p->key));
        items.append(takePersonal ? (p++)->item : (c++)->item);
    }
    return items;
}

bool ContactDatabase::fillContactList(ContactListModel& list)
{
    // The search text and the items are cleared first. If the fill fails or the working list is
    // empty, the view is left blank.
    list.setSearchText(QString());
    list.clear();
    try {
        QList<ContactListItem> items = sortedWorkingListItems();
        if (items.isEmpty())
            return false;
        list.setItems(std::move(items));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

ListRebuild ContactDatabase::refreshContactList(ContactListModel& list)
{
    // The local connection is pointed at the current path and password again, so the rebuild logs
    // in with the current values.
    pointLocalAt(m_contactsDbPath, m_contactsPassword);
    ListRebuild rebuild = loadContactList();
    // Filling is tried only when the rebuild itself tests true. If the filled list is empty, that
    // is reported as a failure with no file path.
    if (rebuild && !fillContactList(list))
        rebuild.outcome
            = ContactOutcome::failed(Kind::Statement, QString(), QStringLiteral("the working list is empty"));
    return rebuild;
}

bool ContactDatabase::fillGroupMembers(qint64 groupId, ContactListModel& list)
{
    list.setSearchText(QString());
    try {
        // Members are copied on first use. If the company list cannot be reopened for that, the
        // call returns false without appending anything.
        if (!ensureCompanyMembers())
            return false;
        SqlStatement read(m_memory, QStringLiteral("Select * from users where GroupID =:GroupID order by firstname"));
        read.bindInteger(read.parameter(QStringLiteral("GroupID")), groupId);
        const int firstName = read.column(QStringLiteral("firstname"));
        const int lastName = read.column(QStringLiteral("lastname"));
        QList<int> details;
        for (const char* name : {"division", "function", "email", "phone1", "phone2"})
            details.append(read.column(QString::fromLatin1(name)));

        QList<ContactListItem> items;
        while (read.step()) {
            ContactListItem item;
            // The name ends in a newline. The detail then follows with one line per non-empty
            // field, so division "Sales", empty function and email, and phone1 "123" give
            // "Sales\n123\n".
            item.setText(ItemObject::Name, read.text(firstName) + ' ' + read.text(lastName) + '\n');
            QString lines;
            for (const int column : std::as_const(details)) {
                const QString value = read.text(column);
                if (!value.isEmpty())
                    lines += value + '\n';
            }
            item.setText(ItemObject::Detail, lines);
            item.setImage(ContactImage::CompanyUser);
            items.append(item);
        }
        // Items are appended, not replacing the list's contents, and the list is not cleared
        // first.
        list.appendItems(items);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// Personal rows as an export shows them: names, company and user ID, never the passwords.
void ContactDatabase::fillPersonalItems(const QList<ListedContact>& contacts, ContactListModel& list)
{
    QList<SortableItem> rows;
    for (const ListedContact& contact : contacts) {
        ContactListItem item;
        // Only persons and groups get texts and an image. Rows of any other type are still
        // appended, as empty items, and are sorted by their first name.
        if (contact.type == ContactType::Person || contact.type == ContactType::Group) {
            const bool person = contact.type == ContactType::Person;
            item.setText(ItemObject::Name, person ? contact.firstName + ' ' + contact.lastName : contact.firstName);
            item.setText(ItemObject::Detail, contact.company);
            // Password and list id are set empty, so the export view holds no password and no row
            // can be selected through it.
            item.setText(ItemObject::Password, QString());
            item.setText(ItemObject::ListId, QString());
            item.setText(ItemObject::UserId, contact.userId);
            item.setImage(person ? ContactImage::SingleUser : ContactImage::Group);
        }
        rows.append({contact.firstName.toCaseFolded(), item});
    }
    list.setItems(sortedByFirstName(rows));
}

ContactOutcome ContactDatabase::fillPersonalList(ContactListModel& list)
{
    // When logged out, the call reports done and leaves the list as it was.
    if (m_contactsDbPath.isEmpty() || !QFileInfo(m_contactsDbPath).isFile() || m_contactsPassword.isEmpty())
        return ContactOutcome::done();
    if (!openLocal())
        return ContactOutcome::failed(Kind::NotLoggedIn, m_contactsDbPath);
    try {
        SqlStatement read(m_local, QStringLiteral("select * from pw"));
        const ContactColumns c(read);
        QList<ListedContact> contacts;
        // The whole table is read in file order, and fillPersonalItems does the sorting.
        while (read.step()) {
            contacts.append({read.text(c.firstName), read.text(c.lastName), read.text(c.company), read.text(c.userId),
                             contactType(read, c.type)});
        }
        fillPersonalItems(contacts, list);
        return ContactOutcome::done();
    } catch (const DbError& error) {
        return ContactOutcome::failed(Kind::Statement, m_contactsDbPath, error.message());
    }
}

// -------------------------------------------------------------------------------------------------------------------
// Selections

std::optional<SelectedContact> ContactDatabase::readListEntry(qint64 listId)
{
    try {
        // listId is the working-list id from the item's ListId text. Personal, built-in and
        // company rows are all looked up in the in-memory table.
        SqlStatement read(m_memory, QStringLiteral("Select * from pw where id = :id"));
        read.bindInteger(read.parameter(QStringLiteral("id")), listId);
        if (!read.step())
            return std::nullopt;
        const ContactColumns c(read);
        SelectedContact entry;
        entry.firstName = read.text(c.firstName);
        entry.lastName = read.text(c.lastName);
        entry.company = read.text(c.company);
        entry.password = read.text(c.password);
        entry.userId = read.text(c.userId);
        entry.contactType = int(contactType(read, c.type));
        // oldid is the id in the source database, and for built-in rows it is one of the fixed ids
        // above.
        entry.oldId = read.integer(read.column(QStringLiteral("oldid")));
        entry.source = read.text(read.column(QStringLiteral("source")));
        entry.id = read.integer(c.id);
        return entry;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

bool ContactDatabase::selectContact(qint64 listId)
{
    // On a hit, the whole selection is replaced, including list id, source and type.
    if (const auto entry = readListEntry(listId)) {
        m_selectedUser = *entry;
        return true;
    }
    // On a miss, the selection is cleared and stands for an unspecified user.
    m_selectedUser.clear();
    m_selectedUser.userId = kNoSpecifiedUser;
    return false;
}

bool ContactDatabase::selectPasswordContact(qint64 listId)
{
    if (const auto entry = readListEntry(listId)) {
        // Only the five fields of the export password are copied; list id, source and type are not
        // kept.
        m_selectedPw.firstName = entry->firstName;
        m_selectedPw.lastName = entry->lastName;
        m_selectedPw.company = entry->company;
        m_selectedPw.password = entry->password;
        m_selectedPw.userId = entry->userId;
        return true;
    }
    // clear() also restores userId to kNoSpecifiedUser, so a failed selection leaves no user ID
    // behind.
    m_selectedPw.clear();
    return false;
}

} // namespace quorvel::data
