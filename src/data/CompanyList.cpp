/*
 * Reads a company list from two UTF-8 CSV files and writes it as a password-protected database
 * file. readCompanyListCsv parses the entries file first, recording the line of each id. It then
 * parses the members file, whose FK_G must name one of those ids. Problems from both files are
 * collected and thrown together in one CompanyListError. writeCompanyList creates the tables in a
 * temporary file beside the target and inserts all rows in one transaction. It then reopens the
 * file with the password and only after that replaces the target.
 */
#include "CompanyList.h"

#include "ContactSchema.h"
#include "OutputFolder.h"
#include "QuorvelSettings.h"
#include "SqlStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>

namespace quorvel::data {

namespace {

// Caps the lines in the thrown error; for example, 53 problems show 50 lines plus one line saying
// 3 more.
constexpr int kMaxProblemsShown = 50;

struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// Collects the problems of one input; each names the file and the line.
class Problems
{
public:
    void add(const QString& file, int line, const QString& message)
    {
        m_list << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
    }
    void addFileProblem(const QString& file, const QString& message)
    {
        m_list << file + QStringLiteral(": ") + message;
    }
    bool isEmpty() const { return m_list.isEmpty(); }
    // Throws even with no problems recorded, so callers check isEmpty first.
    [[noreturn]] void raise() const
    {
        QStringList shown = m_list.mid(0, kMaxProblemsShown);
        if (m_list.size() > kMaxProblemsShown)
            shown << QStringLiteral("... and %1 more problems").arg(m_list.size() - kMaxProblemsShown);
        throw CompanyListError(shown);
    }

private:
    QStringList m_list;
};

// RFC 4180: fields separated by commas, optionally in double quotes (a quote inside doubled, line breaks allowed);
// records end with CR LF or LF. Entirely empty lines are skipped.
class CsvParser
{
public:
    // Only a reference to text is kept, so the text must outlive the parser; readTable passes a
    // local that does.
    CsvParser(const QString& text, const QString& file, Problems& problems)
        : m_text(text)
        , m_file(file)
        , m_problems(problems)
    {
    }

    // Parsing stops at the first malformed record, and everything after it is dropped; its problem
    // already names the line. Blank lines are skipped but still counted, so line numbers match the
    // file.
    QList<CsvRecord> records()
    {
        QList<CsvRecord> result;
        while (m_pos < m_text.size()) {
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            std::optional<CsvRecord> record = readRecord();
            if (!record)
                break;
            result.append(std::move(*record));
        }
        return result;
    }

private:
    // Callers make sure m_pos is within the text before calling.
    bool atLineEnd() const { return m_text[m_pos] == '\n' || m_text[m_pos] == '\r'; }

    void skipLineEnd()
    {
        // CR LF is consumed as one break and counts as one line; a lone CR or LF also counts as
        // one.
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    std::optional<CsvRecord> readRecord()
    {
        CsvRecord record;
        record.line = m_line;
        for (;;) {
            // A field is quoted only when its first character is a quote. For example, a,"b,c",d
            // gives the three fields a, b,c and d.
            std::optional<QString> field = m_pos < m_text.size() && m_text[m_pos] == '"' ? readQuoted() : readPlain();
            if (!field)
                return std::nullopt;
            record.fields << *field;
            // A record at the end of the text without a final break is still returned. A trailing
            // comma, as in "a,", gives an empty last field.
            if (m_pos >= m_text.size())
                return record;
            if (atLineEnd()) {
                skipLineEnd();
                return record;
            }
            ++m_pos; // the comma
        }
    }

    std::optional<QString> readPlain()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd()) {
            if (m_text[m_pos] == '"') {
                m_problems.add(m_file, m_line, QStringLiteral("a double quote inside a field that is not quoted"));
                return std::nullopt;
            }
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    std::optional<QString> readQuoted()
    {
        // startLine is kept for the unclosed-field message, while m_line keeps counting newlines
        // inside the field so later records report their real lines.
        const int startLine = m_line;
        QString value;
        ++m_pos; // opening quote
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == '"') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    value += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                // Only a comma, a line break or the end of the text may follow the closing quote,
                // so "ab"c is rejected.
                if (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd()) {
                    m_problems.add(m_file, m_line, QStringLiteral("text after the closing quote of a field"));
                    return std::nullopt;
                }
                return value;
            }
            if (c == '\n')
                ++m_line;
            value += c;
            ++m_pos;
        }
        m_problems.add(m_file, startLine, QStringLiteral("a quoted field is not closed"));
        return std::nullopt;
    }

    const QString& m_text;
    const QString m_file;
    Problems& m_problems;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// The file's records with a header naming `columns`; each returned record has its fields in the order of `columns`.
QList<CsvRecord> readTable(const QString& path, const QStringList& columns, Problems& problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.addFileProblem(path, QStringLiteral("cannot read: ") + file.errorString());
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        problems.addFileProblem(path, QStringLiteral("is not UTF-8 text"));
        return {};
    }
    QList<CsvRecord> records = CsvParser(text, path, problems).records();
    if (records.isEmpty()) {
        problems.addFileProblem(path, QStringLiteral("has no header row (%1)").arg(columns.join(',')));
        return {};
    }

    const CsvRecord header = records.takeFirst();
    // order[c] becomes the header position of columns[c], and -1 marks a column not seen yet.
    // Names match after trimming, case-insensitively and in any order. For example, columns a,b
    // with the header "B, a" give order [1, 0].
    QList<int> order(columns.size(), -1);
    bool headerOk = true;
    for (int index = 0; index < header.fields.size(); ++index) {
        const QString name = header.fields[index].trimmed();
        qsizetype match = -1;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (columns[c].compare(name, Qt::CaseInsensitive) == 0)
                match = c;
        }
        if (match < 0) {
            problems.add(path, header.line, QStringLiteral("unknown column \"%1\"").arg(name));
            headerOk = false;
        } else if (order[match] >= 0) {
            problems.add(path, header.line, QStringLiteral("column \"%1\" appears twice").arg(name));
            headerOk = false;
        } else {
            order[match] = index;
        }
    }
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (order[c] < 0) {
            problems.add(path, header.line, QStringLiteral("column \"%1\" is missing").arg(columns[c]));
            headerOk = false;
        }
    }
    // Any header problem drops all rows of the file unchecked.
    if (!headerOk)
        return {};

    QList<CsvRecord> ordered;
    ordered.reserve(records.size());
    for (const CsvRecord& record : std::as_const(records)) {
        // A row with the wrong field count is reported and skipped, and the rest of the file is
        // still read.
        if (record.fields.size() != header.fields.size()) {
            problems.add(path, record.line,
                         QStringLiteral("%1 fields where the header names %2")
                             .arg(record.fields.size())
                             .arg(header.fields.size()));
            continue;
        }
        CsvRecord row {record.line, {}};
        // Fields are reordered to the columns list, so callers index them by column position.
        for (const int index : std::as_const(order))
            row.fields << record.fields[index];
        ordered.append(row);
    }
    return ordered;
}

std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed; anything else toLongLong rejects, such as 1.5, gives
    // nullopt.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void readEntries(const QString& path, CompanyListContent& content, QHash<qint64, int>& lineOfId, Problems& problems)
{
    for (const CsvRecord& row : readTable(path, companyEntryColumns(), problems)) {
        // Each check reports its own problem, so one row may produce several lines.
        const auto problem = [&](const QString& message) { problems.add(path, row.line, message); };
        CompanyEntry entry;
        const std::optional<qint64> id = wholeNumber(row.fields[0]);
        entry.firstName = row.fields[1];
        entry.lastName = row.fields[2];
        entry.company = row.fields[3];
        entry.password = row.fields[4];
        entry.userId = row.fields[5];
        const QString type = row.fields[6].trimmed();
        // A t left empty defaults to 2.
        const std::optional<qint64> typeNumber = type.isEmpty() ? std::optional<qint64>(2) : wholeNumber(type);

        bool ok = true;
        if (!id || *id <= 0) {
            problem(QStringLiteral("id \"%1\" is not a whole number above 0").arg(row.fields[0]));
            ok = false;
        } else if (lineOfId.contains(*id)) {
            problem(QStringLiteral("id %1 is already used in line %2").arg(*id).arg(lineOfId.value(*id)));
            ok = false;
        }
        if (entry.firstName.trimmed().isEmpty()) {
            problem(QStringLiteral("firstname is empty"));
            ok = false;
        }
        if (entry.password.trimmed().isEmpty()) {
            problem(QStringLiteral("pw is empty"));
            ok = false;
        }
        // An empty uid is allowed; only a non-empty one is validated.
        if (!entry.userId.isEmpty() && !QuorvelSettings::isValidUserId(entry.userId)) {
            problem(QStringLiteral("uid \"%1\" is not a valid user ID").arg(entry.userId));
            ok = false;
        }
        if (!typeNumber || *typeNumber < 0 || *typeNumber > 4) {
            problem(QStringLiteral("t \"%1\" is not a contact type from 0 to 4").arg(type));
            ok = false;
        }
        // Any parsed id is recorded, even one not above 0 or from a row that fails other checks.
        // Members naming it then pass the FK_G check, and a later repeat is still reported as a
        // duplicate of the first line.
        if (id && !lineOfId.contains(*id))
            lineOfId.insert(*id, row.line);
        if (!ok)
            continue;
        entry.id = *id;
        entry.type = *typeNumber;
        content.entries.append(entry);
    }
}

void readMembers(const QString& path, CompanyListContent& content, const QHash<qint64, int>& lineOfId,
                 Problems& problems)
{
    for (const CsvRecord& row : readTable(path, companyMemberColumns(), problems)) {
        CompanyMember member {row.fields[0], row.fields[1], row.fields[2], row.fields[3],
                              row.fields[4], row.fields[5], row.fields[6], 0};
        const std::optional<qint64> group = wholeNumber(row.fields[7]);
        bool ok = true;
        // Checked against the ids gathered by readEntries, so that function must run first.
        if (!group || !lineOfId.contains(*group)) {
            problems.add(path, row.line, QStringLiteral("FK_G \"%1\" is not the id of an entry").arg(row.fields[7]));
            ok = false;
        }
        if (member.firstName.trimmed().isEmpty() && member.lastName.trimmed().isEmpty()) {
            problems.add(path, row.line, QStringLiteral("firstname and lastname are both empty"));
            ok = false;
        }
        if (!ok)
            continue;
        member.groupId = *group;
        content.members.append(member);
    }
}

void insertEntries(DbConnection& connection, const QList<CompanyEntry>& entries)
{
    SqlStatement insert(connection,
                        QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t) "
                                       "values (:id, :fn, :ln, :company, :pw, :uid, :t)"));
    // Parameter indexes are looked up once; the single prepared statement is then rebound and run
    // for each entry.
    const int id = insert.parameter(QStringLiteral("id"));
    const int fn = insert.parameter(QStringLiteral("fn"));
    const int ln = insert.parameter(QStringLiteral("ln"));
    const int company = insert.parameter(QStringLiteral("company"));
    const int pw = insert.parameter(QStringLiteral("pw"));
    const int uid = insert.parameter(QStringLiteral("uid"));
    const int t = insert.parameter(QStringLiteral("t"));
    for (const CompanyEntry& entry : entries) {
        insert.bindInteger(id, entry.id);
        insert.bindText(fn, entry.firstName);
        insert.bindText(ln, entry.lastName);
        insert.bindText(company, entry.company);
        insert.bindText(pw, entry.password);
        insert.bindText(uid, entry.userId);
        insert.bindInteger(t, entry.type);
        insert.execute();
    }
}

void insertMembers(DbConnection& connection, const QList<CompanyMember>& members)
{
    SqlStatement insert(connection,
                        QStringLiteral("insert into users (firstname, lastname, division, function, email, phone1, "
                                       "phone2, FK_G) values (:fn, :ln, :div, :func, :mail, :p1, :p2, :group)"));
    const int parameters[] = {
        insert.parameter(QStringLiteral("fn")),   insert.parameter(QStringLiteral("ln")),
        insert.parameter(QStringLiteral("div")),  insert.parameter(QStringLiteral("func")),
        insert.parameter(QStringLiteral("mail")), insert.parameter(QStringLiteral("p1")),
        insert.parameter(QStringLiteral("p2")),
    };
    const int group = insert.parameter(QStringLiteral("group"));
    for (const CompanyMember& member : members) {
        const QString* values[] = {&member.firstName, &member.lastName, &member.division, &member.function,
                                   &member.email,     &member.phone1,   &member.phone2};
        // parameters and values list the columns in the same order and are matched by index.
        for (size_t index = 0; index < std::size(parameters); ++index)
            insert.bindText(parameters[index], *values[index]);
        insert.bindInteger(group, member.groupId);
        insert.execute();
    }
}

} // namespace

CompanyListError::CompanyListError(const QStringList& problems)
    : std::runtime_error(problems.join('\n').toStdString())
    , m_problems(problems)
{
}

QString companyListPassword(const QString& email, const QString& companyKey)
{
    // Joins the two with no separator; for example, "ab" and "cd" give "abcd".
    return email + companyKey;
}

QStringList companyEntryColumns()
{
    return {"id", "firstname", "lastname", "company", "pw", "uid", "t"};
}

QStringList companyMemberColumns()
{
    return {"firstname", "lastname", "division", "function", "email", "phone1", "phone2", "FK_G"};
}

CompanyListContent readCompanyListCsv(const QString& entriesFile, const QString& membersFile)
{
    Problems problems;
    CompanyListContent content;
    QHash<qint64, int> lineOfId;
    readEntries(entriesFile, content, lineOfId, problems);
    readMembers(membersFile, content, lineOfId, problems);
    if (!problems.isEmpty())
        problems.raise();
    return content;
}

void writeCompanyList(const CompanyListContent& content, const QString& listFile, const QString& password)
{
    // The check comes before any file is created.
    if (password.isEmpty())
        throw std::runtime_error("a company list is never written without a password");
    const QFileInfo target(listFile);
    platform::OutputFolder folder(target.absolutePath());
    // The temporary file is made in the target's own folder.
    const auto temporary = folder.createFile();
    temporary->finish(); // the database layer writes it by its path
    const QString temporaryPath = temporary->temporaryPath();

    {
        // The writing connection lives in its own scope, so it is destroyed before the check
        // connection opens the file.
        DbConnection list(ContactSchema::kFileSettings);
        list.setDatabase(temporaryPath);
        list.setPassword(password);
        list.execute(ContactSchema::kContactsTable);
        list.execute(ContactSchema::kCompanyMembersTable);
        SqlTransaction transaction(list);
        insertEntries(list, content.entries);
        insertMembers(list, content.members);
        // Entries go in before members, in one transaction committed only after both inserts have
        // run.
        transaction.commit();
    }
    {
        DbConnection check(ContactSchema::kFileSettings);
        check.setDatabase(temporaryPath);
        check.setPassword(password);
        // Reopening with the password checks the written file; if this open throws, the commit
        // below is never reached and the target stays as it was.
        check.open();
    }
    // Replace mode lets the new list take the place of an existing file with the target's name.
    temporary->commit(target.fileName(), platform::CommitMode::Replace);
}

} // namespace quorvel::data
