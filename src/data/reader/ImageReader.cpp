/*
 * Reads a database image received from elsewhere, entirely in memory, and streams its expected
 * tables to a sink as tagged binary records, or a refusal record when the image does not match.
 * readFile decrypts the buffer's pages first, then readImage hands it to ImageReader, whose read
 * opens it under SQLite limits, an authorizer and a progress budget, checks the schema against the
 * expected tables, then writes the present tables, the user version, every row and a closing
 * count. The authorizer's answers depend on m_phase, which each step sets before preparing its
 * statement, so a statement prepared in the wrong phase is refused. A Refusal thrown anywhere on
 * the way is caught once in readImage and written after whatever records were already produced.
 */
#include "ImageReader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

namespace quorvel::readdb {
namespace {

// The progress handler runs once per this many virtual-machine steps.
constexpr int kStepsPerProgressCall = 1000;
// Answer bytes are handed on in pieces of about this size.
constexpr std::size_t kAnswerPiece = 64 * 1024;
// Bytes of a name shown in a reason; a longer name is cut there and ends in "...".
constexpr std::size_t kShownNameLength = 64;

// What the authorizer allows at the moment.
enum class Phase {
    Opening, // nothing
    CheckingSchema, // reading sqlite_master and asking for the columns of a table
    ReadingRows, // reading the expected tables
};

std::string lower(std::string text)
{
    // Each byte goes through unsigned char because std::tolower accepts only values an unsigned
    // char can hold (or EOF).
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool sameName(const std::string& a, const char* b)
{
    return lower(a) == lower(b);
}

bool sameName(const std::string& a, const std::string& b)
{
    return lower(a) == lower(b);
}

std::string quotedIdentifier(const std::string& name)
{
    // Each quote inside the name is doubled, so a"b becomes "a""b" and stays one identifier in the
    // generated SQL.
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// A name from the file as a reason shows it: shortened, control bytes (NUL included) written as \xNN. The caller
// escapes the rest of what could mislead a reader (direction overrides and the like).
std::string shownName(const std::string& name)
{
    std::string shown = "\"";
    // A tab followed by x shows as "\x09x"; a 70-byte name shows its first 64 bytes and then ...".
    for (std::size_t i = 0; i < name.size() && i < kShownNameLength; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            // The high nibble picks the first hex digit and the low nibble the second: 0x1b gives
            // '1' and 'b'.
            shown += digits[c >> 4];
            shown += digits[c & 15];
        } else {
            shown += char(c);
        }
    }
    return shown + (name.size() > kShownNameLength ? "...\"" : "\"");
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length comes from sqlite3_column_bytes, so embedded NUL bytes are kept; a NULL column
    // gives an empty string.
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// The words of a CREATE TABLE statement up to its column list, upper case: "CREATE TABLE name (" or, for a table
// made from a query, "CREATE TABLE name AS SELECT".
std::string upperSimplified(const std::string& sql)
{
    std::string out;
    bool space = false;
    for (const char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Spacing is remembered only once something was written, so leading whitespace adds
            // nothing and trailing whitespace is never emitted; "  create\ttable t (a)" becomes
            // "CREATE TABLE T (A)".
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// Owns one prepared statement for a scope, so it is finalized even when a refusal is thrown in the
// middle of a loop; a null handle left by a failed prepare is harmless to finalize.
struct Statement
{
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

// Closed when the reader is destroyed, after every Statement of its methods has already been
// finalized at the end of its scope.
struct Connection
{
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

// Collects the Writer's output in m_buffer and passes it to the sink in pieces, so the answer for
// a large file is never held whole.
class Answer
{
public:
    explicit Answer(const AnswerSink& sink)
        : m_sink(sink)
        , m_writer(m_buffer)
    {
    }
    Writer& writer() { return m_writer; }
    void flushIfFull()
    {
        // Checked after each row, so a piece can run past kAnswerPiece by the records written
        // since the previous check.
        if (m_buffer.size() >= kAnswerPiece)
            flush();
    }
    void flush()
    {
        // The sink never receives an empty piece, and clearing the buffer makes later writes start
        // a new piece.
        if (!m_buffer.empty())
            m_sink(m_buffer);
        m_buffer.clear();
    }

private:
    const AnswerSink& m_sink;
    std::string m_buffer;
    // Built on m_buffer, which is declared before it and therefore already exists when the writer
    // is constructed.
    Writer m_writer;
};

class ImageReader
{
public:
    // m_present holds one flag per expected table, all false until checkObject finds the table in
    // the file.
    ImageReader(const std::vector<ExpectedTable>& schema, const Limits& limits, Answer& answer)
        : m_schema(schema)
        , m_limits(limits)
        , m_answer(answer)
        , m_present(schema.size(), false)
    {
    }

    void read(std::string& image)
    {
        open(image);
        checkSchema();
        // Absent optional tables get no Table record and later no rows; present ones are announced
        // by schema index before any row.
        for (std::size_t index = 0; index < m_schema.size(); ++index) {
            if (m_present[index]) {
                m_answer.writer().u8(std::uint8_t(Tag::Table));
                m_answer.writer().u32(std::uint32_t(index));
            }
        }
        m_answer.writer().u8(std::uint8_t(Tag::Version));
        m_answer.writer().i64(userVersion());
        for (std::size_t index = 0; index < m_schema.size(); ++index) {
            if (m_present[index])
                readTable(index);
        }
        m_answer.writer().u8(std::uint8_t(Tag::Done));
        // m_entries counts rows across all tables: 3 rows in one table and 5 in another close with
        // 8.
        m_answer.writer().u64(m_entries);
    }

private:
    [[noreturn]] void notExpected(const std::string& reason) const { throw Refusal {RefusalKind::NotExpected, reason}; }

    // A case-insensitive linear search; the first schema entry with a matching name wins, and
    // index is written only on a match.
    const ExpectedTable* expectedTable(const std::string& name, std::size_t* index = nullptr) const
    {
        for (std::size_t i = 0; i < m_schema.size(); ++i) {
            if (sameName(m_schema[i].name, name)) {
                if (index)
                    *index = i;
                return &m_schema[i];
            }
        }
        return nullptr;
    }

    bool mayRead(const std::string& table, const std::string& column) const
    {
        // While the schema is checked, only the schema table is readable; while rows are read,
        // only rowid and the listed columns of an expected table; in the Opening phase nothing.
        if (m_phase == Phase::CheckingSchema)
            return sameName(table, "sqlite_master") || sameName(table, "sqlite_schema");
        if (m_phase != Phase::ReadingRows)
            return false;
        const ExpectedTable* expected = expectedTable(table);
        if (!expected)
            return false;
        return sameName(column, "rowid")
            || std::any_of(expected->columns.cbegin(), expected->columns.cend(),
                           [&](const std::string& name) { return sameName(name, column); });
    }

    // SQLite consults this while compiling each statement, once per action; every action not
    // handled below is denied, so writes, ATTACH, temporary tables and transactions cannot be
    // compiled.
    static int authorize(void* context, int action, const char* first, const char* second, const char* database,
                         const char* viewOrTrigger)
    {
        const auto* self = static_cast<const ImageReader*>(context);
        const std::string a = first ? first : "";
        const std::string b = second ? second : "";
        switch (action) {
        case SQLITE_SELECT:
            // A SELECT prepared in the Opening phase is refused outright; in the other phases the
            // per-column READ checks decide.
            return self->m_phase == Phase::Opening ? SQLITE_DENY : SQLITE_OK;
        case SQLITE_READ:
            // Reads on behalf of a view or trigger never happen in a file that passed its check.
            if (viewOrTrigger || !database || std::strcmp(database, "main") != 0)
                return SQLITE_DENY;
            return self->mayRead(a, b) ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_PRAGMA:
            if (self->m_phase != Phase::CheckingSchema)
                return SQLITE_DENY;
            return (sameName(a, "table_xinfo") || (sameName(a, "user_version") && !second)) ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_FUNCTION:
            // Functions a read may call; everything else (load_extension, fts3_tokenizer, ...) is refused.
            return (sameName(b, "count") || sameName(b, "typeof")) ? SQLITE_OK : SQLITE_DENY;
        default:
            return SQLITE_DENY;
        }
    }

    static int progress(void* context)
    {
        auto* self = static_cast<ImageReader*>(context);
        // A non-zero return ends the running statement with SQLITE_INTERRUPT. With a budget of 5
        // the sixth call, after about 6000 steps, interrupts.
        return ++self->m_progressCalls > self->m_progressBudget ? 1 : 0;
    }

    [[noreturn]] void failed(int rc, const std::string& doing) const
    {
        const std::string detail = sqlite3_errmsg(m_connection.db);
        // Masking to the low byte maps an extended code to its primary one, e.g.
        // SQLITE_IOERR_SHORT_READ to SQLITE_IOERR, which lands in the default case.
        switch (rc & 0xff) {
        case SQLITE_NOTADB:
            // Only a wrong password or a file that is no database gives DoesNotOpen; every other
            // failure is NotExpected.
            throw Refusal {RefusalKind::DoesNotOpen,
                           "does not open with this password, or is no database (" + detail + ")"};
        case SQLITE_INTERRUPT:
            notExpected(doing + " needs more work than a file of its size can (the read was ended)");
        case SQLITE_TOOBIG:
            notExpected(doing + ": holds a value longer than " + std::to_string(m_limits.maxValueBytes) + " bytes");
        case SQLITE_AUTH:
            notExpected(doing + " asks for more than reading its tables (" + detail + ")");
        case SQLITE_NOMEM:
            notExpected(doing + " needs more memory than the reader may use");
        default:
            notExpected(doing + " failed: " + detail);
        }
    }

    void prepare(Statement& statement, const std::string& sql, const std::string& doing)
    {
        m_progressCalls = 0;
        const std::uint64_t work = m_limits.baseWork + m_limits.workPerFileByte * m_imageSize;
        // Each statement gets a fresh budget scaled to the image: baseWork 1,000,000,
        // workPerFileByte 10 and a 100,000-byte image give 2,000,000 steps, so 2000 calls. The
        // floor of 1 keeps a small work value from allowing no call at all.
        m_progressBudget = std::max<std::uint64_t>(1, work / kStepsPerProgressCall);
        const int rc = sqlite3_prepare_v2(m_connection.db, sql.c_str(), int(sql.size()), &statement.handle, nullptr);
        // A prepare can succeed without a handle (empty SQL); that case is reported as
        // SQLITE_ERROR so failed never sees SQLITE_OK.
        if (rc != SQLITE_OK || !statement.handle)
            failed(rc == SQLITE_OK ? SQLITE_ERROR : rc, doing);
    }

    void configure()
    {
        sqlite3* db = m_connection.db;
        // A longer value makes a read fail with SQLITE_TOOBIG; the cap keeps the conversion to int
        // within range.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(std::min<std::uint32_t>(m_limits.maxValueBytes, 1'000'000'000)));
        // These limits bound every statement compiled on this connection; the reader's own
        // statements stay well inside them.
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
        const int off[] = {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_TRUSTED_SCHEMA,
                           SQLITE_DBCONFIG_ENABLE_FKEY, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION};
        // Each option is switched off and read back; an option the library rejects, or one that
        // stays on, ends the read.
        for (const int option : off) {
            int enabled = 1;
            if (sqlite3_db_config(db, option, 0, &enabled) != SQLITE_OK || enabled != 0)
                notExpected("cannot be read with the database's guards in place");
        }
        int defensive = 0;
        if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK || defensive != 1)
            notExpected("cannot be read with the database's guards in place");
        // Pages are checked for cells that point outside them as they are read, before anything else trusts them.
        if (sqlite3_exec(db, "PRAGMA cell_size_check = ON; PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr)
            != SQLITE_OK)
            notExpected("cannot be read with its pages checked");
    }

    void open(std::string& image)
    {
        m_imageSize = image.size();
        // A write-ahead-log database reads like any other once its header says so: nothing beside it is read.
        if (image.size() >= 20 && image[18] == 2 && image[19] == 2)
            image[18] = image[19] = 1;
        if (sqlite3_open_v2(":memory:", &m_connection.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            notExpected("cannot be read: the reader has no memory for a connection");
        // Deserializing attaches the image in place of the empty database: before the guards, which forbid that.
        // An empty file is an empty database, which the schema check refuses.
        if (!image.empty()) {
            auto* data = reinterpret_cast<unsigned char*>(image.data());
            // SQLite reads the image's own buffer; with READONLY and without FREEONCLOSE it
            // neither writes nor frees it, so the buffer must outlive the connection, which
            // readImage's caller keeps it doing.
            const int rc = sqlite3_deserialize(m_connection.db, "main", data, sqlite3_int64(image.size()),
                                               sqlite3_int64(image.size()), SQLITE_DESERIALIZE_READONLY);
            if (rc != SQLITE_OK)
                failed(rc, "opening it");
        }
        configure();
        sqlite3_set_authorizer(m_connection.db, &ImageReader::authorize, this);
        sqlite3_progress_handler(m_connection.db, kStepsPerProgressCall, &ImageReader::progress, this);
    }

    void checkSchema()
    {
        m_phase = Phase::CheckingSchema;
        {
            // The braces finalize the schema statement before the per-table column checks prepare
            // their own.
            Statement objects;
            prepare(objects, "SELECT type, name, tbl_name, sql FROM sqlite_master", "reading its schema");
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(objects.handle)) == SQLITE_ROW)
                checkObject(objects.handle);
            if (rc != SQLITE_DONE)
                failed(rc, "reading its schema");
        }
        // A missing required table is refused; a missing optional table leaves its flag false, so
        // it is skipped in every later step.
        for (std::size_t index = 0; index < m_schema.size(); ++index) {
            if (m_present[index])
                checkColumns(m_schema[index]);
            else if (!m_schema[index].optional)
                notExpected("has no table " + shownName(m_schema[index].name));
        }
        m_phase = Phase::Opening;
    }

    void checkObject(sqlite3_stmt* row)
    {
        const std::string type = columnText(row, 0);
        const std::string name = columnText(row, 1);
        const std::string table = columnText(row, 2);
        // hasSql comes from the column type, since columnText turns NULL and empty text alike into
        // an empty string.
        const bool hasSql = sqlite3_column_type(row, 3) != SQLITE_NULL;
        const std::string sql = upperSimplified(columnText(row, 3));
        if (type == "table") {
            std::size_t index = 0;
            if (!expectedTable(name, &index))
                notExpected("holds a table " + shownName(name) + " that does not belong there");
            // rfind at position 0 tests for a prefix, which "CREATE VIRTUAL TABLE" does not have.
            if (sql.rfind("CREATE TABLE", 0) != 0)
                notExpected("table " + shownName(name) + " is a virtual table");
            if (sql.find(" AS SELECT") != std::string::npos || sql.find(" AS WITH") != std::string::npos
                || sql.find('(') == std::string::npos)
                notExpected("table " + shownName(name) + " is made from a query");
            if (sql.find("WITHOUT ROWID") != std::string::npos)
                notExpected("table " + shownName(name) + " has no row ids");
            // Names differing only in case map to the same expected entry, so "Items" and "items"
            // count as the same table twice.
            if (m_present[index])
                notExpected("holds table " + shownName(name) + " twice");
            m_present[index] = true;
        } else if (type == "index") {
            // Only the indexes SQLite makes itself for a table's UNIQUE and PRIMARY KEY constraints (they have no
            // SQL of their own); a declared index may hold expressions and conditions.
            if (hasSql || !expectedTable(table))
                notExpected("holds an index " + shownName(name));
        } else {
            // Anything that is neither a table nor an index, such as a view or trigger, is
            // refused.
            notExpected("holds a " + shownName(type) + " " + shownName(name));
        }
    }

    void checkColumns(const ExpectedTable& table)
    {
        std::vector<std::string> present;
        const std::string doing = "reading the columns of " + shownName(table.name);
        {
            Statement info;
            prepare(info, "PRAGMA table_xinfo(" + quotedIdentifier(table.name) + ")", doing);
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(info.handle)) == SQLITE_ROW) {
                const std::string name = columnText(info.handle, 1);
                // Hidden (1) and generated (2, 3) columns compute or hide values; a stored table has neither.
                if (sqlite3_column_int(info.handle, 6) != 0)
                    notExpected("table " + shownName(table.name) + " has a computed column " + shownName(name));
                present.push_back(name);
            }
            if (rc != SQLITE_DONE)
                failed(rc, doing);
        }
        const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
            return std::any_of(names.cbegin(), names.cend(), [&](const std::string& n) { return sameName(n, name); });
        };
        for (const std::string& column : table.columns) {
            if (!contains(present, column))
                notExpected("table " + shownName(table.name) + " has no column " + shownName(column));
        }
        // With both directions checked, the table's columns must equal the expected set, ignoring
        // case and order.
        for (const std::string& column : present) {
            if (!contains(table.columns, column))
                notExpected("table " + shownName(table.name) + " has a column " + shownName(column)
                            + " that does not belong there");
        }
    }

    std::int64_t userVersion()
    {
        m_phase = Phase::CheckingSchema;
        Statement read;
        prepare(read, "PRAGMA user_version", "reading its version");
        const int rc = sqlite3_step(read.handle);
        m_phase = Phase::Opening;
        if (rc != SQLITE_ROW)
            failed(rc, "reading its version");
        return sqlite3_column_int64(read.handle, 0);
    }

    void readTable(std::size_t index)
    {
        const ExpectedTable& table = m_schema[index];
        std::string columns;
        // Columns are selected by name in schema order, so each Row record's values follow
        // table.columns whatever their order in the file.
        for (const std::string& column : table.columns)
            columns += ", " + quotedIdentifier(column);
        const std::string doing = "reading table " + shownName(table.name);
        m_phase = Phase::ReadingRows;
        Statement read;
        prepare(read, "SELECT rowid" + columns + " FROM " + quotedIdentifier(table.name) + " ORDER BY rowid", doing);
        std::uint64_t rows = 0;
        int rc = SQLITE_OK;
        Writer& out = m_answer.writer();
        while ((rc = sqlite3_step(read.handle)) == SQLITE_ROW) {
            // rows counts per table and m_entries across tables, both before the row is written:
            // with maxRowsPerTable 1, the second row is refused.
            if (++rows > m_limits.maxRowsPerTable)
                notExpected("table " + shownName(table.name) + " has more than "
                            + std::to_string(m_limits.maxRowsPerTable) + " rows");
            if (++m_entries > m_limits.maxEntries)
                notExpected("holds more than " + std::to_string(m_limits.maxEntries)
                            + " entries, the most a received file may bring");
            out.u8(std::uint8_t(Tag::Row));
            out.u32(std::uint32_t(index));
            // Column 0 is the rowid; the listed columns follow from 1.
            out.i64(sqlite3_column_int64(read.handle, 0));
            for (int column = 1; column <= int(table.columns.size()); ++column)
                writeValue(out, read.handle, column);
            m_answer.flushIfFull();
        }
        m_phase = Phase::Opening;
        if (rc != SQLITE_DONE)
            failed(rc, doing);
    }

    static void writeValue(Writer& out, sqlite3_stmt* statement, int column)
    {
        // Each value is a ValueType byte followed by its payload.
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            out.u8(std::uint8_t(ValueType::Integer));
            out.i64(sqlite3_column_int64(statement, column));
            return;
        case SQLITE_FLOAT:
            out.u8(std::uint8_t(ValueType::Real));
            out.real(sqlite3_column_double(statement, column));
            return;
        case SQLITE_NULL:
            out.u8(std::uint8_t(ValueType::Null));
            return;
        case SQLITE_BLOB: {
            // The pointer is fetched before sqlite3_column_bytes, the order in which the byte
            // count matches the returned form.
            const void* data = sqlite3_column_blob(statement, column);
            out.u8(std::uint8_t(ValueType::Blob));
            out.bytes(data, std::size_t(sqlite3_column_bytes(statement, column)));
            return;
        }
        default: {
            const unsigned char* text = sqlite3_column_text(statement, column);
            out.u8(std::uint8_t(ValueType::Text));
            out.bytes(text, std::size_t(sqlite3_column_bytes(statement, column)));
            return;
        }
        }
    }

    const std::vector<ExpectedTable>& m_schema;
    const Limits& m_limits;
    Answer& m_answer;
    std::vector<bool> m_present;
    Connection m_connection;
    Phase m_phase = Phase::Opening;
    std::uint64_t m_imageSize = 0;
    std::uint64_t m_progressCalls = 0;
    std::uint64_t m_progressBudget = 0;
    std::uint64_t m_entries = 0;
};

void writeRefusal(Answer& answer, const Refusal& refusal)
{
    // A refusal record is the Refused tag, the kind as one byte, then the reason.
    answer.writer().u8(std::uint8_t(Tag::Refused));
    answer.writer().u8(std::uint8_t(refusal.kind));
    answer.writer().string(refusal.reason);
}

} // namespace

void readImage(std::string& image, const std::vector<ExpectedTable>& schema, const Limits& limits,
               const AnswerSink& sink)
{
    // The answer lives outside the try, so the refusal can still be written to it and the final
    // flush runs; the reader and its connection are already destroyed by then. Only Refusal is
    // caught here.
    Answer answer(sink);
    try {
        ImageReader reader(schema, limits, answer);
        reader.read(image);
    } catch (const Refusal& refusal) {
        writeRefusal(answer, refusal);
    }
    answer.flush();
}

void readFile(std::string& file, const std::string& password, const std::vector<ExpectedTable>& schema,
              const Limits& limits, const AnswerSink& sink)
{
    try {
        // A Refusal from decryption gets an answer holding only the refusal; otherwise the same
        // buffer goes on to readImage.
        decryptPages(file, password);
    } catch (const Refusal& refusal) {
        Answer answer(sink);
        writeRefusal(answer, refusal);
        answer.flush();
        return;
    }
    readImage(file, schema, limits, sink);
}

void prepareReading()
{
    sqlite3_initialize();
    // A small database made here and read the way a received one is: loads and sets up everything a read uses.
    Connection source;
    sqlite3_int64 size = 0;
    unsigned char* serialized = nullptr;
    if (sqlite3_open_v2(":memory:", &source.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(source.db, "CREATE TABLE t (a); INSERT INTO t VALUES ('x')", nullptr, nullptr, nullptr)
            == SQLITE_OK)
        serialized = sqlite3_serialize(source.db, "main", &size, 0);
    // The string takes its own copy, so the serialized buffer can be freed at once. If building
    // the source failed, serialized stays null, the image is empty and the read ends in a refusal
    // that the sink drops.
    std::string image(reinterpret_cast<const char*>(serialized), serialized ? std::size_t(size) : 0);
    sqlite3_free(serialized);
    Limits limits;
    limits.baseWork = 1'000'000;
    // One row and one entry match the single row exactly, so the warm-up read passes every limit
    // check.
    limits.maxRowsPerTable = 1;
    limits.maxEntries = 1;
    readImage(image, {ExpectedTable {"t", {"a"}, false}}, limits, [](const std::string&) {});
}

} // namespace quorvel::readdb
