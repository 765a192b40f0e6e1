#pragma once

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace quorvel::data {

// A table a received database has to hold, with exactly these columns (names compare case-insensitively, in any
// order). An optional table may be missing, but when it is there it has exactly these columns.
struct ExpectedTable
{
    QString name;
    QStringList columns;
    bool optional = false;
};

// Why a received database was not read: the file and what was wrong with it. Never holds a password or a value.
class ReceivedFileRefused : public DbError
{
public:
    enum class Kind {
        DoesNotOpen, // not a database, or not under this password
        NotExpected, // a database, but not one of the kind expected (schema, limits, work)
    };
    ReceivedFileRefused(Kind kind, const QString& file, const QString& reason);

    Kind kind() const { return m_kind; }
    QString file() const { return m_file; }
    QString reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_file;
    QString m_reason;
};

class SqlStatement;

// The current row of a read, for copying its values into a database of our own without converting them.
class ReceivedRow
{
public:
    qint64 rowid() const;
    // The value of an expected column (counted from 0 in the order the schema names them), as ReadRows gives it.
    QVariant value(int column) const;
    // Binds the value as it is stored (type included) to a parameter of a statement of ours.
    void bindTo(SqlStatement& statement, int parameter, int column) const;

private:
    friend class ReceivedDatabase;
    explicit ReceivedRow(void* statement)
        : m_statement(statement)
    {
    }
    void* m_statement;
};

// Bounds on reading one received file.
struct ReadLimits
{
    // Virtual-machine steps one statement may take. Reading plain tables costs a few steps per stored byte, so the
    // bound grows with the file; only something that is not a plain read of the file can exceed it.
    qint64 baseWork = 50'000'000;
    qint64 workPerFileByte = 64;
    // The longest value (text or blob) in bytes and the most rows of one table.
    int maxValueBytes = 1 << 20;
    qint64 maxRows = 10'000'000;
};

// A database that came from somewhere else (an exchange file, a company list, a restore source, a language
// database): data, never code. It is opened in a connection of its own, read-only and immutable (nothing is ever
// written to it or beside it), and never attached to a connection that holds our data. Before anything is read
// its schema must be exactly the expected tables with their columns: no views, triggers, virtual tables or indexes
// other than the ones SQLite makes for a table's own constraints. The connection allows nothing but reading those
// tables (an authorizer refuses every other action and all functions but a few), its triggers are off, attached
// databases, lengths and expressions are limited, and every statement ends after a bounded amount of work.
//
// The database engine is the one the system ships (SQLCipher 3.4.1 on SQLite 3.15.2, from 2016, with memory-safety
// fixes made since then missing). It stays, behind these guards: what a received file can still reach is the
// parsing of its schema and the decoding of its pages and records (fuzzed by fuzz/fuzz_received_db.cpp); views,
// triggers, virtual tables and functions, where the known faults of that engine lie, are never compiled or run.
//
// Every failure raises ReceivedFileRefused. GUI thread (or any one thread per object).
class ReceivedDatabase
{
public:
    // Opens the file with the password (empty: a plain database) and checks its schema.
    ReceivedDatabase(const QString& file, const QString& password, const QList<ExpectedTable>& schema,
                     const ReadLimits& limits = {});
    ~ReceivedDatabase();
    ReceivedDatabase(const ReceivedDatabase&) = delete;
    ReceivedDatabase& operator=(const ReceivedDatabase&) = delete;

    QString file() const;
    bool hasTable(const QString& table) const;

    // Reads every row of an expected table: its rowid and the values of its expected columns in the order the
    // schema names them, as stored (integer, real, text, blob or null). Rows come in rowid order, or ordered by
    // one of the table's columns. Without a handler every row is still read and checked.
    using RowHandler = std::function<void(qint64 rowid, const QVariantList& values)>;
    void readRows(const QString& table, const RowHandler& row, const QString& orderByColumn = {});
    // The same, handing each row as it is read: for copying many rows.
    using StoredRowHandler = std::function<void(const ReceivedRow& row)>;
    void copyRows(const QString& table, const StoredRowHandler& row);
    // The user version stored in the file's header.
    qint64 userVersion();

    // The tables a script creates, with their columns: the expected schema of a file built by that script.
    static QList<ExpectedTable> tablesCreatedBy(const QString& script);

private:
    void readTable(const QString& table, const QString& orderByColumn, const StoredRowHandler& row);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace quorvel::data
