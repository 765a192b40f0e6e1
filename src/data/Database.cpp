/*
 * Wraps SQLCipher behind two classes. DbConnection holds a file, a password, an optional new
 * password and a list of "key=value" settings, and opens its handle only when handle() or open()
 * asks for it; every setter closes the handle first. open() turns the settings into Options,
 * re-encrypts the file first when a new password is pending, then opens and keys the handle and
 * reads the schema so that a wrong key fails right there. DbQuery runs one statement on a
 * connection, binding named parameters from a map. Its open() copies every result row into memory
 * for next(), the field readers and sortBy(), while execSql() drops the rows and returns a change
 * count.
 */
#include "Database.h"

#include "OutputFolder.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

namespace quorvel::data {

// The message is handed to std::runtime_error as UTF-8 text, so what() returns it.
DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// SQLite's name for a private in-memory database; an empty path is mapped to it as well.
const QString kMemoryDatabase = QStringLiteral(":memory:");
// A fixed alias, so it can be formatted into SQL text during re-encryption.
const QString kRekeyAlias = QStringLiteral("rekey_target");
constexpr int kBusyTimeoutMs = 5000;

// When sqlite3_open_v2 cannot even allocate a handle, db is null and no error text can be asked
// for, so "out of memory" stands in.
[[noreturn]] void fail(sqlite3* db, const QString& context)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    throw DbError(context + QStringLiteral(": ") + detail);
}

void wipe(QByteArray& secret)
{
    // Writing through a volatile pointer keeps the zeroing from being dropped as dead stores
    // before clear() releases the buffer.
    volatile char* bytes = secret.data();
    for (qsizetype i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text; on failure it allocates its own message,
    // which must be freed before throwing, and the handle's message is used when there is none.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return;
    const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_free(error);
    throw DbError(message);
}

struct StatementGuard
{
    // Finalizes on every exit, throws included; finalizing a null statement does nothing, so an
    // unfilled guard is harmless.
    sqlite3_stmt* statement = nullptr;
    ~StatementGuard() { sqlite3_finalize(statement); }
};

struct HandleGuard
{
    // Closes the handle on every exit unless ownership was taken out by resetting db to null.
    sqlite3* db = nullptr;
    ~HandleGuard() { sqlite3_close_v2(db); }
};

// A new database file holds (or will hold) secrets, so it is created readable by its owner only; SQLite gives
// its journal files the same permissions.
void createOwnerOnlyFile(const QString& path)
{
    QFile file(path);
    // NewOnly fails on an existing file, so an existing file's permissions are never changed; a
    // failure here is ignored and the open below reports it.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.close();
}

QString lowerSetting(const QString& value)
{
    // Keys and values compare without case or surrounding spaces, so " OpenMode = ReadOnly " gives
    // the key "openmode" and the value "readonly".
    return value.trimmed().toLower();
}

void bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    // Only 64-bit integers bind as integers; doubles, byte arrays and anything else bind as the
    // text of QVariant::toString().
    if (value.typeId() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(statement, index, value.toLongLong());
    } else {
        const QString text = value.toString();
        // A null QString still binds as empty text, never as SQL NULL.
        const void* data = text.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(text.utf16());
        // The length is in bytes, two per UTF-16 unit, and SQLITE_TRANSIENT makes SQLite copy the
        // text because the local string dies on return.
        rc = sqlite3_bind_text16(statement, index, data, int(text.size() * 2), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("cannot bind parameter: ") + QString::fromUtf8(sqlite3_errstr(rc)));
}

QString variantText(const QVariant& value)
{
    // An invalid QVariant, which is how SQL NULL arrives, gives a null QString, and blobs are read
    // as UTF-8.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    // Maps the storage class of a column in the current row: integer to qint64, float to double,
    // blob to QByteArray, NULL to an invalid QVariant and text to QString. It is only valid after
    // sqlite3_step returned SQLITE_ROW.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        // The blob pointer is fetched before its byte count, the order SQLite needs for the count
        // to match that pointer.
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
        // The byte count is halved to give UTF-16 code units.
        return QVariant(QString::fromUtf16(text, sqlite3_column_bytes16(statement, column) / 2));
    }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// DbConnection

struct DbConnection::Options
{
    // Defaults without settings: read-write, create a missing file, private cache.
    int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE;
    bool utf16 = false;
    QString journalMode;
    QString lockingMode;
    QString foreignKeys;
};

DbConnection::DbConnection(const QStringList& settings)
    : m_settings(settings)
{
}

DbConnection::~DbConnection()
{
    close();
}

void DbConnection::setSettings(const QStringList& settings)
{
    close();
    m_settings = settings;
}

void DbConnection::setDatabase(const QString& file)
{
    close();
    m_database = file;
}

void DbConnection::setPassword(const QString& password)
{
    close();
    m_password = password;
}

void DbConnection::setNewPassword(const QString& newPassword)
{
    close();
    m_newPassword = newPassword;
}

void DbConnection::copyFrom(const DbConnection& other)
{
    close();
    m_settings = other.m_settings;
    m_database = other.m_database;
    m_password = other.m_password;
    m_newPassword = other.m_newPassword;
}

bool DbConnection::isInMemory() const
{
    return m_database.isEmpty() || m_database == kMemoryDatabase;
}

DbConnection::Options DbConnection::parseSettings() const
{
    Options options;
    bool sharedCache = false;
    // A later entry for the same key overrides an earlier one. Unknown keys are ignored, while a
    // known key with any other value throws. An entry without '=' keeps its whole text as the key
    // and an empty value, which every known key rejects.
    for (const QString& setting : m_settings) {
        const qsizetype separator = setting.indexOf('=');
        const QString key = lowerSetting(setting.left(separator));
        const QString value = separator < 0 ? QString() : lowerSetting(setting.mid(separator + 1));
        const auto reject = [&] { throw DbError(QStringLiteral("unsupported connection setting: ") + setting); };

        // "driverid=sqlite" and "encrypt=aes-256" are accepted but change nothing.
        if (key == u"driverid") {
            if (value != u"sqlite")
                reject();
        } else if (key == u"encrypt") {
            if (value != u"aes-256")
                reject();
        } else if (key == u"openmode") {
            if (value == u"createutf8" || value == u"createutf16") {
                options.openFlags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
                options.utf16 = value == u"createutf16";
            } else if (value == u"readwrite") {
                // The file must then already exist, because the open no longer creates it.
                options.openFlags &= ~SQLITE_OPEN_CREATE;
            } else if (value == u"readonly") {
                options.openFlags &= ~(SQLITE_OPEN_CREATE | SQLITE_OPEN_READWRITE);
                options.openFlags |= SQLITE_OPEN_READONLY;
            } else {
                reject();
            }
        } else if (key == u"journalmode") {
            static const QStringList modes {"delete", "truncate", "persist", "memory", "wal", "off"};
            if (!modes.contains(value))
                reject();
            options.journalMode = value;
        } else if (key == u"lockingmode") {
            if (value != u"normal" && value != u"exclusive")
                reject();
            options.lockingMode = value;
        } else if (key == u"sharedcache") {
            if (value != u"true" && value != u"false")
                reject();
            sharedCache = value == u"true";
        } else if (key == u"foreignkeys") {
            if (value != u"on" && value != u"off" && value != u"true" && value != u"false")
                reject();
            options.foreignKeys = (value == u"on" || value == u"true") ? QStringLiteral("ON") : QStringLiteral("OFF");
        }
    }
    // Applied after the loop, so the shared-cache flag replaces the private one whatever order the
    // entries came in.
    if (sharedCache)
        options.openFlags = (options.openFlags & ~SQLITE_OPEN_PRIVATECACHE) | SQLITE_OPEN_SHAREDCACHE;
    return options;
}

sqlite3* DbConnection::openHandle(const QString& file, const QString& password, const Options& options) const
{
    const bool inMemory = file.isEmpty() || file == kMemoryDatabase;
    // The file is made first with owner-only permissions, so SQLite opens an existing file instead
    // of creating one with default permissions.
    if (!inMemory && (options.openFlags & SQLITE_OPEN_CREATE) && !QFileInfo::exists(file))
        createOwnerOnlyFile(file);

    HandleGuard guard;
    const QByteArray path = inMemory ? kMemoryDatabase.toUtf8() : QFile::encodeName(file);
    if (sqlite3_open_v2(path.constData(), &guard.db, options.openFlags, nullptr) != SQLITE_OK)
        fail(guard.db, QStringLiteral("cannot open database %1").arg(file));
    // Another instance saving at the same moment holds the lock for a few milliseconds; wait for it rather than fail.
    sqlite3_busy_timeout(guard.db, kBusyTimeoutMs);

    // With an empty password no key is set and the file is read as a plain database.
    if (!password.isEmpty()) {
        QByteArray key = password.toUtf8();
        const int rc = sqlite3_key(guard.db, key.constData(), int(key.size()));
        // The key copy is wiped before its result is checked, so it is cleared on failure too.
        wipe(key);
        if (rc != SQLITE_OK)
            fail(guard.db, QStringLiteral("cannot set the key of database %1").arg(file));
    }
    try {
        if (options.utf16)
            exec(guard.db, QStringLiteral("PRAGMA encoding = 'UTF-16'"));
        // SQLCipher only notices a wrong key on the first read; read the schema now so open() reports it.
        exec(guard.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        applyPragmas(guard.db, options);
    } catch (const DbError& error) {
        throw DbError(QStringLiteral("cannot open database %1: %2").arg(file, error.message()));
    }
    // Ownership leaves the guard, whose destructor then closes nothing.
    return std::exchange(guard.db, nullptr);
}

void DbConnection::applyPragmas(sqlite3* db, const Options& options) const
{
    // The values come from a fixed list checked in parseSettings(), never from free text.
    if (!options.journalMode.isEmpty())
        exec(db, QStringLiteral("PRAGMA journal_mode = ") + options.journalMode);
    if (!options.lockingMode.isEmpty())
        exec(db, QStringLiteral("PRAGMA locking_mode = ") + options.lockingMode);
    if (!options.foreignKeys.isEmpty())
        exec(db, QStringLiteral("PRAGMA foreign_keys = ") + options.foreignKeys);
}

void DbConnection::open()
{
    // The connection opens lazily; handle() calls this before every use, so open() may run many
    // times but connects once.
    if (m_db)
        return;
    const Options options = parseSettings();
    // If reencryptFile throws, the new password stays pending and the next open tries again. For
    // an in-memory database there is no file to convert, so the new password simply becomes the
    // key of the fresh database.
    if (m_newPassword) {
        if (!isInMemory())
            reencryptFile(options);
        // std::exchange returns the pending password and clears it in one step.
        m_password = *std::exchange(m_newPassword, std::nullopt);
    }
    m_db = openHandle(m_database, m_password, options);
}

// Re-encrypting in place cannot turn a plain file into an encrypted one (nor back), so the content is exported
// into a new file under the new password, which then replaces the old file in one atomic rename: at every moment
// one of the two files opens.
void DbConnection::reencryptFile(const Options& options)
{
    const QFileInfo target(m_database);
    std::unique_ptr<platform::OutputFile> temporary;
    try {
        // The temporary file is created in the target's own folder, so committing it replaces the
        // target within one file system.
        platform::OutputFolder folder(target.absolutePath());
        temporary = folder.createFile();
        temporary->finish(); // SQLite writes it by its path
    } catch (const platform::FileWriteError& error) {
        throw DbError(error.message());
    }
    const QString temporaryPath = temporary->temporaryPath();

    {
        HandleGuard source;
        // The old file opens with the current password and the same options as the final handle.
        source.db = openHandle(m_database, m_password, options);

        StatementGuard attach;
        // The path and key go in as bound parameters rather than formatted text, so quotes in
        // either cannot break the statement.
        if (sqlite3_prepare_v2(source.db, "ATTACH DATABASE ?1 AS rekey_target KEY ?2", -1, &attach.statement, nullptr)
            != SQLITE_OK)
            fail(source.db, QStringLiteral("cannot re-encrypt %1").arg(m_database));
        QByteArray key = m_newPassword->toUtf8();
        const QByteArray path = QFile::encodeName(temporaryPath);
        sqlite3_bind_text(attach.statement, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        // An empty (but not NULL) key attaches a plain database; NULL would inherit the current key.
        sqlite3_bind_text(attach.statement, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(attach.statement);
        wipe(key);
        if (rc != SQLITE_DONE)
            fail(source.db, QStringLiteral("cannot re-encrypt %1").arg(m_database));

        try {
            // Copies the schema and rows of main into the attached file under its key.
            exec(source.db, QStringLiteral("SELECT sqlcipher_export('%1')").arg(kRekeyAlias));
            // The export copies schema and rows but not the user version.
            sqlite3_int64 userVersion = 0;
            {
                StatementGuard read;
                // If the version cannot be read, 0 is written to the new file.
                sqlite3_prepare_v2(source.db, "PRAGMA main.user_version", -1, &read.statement, nullptr);
                if (read.statement && sqlite3_step(read.statement) == SQLITE_ROW)
                    userVersion = sqlite3_column_int64(read.statement, 0);
            }
            exec(source.db, QStringLiteral("PRAGMA %1.user_version = %2").arg(kRekeyAlias).arg(userVersion));
            // Detached while the source handle is still open, before the guard closes it at the
            // end of the block.
            exec(source.db, QStringLiteral("DETACH DATABASE ") + kRekeyAlias);
        } catch (const DbError& error) {
            throw DbError(QStringLiteral("cannot re-encrypt %1: %2").arg(m_database, error.message()));
        }
    }

    // Prove that the new file opens under the new password before it replaces the old one.
    sqlite3_close_v2(openHandle(temporaryPath, *m_newPassword, options));

    try {
        // Only reached once the new file has opened under the new password.
        temporary->commit(target.fileName(), platform::CommitMode::Replace);
    } catch (const platform::FileWriteError& error) {
        throw DbError(error.message());
    }
}

void DbConnection::close()
{
    if (!m_db)
        return;
    // sqlite3_close_v2 defers the real close until outstanding statements are finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void DbConnection::execute(const QString& sql)
{
    exec(handle(), sql);
}

sqlite3* DbConnection::handle()
{
    // May throw, since this is where a lazily opened connection actually opens.
    open();
    return m_db;
}

// ---------------------------------------------------------------------------------------------------------------
// DbQuery

DbQuery::DbQuery(DbConnection& connection, const QString& sql)
    : m_connection(connection)
    , m_sql(sql)
{
}

void DbQuery::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    // Bound values belonged to the old statement and would fail the unused-parameter check in
    // run().
    m_params.clear();
}

void DbQuery::bindText(const QString& name, const QString& value)
{
    // Names are stored with a leading colon to match what SQLite reports for ":name" parameters,
    // so "id" and ":id" are the same key and a later bind replaces an earlier one.
    m_params.insert(name.startsWith(':') ? name : ':' + name, value);
}

void DbQuery::bindInteger(const QString& name, qint64 value)
{
    m_params.insert(name.startsWith(':') ? name : ':' + name, QVariant(value));
}

void DbQuery::open()
{
    run(true);
}

int DbQuery::execSql()
{
    return run(false);
}

void DbQuery::close()
{
    m_columns.clear();
    m_rows.clear();
    m_current = 0;
}

// Only the first statement in m_sql is prepared and run. Text holding no statement, such as blanks
// or only a comment, prepares to null and returns 0.
int DbQuery::run(bool keepRows)
{
    close();
    sqlite3* db = m_connection.handle();
    StatementGuard guard;
    if (sqlite3_prepare16_v2(db, m_sql.utf16(), int(m_sql.size() * 2), &guard.statement, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("cannot prepare statement"));
    if (!guard.statement)
        return 0;

    const int parameterCount = sqlite3_bind_parameter_count(guard.statement);
    // Every parameter in the SQL must have a value bound under its exact name.
    for (int index = 1; index <= parameterCount; ++index) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(guard.statement, index));
        const auto value = m_params.constFind(name);
        if (value == m_params.constEnd())
            throw DbError(QStringLiteral("parameter %1 has no value").arg(name));
        bindValue(guard.statement, index, *value);
    }
    // Every bound value must also be used by the SQL, so a misspelt name throws instead of being
    // ignored.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        if (sqlite3_bind_parameter_index(guard.statement, it.key().toUtf8().constData()) == 0)
            throw DbError(QStringLiteral("unknown parameter %1").arg(it.key()));
    }

    if (keepRows) {
        // Column names are recorded only when rows are kept.
        const int columnCount = sqlite3_column_count(guard.statement);
        for (int column = 0; column < columnCount; ++column)
            m_columns << QString::fromUtf16(
                static_cast<const char16_t*>(sqlite3_column_name16(guard.statement, column)));
    }
    for (;;) {
        const int rc = sqlite3_step(guard.statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(db, QStringLiteral("statement failed"));
        if (!keepRows)
            continue;
        QList<QVariant> row;
        row.reserve(m_columns.size());
        for (int column = 0; column < m_columns.size(); ++column)
            row << columnValue(guard.statement, column);
        m_rows << row;
    }
    // sqlite3_changes counts the rows changed by the connection's most recent insert, update or
    // delete, so after a select it reports that earlier statement's count, not zero.
    return sqlite3_changes(db);
}

void DbQuery::next()
{
    // next() never moves past eof().
    if (!eof())
        ++m_current;
}

int DbQuery::columnIndex(const QString& column) const
{
    for (int index = 0; index < m_columns.size(); ++index) {
        // Names match without case; with duplicate column names the first one wins.
        if (m_columns[index].compare(column, Qt::CaseInsensitive) == 0)
            return index;
    }
    throw DbError(QStringLiteral("no column %1 in the result").arg(column));
}

const QVariant& DbQuery::currentValue(const QString& column) const
{
    // The column is looked up before the row, so an unknown column is reported even on an empty
    // result.
    const int index = columnIndex(column);
    if (eof())
        throw DbError(QStringLiteral("no current row"));
    return m_rows[m_current][index];
}

QString DbQuery::fieldText(const QString& column) const
{
    return variantText(currentValue(column));
}

// NULL gives 0 and integers pass straight through; anything else is parsed as trimmed text, so "
// 42 " gives 42, a double 3.0 gives "3" and 3, and 4.5 throws.
qint64 DbQuery::fieldInteger(const QString& column) const
{
    const QVariant& value = currentValue(column);
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 number = variantText(value).trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("column %1 holds no integer").arg(column));
    return number;
}

// Two numbers compare as numbers and any other pair as case-insensitive text: the integers 10 and
// 9 sort as 9, 10, but the texts "10" and "9" sort as "10", "9". NULL becomes empty text and sorts
// before any non-empty text. The stable sort keeps equal keys in their old order, and the cursor
// returns to the first row.
void DbQuery::sortBy(const QString& column)
{
    const int index = columnIndex(column);
    const auto less = [index](const QList<QVariant>& left, const QList<QVariant>& right) {
        const QVariant& a = left[index];
        const QVariant& b = right[index];
        const bool aNumber = a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
        const bool bNumber = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double;
        if (aNumber && bNumber)
            return a.toDouble() < b.toDouble();
        return variantText(a).compare(variantText(b), Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), less);
    m_current = 0;
}

} // namespace quorvel::data
