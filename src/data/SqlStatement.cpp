/*
 * Wraps one SQLite prepared statement on a DbConnection's handle: the constructor compiles UTF-16
 * SQL, the bind methods fill parameters, step walks rows and the column readers convert the
 * current row, and any result other than SQLITE_OK, SQLITE_ROW or SQLITE_DONE becomes a DbError
 * carrying the connection's message. A statement is reused by binding, stepping until false, then
 * calling reset, which both rewinds it and clears every binding, so parameters must be bound again
 * before each run. bindColumn and bindIntegerColumn copy straight out of another statement's
 * current row, so that source must be on a row when they are called. SqlTransaction pairs BEGIN
 * with a ROLLBACK in its destructor unless commit ran first.
 */
#include "SqlStatement.h"

#include <sqlcipher/sqlite3.h>

namespace quorvel::data {

SqlStatement::SqlStatement(DbConnection& connection, const QString& sql)
    : m_db(connection.handle())
{
    // The length is in bytes, two per UTF-16 unit: "SELECT 1" has 8 units, so SQLite is told 16
    // bytes.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * 2), &m_statement, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot prepare statement"));
    // SQL holding only whitespace or comments prepares with SQLITE_OK yet yields no handle;
    // refusing it here lets every other method rely on m_statement being set.
    if (!m_statement)
        throw DbError(QStringLiteral("empty statement"));
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

void SqlStatement::fail(const QString& context) const
{
    // sqlite3_errmsg reports the connection's latest error, so this has to run straight after the
    // failing call, before anything else uses m_db.
    throw DbError(context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
}

int SqlStatement::parameter(const QString& name) const
{
    // Both ":fn" and "fn" look up ":fn", so a parameter written with '@' or '$' in the SQL is not
    // found by name.
    const QByteArray key = (name.startsWith(':') ? name : ':' + name).toUtf8();
    const int index = sqlite3_bind_parameter_index(m_statement, key.constData());
    // Parameters count from 1, so 0 is SQLite's answer for a name the statement does not have.
    if (index == 0)
        throw DbError(QStringLiteral("unknown parameter %1").arg(name));
    return index;
}

void SqlStatement::bindText(int parameter, const QString& value)
{
    // A null QString binds as empty text, never as SQL NULL.
    const void* data = value.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(value.utf16());
    // SQLITE_TRANSIENT has SQLite take its own copy of the text, so the QString may be gone before
    // step runs.
    if (sqlite3_bind_text16(m_statement, parameter, data, int(value.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(QStringLiteral("cannot bind parameter"));
}

void SqlStatement::bindInteger(int parameter, qint64 value)
{
    if (sqlite3_bind_int64(m_statement, parameter, value) != SQLITE_OK)
        fail(QStringLiteral("cannot bind parameter"));
}

void SqlStatement::bindBytes(int parameter, const QByteArray& value)
{
    if (sqlite3_bind_blob(m_statement, parameter, value.constData(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(QStringLiteral("cannot bind parameter"));
}

void SqlStatement::bindValue(int parameter, const QVariant& value)
{
    // Only these exact types bind natively; an int, a bool or a date falls to the default and
    // binds as text, e.g. QVariant(int(5)) binds '5'.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        if (sqlite3_bind_null(m_statement, parameter) != SQLITE_OK)
            fail(QStringLiteral("cannot bind parameter"));
        return;
    case QMetaType::LongLong:
        bindInteger(parameter, value.toLongLong());
        return;
    case QMetaType::Double:
        if (sqlite3_bind_double(m_statement, parameter, value.toDouble()) != SQLITE_OK)
            fail(QStringLiteral("cannot bind parameter"));
        return;
    case QMetaType::QByteArray:
        bindBytes(parameter, value.toByteArray());
        return;
    default:
        bindText(parameter, value.toString());
        return;
    }
}

void SqlStatement::bindStoredValue(int parameter, void* value)
{
    if (sqlite3_bind_value(m_statement, parameter, static_cast<sqlite3_value*>(value)) != SQLITE_OK)
        fail(QStringLiteral("cannot bind parameter"));
}

void SqlStatement::bindColumn(int parameter, const SqlStatement& source, int column)
{
    // The value keeps its storage class, so an integer stays an integer and a blob stays a blob in
    // this statement.
    if (sqlite3_bind_value(m_statement, parameter, sqlite3_column_value(source.m_statement, column)) != SQLITE_OK)
        fail(QStringLiteral("cannot bind parameter"));
}

void SqlStatement::bindIntegerColumn(int parameter, const SqlStatement& source, int column)
{
    // Text such as " 42 " binds as the integer 42 after trimming; "4.2" or "abc" fails toLongLong
    // and is copied unchanged, as is every non-text value.
    if (sqlite3_column_type(source.m_statement, column) == SQLITE_TEXT) {
        bool whole = false;
        const qint64 number = source.text(column).trimmed().toLongLong(&whole);
        if (whole) {
            bindInteger(parameter, number);
            return;
        }
    }
    bindColumn(parameter, source, column);
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(QStringLiteral("statement failed"));
}

void SqlStatement::execute()
{
    // Rows, if any, are stepped past and dropped; the reset afterwards makes the statement ready
    // to run again but also clears its bindings.
    while (step()) { }
    reset();
}

void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
    // After the rewind every parameter goes back to NULL, so a value bound for the previous run
    // cannot carry into the next one.
    sqlite3_clear_bindings(m_statement);
}

int SqlStatement::column(const QString& name) const
{
    const int count = sqlite3_column_count(m_statement);
    // Result columns are searched in order, so with two columns of the same name the first one is
    // returned.
    for (int index = 0; index < count; ++index) {
        const auto* columnName = static_cast<const char16_t*>(sqlite3_column_name16(m_statement, index));
        if (name.compare(QString::fromUtf16(columnName), Qt::CaseInsensitive) == 0)
            return index;
    }
    throw DbError(QStringLiteral("no column %1 in the result").arg(name));
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString SqlStatement::text(int column) const
{
    // A NULL column gives a null pointer and so an empty QString.
    const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
    if (!data)
        return {};
    // The byte count is read after the text call so it measures the UTF-16 form, and halving it
    // gives QString units.
    return QString::fromUtf16(data, sqlite3_column_bytes16(m_statement, column) / 2);
}

qint64 SqlStatement::integer(int column) const
{
    // A REAL column takes the default branch: 3.0 reads as the text "3.0", which toLongLong
    // rejects, so it throws.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_statement, column);
    case SQLITE_NULL:
        return 0;
    default: {
        bool whole = false;
        const qint64 number = text(column).trimmed().toLongLong(&whole);
        if (!whole)
            throw DbError(QStringLiteral("column %1 holds no integer")
                              .arg(QString::fromUtf8(sqlite3_column_name(m_statement, column))));
        return number;
    }
    }
}

// -------------------------------------------------------------------------------------------------------------------

SqlTransaction::SqlTransaction(DbConnection& connection)
    : m_connection(connection)
{
    m_connection.execute(QStringLiteral("BEGIN"));
}

SqlTransaction::~SqlTransaction()
{
    // After commit m_open is false, so a committed transaction is not rolled back.
    if (!m_open)
        return;
    // The catch keeps the destructor from throwing, which during stack unwinding would end the
    // program.
    try {
        m_connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // A failed statement may already have ended the transaction.
    }
}

void SqlTransaction::commit()
{
    m_connection.execute(QStringLiteral("COMMIT"));
    // m_open is cleared only once COMMIT succeeded; if COMMIT throws, the destructor still
    // attempts ROLLBACK.
    m_open = false;
}

} // namespace quorvel::data
