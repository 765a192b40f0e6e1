#include "ReceivedDatabase.h"

#include "Database.h"
#include "SqlStatement.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace quorvel::data {

namespace {

// The progress handler runs once per this many virtual-machine steps.
constexpr int kStepsPerProgressCall = 1000;

// Functions a read may call; everything else (rtreenode, fts3_tokenizer, load_extension, ...) is refused.
const QSet<QString> kAllowedFunctions {QStringLiteral("count"), QStringLiteral("typeof")};

// What the authorizer allows at the moment.
enum class Phase {
    Opening, // nothing: the schema is being loaded and the key set
    CheckingSchema, // reading sqlite_master and asking for the columns of a table
    ReadingRows, // reading the expected tables
};

QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

// A name from the file as a reason may show it: shortened, and without control characters.
QString shownName(const QString& name)
{
    QString shown;
    for (const QChar c : name.left(64))
        shown += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar('?') : c;
    return '"' + shown + (name.size() > 64 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// CREATE TABLE, as opposed to CREATE VIRTUAL TABLE (whose module is code, and which SQLite also lists as a table).
bool isPlainTableDefinition(const QString& sql)
{
    return sql.simplified().startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive);
}

struct Statement
{
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// The file name as a URI that opens it immutable: SQLite then never locks it, never looks for or writes a journal
// or write-ahead log beside it, and never writes the file itself.
QByteArray immutableUri(const QString& file)
{
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    return "file:" + path.toPercentEncoding("/") + "?immutable=1";
}

// The layout in which the engine stores an encrypted database: pages of 1024 bytes, each ending in 48 reserved bytes
// (its IV and HMAC); page 1 starts with the 16-byte salt of the key derivation.
constexpr int kEncryptedPageSize = 1024;
constexpr int kEncryptedReserve = 48;
constexpr int kSaltSize = 16;
constexpr int kKeyDerivationRounds = 64000;

enum class HeaderCheck { Sound, WrongKey, OtherLayout };

// The engine (SQLCipher 3.4.1) overruns its buffers when the decrypted header of a file declares another page size
// than its own, so the header is decrypted here first, with the same key, and checked before the engine reads it.
HeaderCheck checkEncryptedHeader(const QByteArray& page, const QByteArray& password)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(page.constData());
    std::array<unsigned char, 32> key {};
    const bool rawKey = password.size() == 67 && password.startsWith("x'") && password.endsWith('\'');
    if (rawKey) {
        const QByteArray raw = QByteArray::fromHex(password.mid(2, 64));
        if (raw.size() != int(key.size()))
            return HeaderCheck::WrongKey;
        std::copy(raw.cbegin(), raw.cend(), key.begin());
    } else if (!PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()), bytes, kSaltSize,
                                       kKeyDerivationRounds, int(key.size()), key.data())) {
        return HeaderCheck::WrongKey;
    }
    const int size = kEncryptedPageSize - kEncryptedReserve - kSaltSize;
    const unsigned char* iv = bytes + kEncryptedPageSize - kEncryptedReserve;
    std::array<unsigned char, kEncryptedPageSize> plain {};
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    const bool decrypted = context && EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), iv)
        && EVP_CIPHER_CTX_set_padding(context, 0)
        && EVP_DecryptUpdate(context, plain.data(), &written, bytes + kSaltSize, size) && written == size;
    EVP_CIPHER_CTX_free(context);
    std::fill(key.begin(), key.end(), 0);
    if (!decrypted)
        return HeaderCheck::WrongKey;
    // The header from its 16th byte on: page size (2 bytes), write and read versions, reserved bytes per page.
    const int pageSize = (plain[0] << 8) | plain[1];
    const bool sound = pageSize == kEncryptedPageSize && plain[4] == kEncryptedReserve;
    // A wrong key gives noise; noise that looks like a header with another page size is as good as impossible.
    const bool looksLikeHeader = plain[2] >= 1 && plain[2] <= 2 && plain[3] >= 1 && plain[3] <= 2;
    std::fill(plain.begin(), plain.end(), 0);
    if (sound)
        return HeaderCheck::Sound;
    return looksLikeHeader ? HeaderCheck::OtherLayout : HeaderCheck::WrongKey;
}

} // namespace

ReceivedFileRefused::ReceivedFileRefused(Kind kind, const QString& file, const QString& reason)
    : DbError(file + QStringLiteral(": ") + reason)
    , m_kind(kind)
    , m_file(file)
    , m_reason(reason)
{
}

struct ReceivedDatabase::State
{
    QString file;
    QList<ExpectedTable> schema;
    QSet<QString> presentTables; // lower case
    ReadLimits limits;
    sqlite3* db = nullptr;
    Phase phase = Phase::Opening;
    qint64 progressCalls = 0;
    qint64 progressBudget = 0;

    ~State() { sqlite3_close_v2(db); }

    [[noreturn]] void refuse(ReceivedFileRefused::Kind kind, const QString& reason) const
    {
        throw ReceivedFileRefused(kind, file, reason);
    }
    [[noreturn]] void notExpected(const QString& reason) const
    {
        refuse(ReceivedFileRefused::Kind::NotExpected, reason);
    }

    const ExpectedTable* expectedTable(const QString& name) const
    {
        for (const ExpectedTable& table : schema) {
            if (sameName(table.name, name))
                return &table;
        }
        return nullptr;
    }

    bool mayRead(const QString& table, const QString& column) const
    {
        if (phase == Phase::CheckingSchema)
            return sameName(table, QStringLiteral("sqlite_master"));
        if (phase != Phase::ReadingRows)
            return false;
        const ExpectedTable* expected = expectedTable(table);
        if (!expected)
            return false;
        return sameName(column, QStringLiteral("rowid"))
            || std::any_of(expected->columns.cbegin(), expected->columns.cend(),
                           [&](const QString& name) { return sameName(name, column); });
    }

    static int authorize(void* context, int action, const char* first, const char* second, const char* database,
                         const char* viewOrTrigger)
    {
        const auto* state = static_cast<const State*>(context);
        const QString a = QString::fromUtf8(first);
        const QString b = QString::fromUtf8(second);
        switch (action) {
        case SQLITE_SELECT:
            return state->phase == Phase::Opening ? SQLITE_DENY : SQLITE_OK;
        case SQLITE_READ:
            // Reads on behalf of a view or trigger never happen in a file that passed its check.
            if (viewOrTrigger || !database || qstrcmp(database, "main") != 0)
                return SQLITE_DENY;
            return state->mayRead(a, b) ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_PRAGMA:
            if (state->phase != Phase::CheckingSchema)
                return SQLITE_DENY;
            return (sameName(a, QStringLiteral("table_info"))
                    || (sameName(a, QStringLiteral("user_version")) && !second))
                ? SQLITE_OK
                : SQLITE_DENY;
        case SQLITE_FUNCTION:
            return kAllowedFunctions.contains(b.toLower()) ? SQLITE_OK : SQLITE_DENY;
        default:
            return SQLITE_DENY;
        }
    }

    static int progress(void* context)
    {
        auto* state = static_cast<State*>(context);
        return ++state->progressCalls > state->progressBudget ? 1 : 0;
    }

    void startStatement()
    {
        progressCalls = 0;
        const qint64 size = QFileInfo(file).size();
        const qint64 work = limits.baseWork + limits.workPerFileByte * std::max<qint64>(size, 0);
        progressBudget = std::max<qint64>(1, work / kStepsPerProgressCall);
    }

    void limit()
    {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
        sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 10000);
        sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 100);
        sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 50);
        sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 2);
        sqlite3_limit(db, SQLITE_LIMIT_VDBE_OP, 20000);
        sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, 4);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50);
        sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 10);
        sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
        sqlite3_limit(db, SQLITE_LIMIT_WORKER_THREADS, 0);
    }

    // Triggers never fire here anyway (nothing is written); switching them off keeps it so whatever the file holds.
    void disableTriggers()
    {
        int enabled = 1;
        if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &enabled) != SQLITE_OK || enabled != 0)
            notExpected(QStringLiteral("cannot be read with its triggers switched off"));
    }

    // Why a statement failed, in the terms of the received file.
    [[noreturn]] void failed(int rc, const QString& doing) const
    {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
        switch (rc & 0xff) {
        case SQLITE_NOTADB:
            refuse(ReceivedFileRefused::Kind::DoesNotOpen,
                   QStringLiteral("does not open with this password, or is no database (%1)").arg(detail));
        case SQLITE_INTERRUPT:
            notExpected(
                QStringLiteral("%1 needs more work than a file of its size can (the read was ended)").arg(doing));
        case SQLITE_TOOBIG:
            notExpected(QStringLiteral("%1: holds a value longer than %2 bytes").arg(doing).arg(limits.maxValueBytes));
        case SQLITE_AUTH:
            notExpected(QStringLiteral("%1 asks for more than reading its tables (%2)").arg(doing, detail));
        default:
            notExpected(QStringLiteral("%1 failed: %2").arg(doing, detail));
        }
    }

    Statement prepare(const QString& sql, const QString& doing)
    {
        startStatement();
        Statement statement;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement.handle, nullptr);
        if (rc != SQLITE_OK || !statement.handle)
            failed(rc == SQLITE_OK ? SQLITE_ERROR : rc, doing);
        return statement;
    }

    void open(const QString& password)
    {
        if (!QFileInfo(file).isFile())
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("is no file"));
        if (!password.isEmpty())
            checkHeader(password);
        const QByteArray uri = immutableUri(file);
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_PRIVATECACHE;
        if (sqlite3_open_v2(uri.constData(), &db, flags, nullptr) != SQLITE_OK) {
            const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("cannot be opened: ") + detail);
        }
        limit();
        disableTriggers();
        // Pages are checked for cells that point outside them as they are read, before anything else trusts them.
        if (sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
            notExpected(QStringLiteral("cannot be read with its pages checked"));
        sqlite3_set_authorizer(db, &State::authorize, this);
        sqlite3_progress_handler(db, kStepsPerProgressCall, &State::progress, this);
        if (!password.isEmpty()) {
            QByteArray key = password.toUtf8();
            const int rc = sqlite3_key(db, key.constData(), int(key.size()));
            std::fill(key.begin(), key.end(), '\0');
            if (rc != SQLITE_OK)
                refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("cannot take its password"));
        }
    }

    void checkHeader(const QString& password)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("cannot be read: ") + in.errorString());
        const qint64 size = in.size();
        if (size == 0)
            return; // an empty database: its schema check refuses it
        if (size % kEncryptedPageSize != 0)
            refuse(ReceivedFileRefused::Kind::DoesNotOpen,
                   QStringLiteral("is no encrypted database (its size is no multiple of %1 bytes)")
                       .arg(kEncryptedPageSize));
        const QByteArray page = in.read(kEncryptedPageSize);
        if (page.size() != kEncryptedPageSize)
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("cannot be read: ") + in.errorString());
        QByteArray key = password.toUtf8();
        const HeaderCheck check = checkEncryptedHeader(page, key);
        std::fill(key.begin(), key.end(), '\0');
        if (check == HeaderCheck::WrongKey)
            refuse(ReceivedFileRefused::Kind::DoesNotOpen,
                   QStringLiteral("does not open with this password, or is no database"));
        if (check == HeaderCheck::OtherLayout)
            notExpected(QStringLiteral("declares pages of another size than its encryption uses"));
    }

    void checkSchema()
    {
        phase = Phase::CheckingSchema;
        {
            Statement objects = prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"),
                                        QStringLiteral("reading its schema"));
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(objects.handle)) == SQLITE_ROW)
                checkObject(objects.handle);
            if (rc != SQLITE_DONE)
                failed(rc, QStringLiteral("reading its schema"));
        }
        for (const ExpectedTable& table : std::as_const(schema)) {
            if (presentTables.contains(table.name.toLower()))
                checkColumns(table);
            else if (!table.optional)
                notExpected(QStringLiteral("has no table %1").arg(shownName(table.name)));
        }
        phase = Phase::Opening;
    }

    void checkObject(sqlite3_stmt* row)
    {
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)));
        const bool hasSql = sqlite3_column_type(row, 3) != SQLITE_NULL;
        const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 3)));
        if (type == u"table") {
            if (!expectedTable(name))
                notExpected(QStringLiteral("holds a table %1 that does not belong there").arg(shownName(name)));
            if (!isPlainTableDefinition(sql))
                notExpected(QStringLiteral("table %1 is a virtual table").arg(shownName(name)));
            presentTables.insert(name.toLower());
        } else if (type == u"index") {
            // Only the indexes SQLite makes itself for a table's UNIQUE and PRIMARY KEY constraints (they have no
            // SQL of their own); a declared index may hold expressions and conditions.
            if (hasSql || !expectedTable(table))
                notExpected(QStringLiteral("holds an index %1").arg(shownName(name)));
        } else {
            notExpected(QStringLiteral("holds a %1 %2").arg(shownName(type).remove('"'), shownName(name)));
        }
    }

    void checkColumns(const ExpectedTable& table)
    {
        QStringList present;
        {
            Statement info = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table.name)),
                                     QStringLiteral("reading the columns of %1").arg(shownName(table.name)));
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(info.handle)) == SQLITE_ROW)
                present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.handle, 1)));
            if (rc != SQLITE_DONE)
                failed(rc, QStringLiteral("reading the columns of %1").arg(shownName(table.name)));
        }
        for (const QString& column : table.columns) {
            if (!present.contains(column, Qt::CaseInsensitive))
                notExpected(QStringLiteral("table %1 has no column %2").arg(shownName(table.name), shownName(column)));
        }
        for (const QString& column : std::as_const(present)) {
            if (!table.columns.contains(column, Qt::CaseInsensitive))
                notExpected(QStringLiteral("table %1 has a column %2 that does not belong there")
                                .arg(shownName(table.name), shownName(column)));
        }
    }
};

ReceivedDatabase::ReceivedDatabase(const QString& file, const QString& password, const QList<ExpectedTable>& schema,
                                   const ReadLimits& limits)
    : m_state(std::make_unique<State>())
{
    m_state->file = file;
    m_state->schema = schema;
    m_state->limits = limits;
    m_state->open(password);
    m_state->checkSchema();
}

ReceivedDatabase::~ReceivedDatabase() = default;

QString ReceivedDatabase::file() const
{
    return m_state->file;
}

bool ReceivedDatabase::hasTable(const QString& table) const
{
    return m_state->presentTables.contains(table.toLower());
}

qint64 ReceivedRow::rowid() const
{
    return sqlite3_column_int64(static_cast<sqlite3_stmt*>(m_statement), 0);
}

QVariant ReceivedRow::value(int column) const
{
    return columnValue(static_cast<sqlite3_stmt*>(m_statement), column + 1);
}

void ReceivedRow::bindTo(SqlStatement& statement, int parameter, int column) const
{
    statement.bindStoredValue(parameter, sqlite3_column_value(static_cast<sqlite3_stmt*>(m_statement), column + 1));
}

void ReceivedDatabase::readRows(const QString& table, const RowHandler& row, const QString& orderByColumn)
{
    const ExpectedTable* expected = m_state->expectedTable(table);
    const int columns = expected ? int(expected->columns.size()) : 0;
    QVariantList values;
    readTable(table, orderByColumn, [&](const ReceivedRow& stored) {
        // Each step has decoded the row already (and checked its lengths); converting it is for those who use it.
        if (!row)
            return;
        values.clear();
        for (int column = 0; column < columns; ++column)
            values << stored.value(column);
        row(stored.rowid(), values);
    });
}

void ReceivedDatabase::copyRows(const QString& table, const StoredRowHandler& row)
{
    readTable(table, QString(), row);
}

void ReceivedDatabase::readTable(const QString& table, const QString& orderByColumn, const StoredRowHandler& row)
{
    const ExpectedTable* expected = m_state->expectedTable(table);
    if (!expected || !hasTable(table))
        m_state->notExpected(QStringLiteral("has no table %1").arg(shownName(table)));
    QStringList columns;
    for (const QString& column : expected->columns)
        columns << quotedIdentifier(column);
    QString order = QStringLiteral("rowid");
    if (!orderByColumn.isEmpty()) {
        if (!expected->columns.contains(orderByColumn, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("%1 is no column of %2").arg(orderByColumn, table));
        order = quotedIdentifier(orderByColumn);
    }
    const QString doing = QStringLiteral("reading table %1").arg(shownName(table));

    m_state->phase = Phase::ReadingRows;
    struct PhaseReset
    {
        State& state;
        ~PhaseReset() { state.phase = Phase::Opening; }
    } reset {*m_state};
    Statement read
        = m_state->prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY %3")
                               .arg(columns.join(QStringLiteral(", ")), quotedIdentifier(expected->name), order),
                           doing);
    const ReceivedRow current(read.handle);
    qint64 rows = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(read.handle)) == SQLITE_ROW) {
        if (++rows > m_state->limits.maxRows)
            m_state->notExpected(
                QStringLiteral("table %1 has more than %2 rows").arg(shownName(table)).arg(m_state->limits.maxRows));
        if (row)
            row(current);
    }
    if (rc != SQLITE_DONE)
        m_state->failed(rc, doing);
}

qint64 ReceivedDatabase::userVersion()
{
    m_state->phase = Phase::CheckingSchema;
    Statement read = m_state->prepare(QStringLiteral("PRAGMA user_version"), QStringLiteral("reading its version"));
    const int rc = sqlite3_step(read.handle);
    m_state->phase = Phase::Opening;
    if (rc != SQLITE_ROW)
        m_state->failed(rc, QStringLiteral("reading its version"));
    return sqlite3_column_int64(read.handle, 0);
}

QList<ExpectedTable> ReceivedDatabase::tablesCreatedBy(const QString& script)
{
    DbConnection reference({QStringLiteral("DriverID=SQLite")});
    reference.setDatabase(QStringLiteral(":memory:"));
    reference.execute(script);
    QList<ExpectedTable> tables;
    DbQuery names(reference, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    names.open();
    for (names.first(); !names.eof(); names.next()) {
        ExpectedTable table {names.fieldText(QStringLiteral("name")), {}, false};
        DbQuery columns(reference, QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table.name)));
        columns.open();
        for (columns.first(); !columns.eof(); columns.next())
            table.columns << columns.fieldText(QStringLiteral("name"));
        tables << table;
    }
    return tables;
}

} // namespace quorvel::data
