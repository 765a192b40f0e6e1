/*
 * Reads a received SQLite database in a separate reader process instead of opening it here. The
 * file is loaded within a size bound. A binary request (magic, version, password, limits, expected
 * schema and file size) is written to the reader's stdin, followed by the file's bytes, and the
 * reader's stdout is collected within time and size bounds. State::read runs these steps in order,
 * and then parseAnswer checks the whole answer and notes the offset of each row record for each
 * table. readTable later reparses rows from those offsets, in the order they arrived or
 * stable-sorted by one column in SQLite's order across types.
 */
#include "ReceivedDatabase.h"

#include "ReadDbProtocol.h"
#include "SqlStatement.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace quorvel::data {

namespace {

namespace rd = quorvel::readdb;

// The executable's name: readerProgram looks for it in each candidate folder, and read names it
// when none is found.
constexpr char kReaderName[] = "quorvel-read-db";
// Passed on to the reader, whose tests make it fail with it.
constexpr char kFaultVariable[] = "QUORVEL_READ_DB_FAULT";
// At most this many UTF-16 units of a table name appear in a refusal; shownName marks a longer
// name with "..." before its closing quote.
constexpr int kShownNameLength = 64;

QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

// Characters that change how the text around them reads without being seen: controls (NUL included), direction
// marks, embeddings, overrides and isolates, and the invisible separators.
bool misleads(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x061c || c == 0x200b || c == 0x200e || c == 0x200f
        || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029 || c == 0xfeff;
}

// A text from a received file (or from the reader, which read it) as a reason may show it: what misleads is
// written as \u{XXXX}.
QString escaped(const QString& text)
{
    QString shown;
    for (const char32_t c : text.toUcs4()) {
        if (misleads(c))
            shown += QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QChar('0'));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

// With a 70-unit name, the first 64 units are escaped and followed by ...", so the closing quote
// comes after the dots.
QString shownName(const QString& name)
{
    return '"' + escaped(name.left(kShownNameLength))
        + (name.size() > kShownNameLength ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// Table and column names match by Qt::CaseInsensitive comparison, so "Members" and "members" are
// the same name.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString megabytes(qint64 bytes)
{
    // Shows one decimal only when the size is not a whole number of MiB: 96 << 20 gives "96 MiB"
    // and 1.5 MiB of bytes gives "1.5 MiB".
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1 << 20), 0, 'f', bytes % (1 << 20) ? 1 : 0);
}

// One stored value of the answer, where it starts: the sort key of an ordered read.
struct StoredValue
{
    rd::ValueType type = rd::ValueType::Null;
    qint64 integer = 0;
    double real = 0;
    // Set by readValue from Reader::bytes for text and blob values; size is their length in bytes.
    const char* bytes = nullptr;
    std::size_t size = 0;
};

// SQLite's order of values: NULL, numbers (by value), texts, blobs (both byte by byte).
int typeClass(rd::ValueType type)
{
    // Integer and Real share class 1, so they compare by numeric value across the two types; any
    // tag not listed, Blob included, falls into class 3.
    switch (type) {
    case rd::ValueType::Null:
        return 0;
    case rd::ValueType::Integer:
    case rd::ValueType::Real:
        return 1;
    case rd::ValueType::Text:
        return 2;
    default:
        return 3;
    }
}

// The strict weak order given to stable_sort: type class first, then numeric value, then bytes.
// Two NULLs are never less than each other, so they keep their order.
bool lessThan(const StoredValue& a, const StoredValue& b)
{
    const int classA = typeClass(a.type);
    const int classB = typeClass(b.type);
    if (classA != classB)
        return classA < classB;
    if (classA == 1) {
        // Two integers compare exactly. When either side is real, the integer side is converted to
        // double first.
        if (a.type == rd::ValueType::Integer && b.type == rd::ValueType::Integer)
            return a.integer < b.integer;
        const double x = a.type == rd::ValueType::Integer ? double(a.integer) : a.real;
        const double y = b.type == rd::ValueType::Integer ? double(b.integer) : b.real;
        return x < y;
    }
    if (classA == 0)
        return false;
    // Texts and blobs compare the bytes of their common prefix, and if those are equal the shorter
    // comes first: "ab" < "abc", and "b" > "abc".
    const int order = std::memcmp(a.bytes, b.bytes, std::min(a.size, b.size));
    return order != 0 ? order < 0 : a.size < b.size;
}

// Reads a type byte and then its payload. It returns false when the reader is no longer ok after
// the payload, or when the type byte matches no case.
bool readValue(rd::Reader& in, StoredValue& value)
{
    value.type = rd::ValueType(in.u8());
    switch (value.type) {
    case rd::ValueType::Null:
        return in.ok();
    case rd::ValueType::Integer:
        value.integer = in.i64();
        return in.ok();
    case rd::ValueType::Real:
        value.real = in.real();
        return in.ok();
    case rd::ValueType::Text:
    case rd::ValueType::Blob:
        value.bytes = in.bytes(value.size);
        return in.ok();
    }
    return false;
}

// Text is decoded as UTF-8 and blobs become a QByteArray of the same bytes. NULL and any unknown
// type give an invalid QVariant.
QVariant variantOf(const StoredValue& value)
{
    switch (value.type) {
    case rd::ValueType::Integer:
        return QVariant(qint64(value.integer));
    case rd::ValueType::Real:
        return QVariant(value.real);
    case rd::ValueType::Text:
        return QVariant(QString::fromUtf8(value.bytes, qsizetype(value.size)));
    case rd::ValueType::Blob:
        return QVariant(QByteArray(value.bytes, qsizetype(value.size)));
    default:
        return QVariant();
    }
}

QString signalName(int signal)
{
    // sigabbrev_np gives the abbreviation without the "SIG" prefix, or null for an unknown number.
    // So 9 shows as SIGKILL, and an unknown number shows as just that number.
    const char* name = sigabbrev_np(signal);
    return name ? QStringLiteral("SIG") + QString::fromLatin1(name) : QString::number(signal);
}

} // namespace

// The message reads "file: reason", and kind, file and reason are also kept apart for callers.
ReceivedFileRefused::ReceivedFileRefused(Kind kind, const QString& file, const QString& reason)
    : DbError(file + QStringLiteral(": ") + reason)
    , m_kind(kind)
    , m_file(file)
    , m_reason(reason)
{
}

// Filled once by the constructor. rows holds offsets into answer, so answer must stay unchanged
// while rows are read.
struct ReceivedDatabase::State
{
    QString file;
    QList<ExpectedTable> schema;
    ReadLimits limits;
    QByteArray answer;
    // present[i] is true when the reader sent a Table record for schema entry i; it uses the same
    // indices as schema.
    QList<bool> present;
    // Set by a Version record; it stays 0 when the answer has none.
    qint64 userVersion = 0;
    // Where each row of each table starts in the answer.
    QList<QList<qsizetype>> rows;

    [[noreturn]] void refuse(ReceivedFileRefused::Kind kind, const QString& reason) const
    {
        throw ReceivedFileRefused(kind, file, reason);
    }
    [[noreturn]] void notExpected(const QString& reason) const
    {
        refuse(ReceivedFileRefused::Kind::NotExpected, reason);
    }

    // A linear case-insensitive search in which the first match wins; it returns -1 for a name
    // outside the schema.
    int tableIndex(const QString& name) const
    {
        for (int index = 0; index < schema.size(); ++index) {
            if (sameName(schema.at(index).name, name))
                return index;
        }
        return -1;
    }

    // The size is checked before reading and again after reading at most max+1 bytes, so a file
    // that grows after the first check is still refused. With a 96 MiB bound, getting 96 MiB + 1
    // bytes back means the file is too large.
    QByteArray fileBytes() const
    {
        const QFileInfo info(file);
        if (!info.isFile())
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("is no file"));
        if (info.size() > limits.maxFileBytes)
            notExpected(QStringLiteral("is larger than %1, the most a received database may be")
                            .arg(megabytes(limits.maxFileBytes)));
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("cannot be read: ") + in.errorString());
        QByteArray bytes = in.read(limits.maxFileBytes + 1);
        if (in.error() != QFileDevice::NoError)
            refuse(ReceivedFileRefused::Kind::DoesNotOpen, QStringLiteral("cannot be read: ") + in.errorString());
        if (bytes.size() > limits.maxFileBytes)
            notExpected(QStringLiteral("is larger than %1, the most a received database may be")
                            .arg(megabytes(limits.maxFileBytes)));
        return bytes;
    }

    // The request up to the file's size; the file's bytes follow it on the pipe.
    QByteArray requestHead(const QString& password, qint64 fileSize) const
    {
        // The head is written in order: magic, version, password, the five work and size limits,
        // table count, and each table's name, optional flag and columns, then the file size.
        std::string out;
        rd::Writer writer(out);
        writer.u32(rd::kMagic);
        writer.u32(rd::kVersion);
        QByteArray key = password.toUtf8();
        writer.bytes(key.constData(), std::size_t(key.size()));
        // The UTF-8 copy of the password is zeroed as soon as it has been written.
        std::fill(key.begin(), key.end(), '\0');
        // Negative limits are sent as 0 rather than being cast to huge unsigned values: a maxRows
        // of -1 is sent as 0.
        writer.u32(std::uint32_t(std::max(limits.maxValueBytes, 0)));
        writer.u64(std::uint64_t(std::max<qint64>(limits.maxRows, 0)));
        writer.u64(std::uint64_t(std::max<qint64>(limits.maxEntries, 0)));
        writer.u64(std::uint64_t(std::max<qint64>(limits.baseWork, 0)));
        writer.u64(std::uint64_t(std::max<qint64>(limits.workPerFileByte, 0)));
        writer.u32(std::uint32_t(schema.size()));
        for (const ExpectedTable& table : schema) {
            writer.string(table.name.toStdString());
            writer.u8(table.optional ? 1 : 0);
            writer.u32(std::uint32_t(table.columns.size()));
            for (const QString& column : table.columns)
                writer.string(column.toStdString());
        }
        writer.u64(std::uint64_t(fileSize));
        QByteArray head(out.data(), qsizetype(out.size()));
        // out also held the password, so it is zeroed before it goes away.
        std::fill(out.begin(), out.end(), '\0');
        return head;
    }

    // The reader is located before the file is loaded, so a missing reader raises DbError without
    // judging the file. The head, which holds the password, is zeroed once the reader has run.
    void read(const QString& password)
    {
        const QString program = readerProgram();
        if (program.isEmpty())
            throw DbError(QStringLiteral("%1: cannot be read: the database reader %2 is not installed")
                              .arg(file, QString::fromLatin1(kReaderName)));
        const QByteArray bytes = fileBytes();
        QByteArray head = requestHead(password, bytes.size());
        runReader(program, head, bytes);
        head.fill('\0');
        parseAnswer();
    }

    void runReader(const QString& program, const QByteArray& head, const QByteArray& bytes)
    {
        QProcess reader;
        reader.setProgram(program);
        reader.setArguments({QString::fromLatin1(rd::kMemoryOption), QString::number(limits.memoryMib),
                             QString::fromLatin1(rd::kCpuOption), QString::number(limits.cpuSeconds)});
        // The environment starts empty, so the reader inherits only the fault variable, and only
        // when this process has it set.
        QProcessEnvironment environment;
        const QByteArray fault = qgetenv(kFaultVariable);
        if (!fault.isEmpty())
            environment.insert(QString::fromLatin1(kFaultVariable), QString::fromLatin1(fault));
        reader.setProcessEnvironment(environment);
        // Standard error is discarded, so only standard output can reach answer.
        reader.setStandardErrorFile(QProcess::nullDevice());
        reader.start(QIODevice::ReadWrite);
        // One deadline covers starting, writing and reading. waitForStarted is given at least 1
        // ms, even when no time is left.
        QDeadlineTimer deadline(limits.timeLimitMs);
        if (!reader.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 1))))
            throw DbError(QStringLiteral("%1: cannot be read: the database reader %2 does not start (%3)")
                              .arg(file, program, reader.errorString()));
        reader.write(head);
        reader.write(bytes);
        // Closing the write channel after the whole request lets the reader see the end of its
        // input.
        reader.closeWriteChannel();
        answer.clear();
        // Kills and reaps the reader, drops any partial answer and throws NotExpected, so a call
        // to stop never returns.
        const auto stop = [&](const QString& reason) {
            reader.kill();
            reader.waitForFinished(-1);
            answer.clear();
            notExpected(reason);
        };
        // Waits in slices of at most 100 ms, so the deadline and the answer's size are checked at
        // least that often. With 250 ms left the wait is 100 ms, and with none left it is 1 ms.
        while (reader.state() != QProcess::NotRunning) {
            if (deadline.hasExpired())
                stop(QStringLiteral("took longer than %1 s to read (the reader was stopped)")
                         .arg(limits.timeLimitMs / 1000.0));
            reader.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
            answer += reader.readAllStandardOutput();
            if (answer.size() > limits.maxAnswerBytes)
                stop(QStringLiteral("gives more than %1 of rows (the reader was stopped)")
                         .arg(megabytes(limits.maxAnswerBytes)));
        }
        // Output still buffered when the process ended is collected here and checked against the
        // size bound once more.
        answer += reader.readAllStandardOutput();
        if (answer.size() > limits.maxAnswerBytes)
            stop(QStringLiteral("gives more than %1 of rows").arg(megabytes(limits.maxAnswerBytes)));
        checkExit(reader);
    }

    void checkExit(const QProcess& reader)
    {
        // On a crash the exit code holds the signal. SIGXCPU means the CPU-time limit was reached
        // and gets its own reason.
        if (reader.exitStatus() == QProcess::CrashExit) {
            answer.clear();
            // QProcess does not tell the signal; the exit code of a crashed process holds it.
            const int signal = reader.exitCode();
            const QString which = signal > 0 ? QStringLiteral(" (%1)").arg(signalName(signal)) : QString();
            if (signal == SIGXCPU)
                notExpected(QStringLiteral("needs more than %1 s of computing (the reader was stopped)")
                                .arg(limits.cpuSeconds));
            notExpected(QStringLiteral("made the database reader fail%1").arg(which));
        }
        // An exit code of 0 means the answer is complete. The out-of-memory code names the memory
        // bound, so a memoryMib of 1024 shows as "1024 MiB".
        switch (reader.exitCode()) {
        case 0:
            return;
        case rd::kExitOutOfMemory:
            answer.clear();
            notExpected(QStringLiteral("needs more memory than the reader may use (%1)")
                            .arg(megabytes(qint64(limits.memoryMib) << 20)));
        default:
            answer.clear();
            notExpected(QStringLiteral("made the database reader fail (exit code %1)").arg(reader.exitCode()));
        }
    }

    [[noreturn]] void garbled() const
    {
        notExpected(QStringLiteral("the database reader answered in a form that cannot be read"));
    }

    // Checks the whole answer before any of it is used, and notes where each row starts.
    void parseAnswer()
    {
        present = QList<bool>(schema.size(), false);
        rows = QList<QList<qsizetype>>(schema.size());
        rd::Reader in(answer.constData(), std::size_t(answer.size()));
        qint64 entries = 0;
        // Each record starts with a tag byte. start is that tag's offset, which rowAt and valueAt
        // later reparse from.
        while (!in.atEnd()) {
            const qsizetype start = qsizetype(in.position());
            switch (rd::Tag(in.u8())) {
            case rd::Tag::Table: {
                // Marks the schema table at this index as present in the file; an index beyond the
                // schema is garbled.
                const std::uint32_t index = in.u32();
                if (!in.ok() || index >= std::uint32_t(schema.size()))
                    garbled();
                present[index] = true;
                break;
            }
            case rd::Tag::Version:
                userVersion = in.i64();
                break;
            case rd::Tag::Row: {
                // The table index is followed by the rowid, which is skipped here, and then one
                // value for each expected column. A row for a table with no earlier Table record
                // is garbled.
                const std::uint32_t index = in.u32();
                in.i64();
                if (!in.ok() || index >= std::uint32_t(schema.size()) || !present.at(index))
                    garbled();
                StoredValue value;
                for (qsizetype column = 0; column < schema.at(index).columns.size(); ++column) {
                    if (!readValue(in, value))
                        garbled();
                }
                // Counts rows across all tables: with a maxEntries of 500000, the 500001st row is
                // refused.
                if (++entries > limits.maxEntries)
                    notExpected(QStringLiteral("holds more than %1 entries, the most a received file may bring")
                                    .arg(limits.maxEntries));
                rows[index] << start;
                break;
            }
            // A refusal must be the last record. Its reason came out of the file through the
            // reader, so it is escaped before being shown.
            case rd::Tag::Refused: {
                const auto kind = rd::RefusalKind(in.u8());
                const std::string reason = in.string();
                if (!in.ok() || !in.atEnd())
                    garbled();
                answer.clear();
                refuse(kind == rd::RefusalKind::DoesNotOpen ? ReceivedFileRefused::Kind::DoesNotOpen
                                                            : ReceivedFileRefused::Kind::NotExpected,
                       escaped(QString::fromUtf8(reason.data(), qsizetype(reason.size()))));
            }
            // Done carries the row count, which must equal the rows counted here, and it must end
            // the answer; this is the only normal return.
            case rd::Tag::Done: {
                const std::uint64_t count = in.u64();
                if (!in.ok() || !in.atEnd() || count != std::uint64_t(entries))
                    garbled();
                return;
            }
            default:
                garbled();
            }
            // Catches a record whose payload was cut short, which the cases above do not check
            // themselves.
            if (!in.ok())
                garbled();
        }
        garbled(); // the answer ended without its last record
    }

    // The rowid and values of the row whose record starts here (checked by parseAnswer).
    void rowAt(qsizetype start, int columns, qint64& rowid, QVariantList& values) const
    {
        // Skips the tag and table index, reads the rowid and then exactly columns values. No
        // checks are made, because parseAnswer has already read this record.
        rd::Reader in(answer.constData() + start, std::size_t(answer.size() - start));
        in.u8();
        in.u32();
        rowid = in.i64();
        values.clear();
        StoredValue value;
        for (int column = 0; column < columns; ++column) {
            readValue(in, value);
            values << variantOf(value);
        }
    }

    StoredValue valueAt(qsizetype start, int column) const
    {
        // Reads values 0 to column and keeps the last, so the cost grows with the column's
        // position; a sort calls this twice for each comparison.
        rd::Reader in(answer.constData() + start, std::size_t(answer.size() - start));
        in.u8();
        in.u32();
        in.i64();
        StoredValue value;
        for (int index = 0; index <= column; ++index)
            readValue(in, value);
        return value;
    }
};

// Everything is read here, and read throws on any failure, so a constructed object holds an answer
// that parseAnswer accepted.
ReceivedDatabase::ReceivedDatabase(const QString& file, const QString& password, const QList<ExpectedTable>& schema,
                                   const ReadLimits& limits)
    : m_state(std::make_unique<State>())
{
    m_state->file = file;
    m_state->schema = schema;
    m_state->limits = limits;
    m_state->read(password);
}

ReceivedDatabase::~ReceivedDatabase() = default;

QString ReceivedDatabase::file() const
{
    return m_state->file;
}

// False both for a name outside the schema and for an optional table the file does not hold.
bool ReceivedDatabase::hasTable(const QString& table) const
{
    const int index = m_state->tableIndex(table);
    return index >= 0 && m_state->present.at(index);
}

QString ReceivedDatabase::readerProgram()
{
    // On Linux /proc/self/exe resolves to the running executable. When it cannot be resolved, only
    // the installed path is tried. Candidates are tried in order, and the first existing
    // executable file is returned.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QStringList candidates;
    if (!self.isEmpty()) {
        const QDir folder = QFileInfo(self).absoluteDir();
        candidates << folder.filePath(QString::fromLatin1(kReaderName))
                   << QDir::cleanPath(folder.filePath(QStringLiteral(QUORVEL_READER_RELATIVE "/")
                                                      + QString::fromLatin1(kReaderName)));
    }
    candidates << QStringLiteral(QUORVEL_READER_INSTALLED);
    for (const QString& candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

qint64 ReceivedRow::rowid() const
{
    return m_rowid;
}

QVariant ReceivedRow::value(int column) const
{
    // QList::value gives a default, invalid QVariant for a column out of range.
    return m_values.value(column);
}

void ReceivedRow::bindTo(SqlStatement& statement, int parameter, int column) const
{
    // Binds the QVariant exactly as read, so an integer stays an integer and a blob stays a
    // QByteArray.
    statement.bindValue(parameter, m_values.value(column));
}

void ReceivedDatabase::readRows(const QString& table, const RowHandler& row, const QString& orderByColumn)
{
    // Adapts a RowHandler by handing on the rowid and values list. With no handler, the rows are
    // still walked.
    readTable(table, orderByColumn, [&](const ReceivedRow& stored) {
        if (row)
            row(stored.rowid(), stored.m_values);
    });
}

void ReceivedDatabase::copyRows(const QString& table, const StoredRowHandler& row)
{
    readTable(table, QString(), row);
}

void ReceivedDatabase::readTable(const QString& table, const QString& orderByColumn, const StoredRowHandler& row)
{
    // A table outside the schema, or one the file lacks, is refused as NotExpected.
    const int index = m_state->tableIndex(table);
    if (index < 0 || !m_state->present.at(index))
        m_state->notExpected(QStringLiteral("has no table %1").arg(shownName(table)));
    const ExpectedTable& expected = m_state->schema.at(index);
    // A copy, so sorting leaves the stored order (the order the reader sent the rows) as it is for
    // later reads.
    QList<qsizetype> order = m_state->rows.at(index);
    if (!orderByColumn.isEmpty()) {
        const auto found = std::find_if(expected.columns.cbegin(), expected.columns.cend(),
                                        [&](const QString& name) { return sameName(name, orderByColumn); });
        const int column = int(found - expected.columns.cbegin());
        // An order column outside the schema raises plain DbError, not a refusal of the file.
        if (found == expected.columns.cend())
            throw DbError(QStringLiteral("%1 is no column of %2").arg(orderByColumn, table));
        // Rows with equal values keep their rowid order.
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return lessThan(m_state->valueAt(a, column), m_state->valueAt(b, column));
        });
    }
    // Without a handler nothing more is done, since parseAnswer has already read every row.
    if (!row)
        return;
    qint64 rowid = 0;
    QVariantList values;
    // current refers to rowid and values, so each rowAt call refills them and the same ReceivedRow
    // shows the new row. A handler sees a row only during its call.
    const ReceivedRow current(rowid, values);
    for (const qsizetype start : std::as_const(order)) {
        m_state->rowAt(start, int(expected.columns.size()), rowid, values);
        row(current);
    }
}

qint64 ReceivedDatabase::userVersion()
{
    return m_state->userVersion;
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
