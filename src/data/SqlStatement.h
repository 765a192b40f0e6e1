#pragma once

#include "Database.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::data {

// One prepared statement, stepped row by row and run again with new parameters. DbQuery keeps a whole result on
// the client and prepares anew for every run; copying hundreds of thousands of rows between databases needs neither.
// Values are bound by parameter name and read by column name; every failure raises DbError.
class SqlStatement
{
public:
    SqlStatement(DbConnection& connection, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // The index of a named parameter (":fn"; the colon may be left out).
    int parameter(const QString& name) const;
    void bindText(int parameter, const QString& value);
    void bindInteger(int parameter, qint64 value);
    // Binds the bytes as they are (a blob), for values SQL reads byte by byte, such as the key of an attached file.
    void bindBytes(int parameter, const QByteArray& value);
    // Binds a value as a database gave it: integer, real, text, blob or (an invalid variant) null.
    void bindValue(int parameter, const QVariant& value);
    // Binds a value (an sqlite3_value of another connection's current row) as it is, type included.
    void bindStoredValue(int parameter, void* value);
    // Binds the value of a column of another statement's current row as it is stored (type included).
    void bindColumn(int parameter, const SqlStatement& source, int column);
    // An integer when the column holds a whole number (also as text), else the stored value.
    void bindIntegerColumn(int parameter, const SqlStatement& source, int column);

    // Runs the statement up to the next row: true when there is one, false when it is done.
    bool step();
    // Runs a statement without rows to its end and makes it ready for the next parameters.
    void execute();
    void reset();

    // The index of a result column by name, case-insensitive.
    int column(const QString& name) const;
    bool isNull(int column) const;
    QString text(int column) const;
    // NULL reads as 0; a text column must hold a whole number.
    qint64 integer(int column) const;

private:
    [[noreturn]] void fail(const QString& context) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// A transaction that rolls back unless committed.
class SqlTransaction
{
public:
    explicit SqlTransaction(DbConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();

private:
    DbConnection& m_connection;
    bool m_open = true;
};

} // namespace quorvel::data
