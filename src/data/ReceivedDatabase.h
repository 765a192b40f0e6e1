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
    ReceivedRow(const qint64& rowid, const QVariantList& values)
        : m_rowid(rowid)
        , m_values(values)
    {
    }
    const qint64& m_rowid;
    const QVariantList& m_values;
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
    // The most entries (rows of all its tables) a received file may bring in. The largest files received are
    // company lists: 50,000 entries with 200,000 members (the contacts bench) is half of it.
    qint64 maxEntries = 500'000;
    // The largest file read at all (a company list at the entry cap is about 50 MiB) and the longest answer of the
    // reader (the rows, a few bytes per value more than the file holds).
    qint64 maxFileBytes = 96LL << 20;
    qint64 maxAnswerBytes = 192LL << 20;
    // The reader process: wall-clock time for the whole read, CPU time, and its address space.
    int timeLimitMs = 60'000;
    int cpuSeconds = 60;
    int memoryMib = 1024;
};

// A database that came from somewhere else (an exchange file, a company list, a restore source, a language
// database): data, never code. The database engine of our own databases never reads it: it is decrypted and read in
// a process of its own, quorvel-read-db, with the system's SQLite, sandboxed (no new privileges, no files, only its
// pipes and memory, bounded memory and CPU time) and given a time limit and a limit on its answer. That reader checks
// each page's HMAC before use and, before anything is read, that the schema is exactly the expected tables with their
// columns: no views, triggers, virtual tables, tables made from a query, generated columns or indexes other than the
// ones SQLite makes for a table's own constraints. Its connection allows nothing but reading those tables. The file is
// read whole when it is opened, so a refusal comes before anything of it is used; a crash, a limit or a timeout of
// the reader is a refusal of the file like any other.
//
// Every failure raises ReceivedFileRefused; a reader that cannot be started at all raises DbError (the file is then
// not judged). GUI thread (or any one thread per object).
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

    // Where the reader is looked for: beside the running program, in the libexec folder beside its bin folder, and
    // in the libexec folder of the installation. Empty when it is nowhere.
    static QString readerProgram();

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
