#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::data {

// The value of a result column as SQLite typed it: integer, real, bytes, text, or an invalid QVariant for NULL.
QVariant columnValue(sqlite3_stmt* statement, int column);

// Every failure of the database layer surfaces as this error; its message never contains a password.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A connection to one SQLite database, optionally encrypted as a whole with AES-256 under a password.
//
// Configured by "Key=Value" settings; those that change behaviour:
//   Encrypt=aes-256            the file is encrypted under the password (any non-empty password encrypts)
//   OpenMode=CreateUTF8        create a missing file (default); CreateUTF16, ReadWrite, ReadOnly
//   JournalMode=Delete         journal mode; Delete leaves a closed database as one file
//   LockingMode=Normal         lock only during transactions; Exclusive keeps the lock
//   SharedCache=False          private page cache; True shares it between connections
//   ForeignKeys=Off            foreign-key enforcement
// "DriverID" must be SQLite when present; other keys (StringFormat, ...) are accepted and ignored, since text
// always travels as UTF-16 between this layer and its callers.
//
// An empty file name or ":memory:" opens a private in-memory database. Changing any value of an open connection
// closes it first.
class DbConnection
{
public:
    DbConnection() = default;
    explicit DbConnection(const QStringList& settings);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    void setSettings(const QStringList& settings);
    QStringList settings() const { return m_settings; }
    void setDatabase(const QString& file);
    QString database() const { return m_database; }
    void setPassword(const QString& password);
    // Setting a new password (also an empty one) makes the next open() re-encrypt the file under it.
    void setNewPassword(const QString& newPassword);
    bool hasNewPassword() const { return m_newPassword.has_value(); }

    // Copies settings, file and passwords of another connection; the caller then overrides file and password.
    void copyFrom(const DbConnection& other);

    // Opens the database and reads its schema, so a wrong password or a file that is no database fails here.
    void open();
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs one statement or a script of several statements separated by ";". Opens the connection if needed.
    void execute(const QString& sql);

    sqlite3* handle();

private:
    struct Options;
    Options parseSettings() const;
    bool isInMemory() const;
    sqlite3* openHandle(const QString& file, const QString& password, const Options& options) const;
    void applyPragmas(sqlite3* db, const Options& options) const;
    void reencryptFile(const Options& options);

    QStringList m_settings;
    QString m_database;
    QString m_password;
    std::optional<QString> m_newPassword;
    sqlite3* m_db = nullptr;
};

// A statement on a connection with named parameters (":id"). A query that returns rows keeps them all on the
// client, so they can be counted, walked and reordered.
class DbQuery
{
public:
    explicit DbQuery(DbConnection& connection, const QString& sql = {});

    void setSql(const QString& sql);
    // Parameter names may be given with or without the leading colon.
    void bindText(const QString& name, const QString& value);
    void bindInteger(const QString& name, qint64 value);

    // Runs a statement that returns rows and positions on the first one.
    void open();
    // Runs a statement without rows; returns the number of rows it changed.
    int execSql();
    void close();

    int rowCount() const { return int(m_rows.size()); }
    void first() { m_current = 0; }
    void next();
    bool eof() const { return m_current >= rowCount(); }

    QString fieldText(const QString& column) const;
    qint64 fieldInteger(const QString& column) const;
    // Stable client-side ordering of the fetched rows by one column: numbers numerically, texts case-insensitively.
    void sortBy(const QString& column);

private:
    int run(bool keepRows);
    int columnIndex(const QString& column) const;
    const QVariant& currentValue(const QString& column) const;

    DbConnection& m_connection;
    QString m_sql;
    QMap<QString, QVariant> m_params;
    QStringList m_columns;
    QList<QList<QVariant>> m_rows;
    int m_current = 0;
};

} // namespace quorvel::data
