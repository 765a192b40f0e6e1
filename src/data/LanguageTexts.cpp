#include "LanguageTexts.h"

#include <QFile>

namespace quorvel::data {
namespace {

const QString kFallbackLanguage = QStringLiteral("english");

struct UnknownLanguage
{
};

// An identifier in double quotes, inner quotes doubled, so no name can end the identifier early.
QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

} // namespace

LanguageTexts::LanguageTexts()
    : m_connection(QStringList {"DriverID=SQLite", "StringFormat=Unicode", "LockingMode=Normal", "ForeignKeys=Off"})
{
}

void LanguageTexts::setDatabaseFile(const QString& file)
{
    m_texts.clear();
    m_connection.setDatabase(file);
}

QStringList LanguageTexts::scriptNames()
{
    return {"createTables.sql", "languages.sql", "english.sql", "deutsch.sql",
            "italiano.sql",     "russisch.sql",  "espanol.sql"};
}

// Texts that span lines carry CR LF line breaks whatever line endings the source checkout uses.
QString LanguageTexts::scriptText(const QString& name)
{
    QFile file(QStringLiteral(":/languages/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString LanguageTexts::GetText(const QString& language, const QString& number)
{
    if (m_connection.database().isEmpty() && m_openDatabase)
        m_openDatabase();
    // A file that failed again after its recovery stays failed until another file or a rebuild replaces it:
    // recovering once per text would make every screen cost hundreds of reloads.
    if (!m_failedFile.isEmpty() && m_failedFile == m_connection.database())
        return {};
    try {
        if (const auto text = lookUp(language, number)) {
            m_recoveredFile.clear();
            return *text;
        }
        return lookUp(kFallbackLanguage, number).value_or(QString());
    } catch (const UnknownLanguage&) {
        // The file is sound; the settings name a language it does not have.
        recoverFromLookupError();
        return {};
    } catch (const DbError&) {
        const QString file = m_connection.database();
        if (m_recoveredFile == file) {
            m_failedFile = file;
            return {};
        }
        m_recoveredFile = file;
        recoverFromLookupError();
        return {};
    }
}

// The language name comes from the settings file, so it becomes a table name only after it matched a row of the
// languages table, and then only as a quoted identifier.
std::optional<QString> LanguageTexts::lookUp(const QString& language, const QString& number)
{
    const QHash<QString, QString>& texts = textsOf(language);
    // Numbers are stored as integers, so "029" names text 29 as it would in a query.
    bool isInteger = false;
    const qlonglong value = number.trimmed().toLongLong(&isInteger);
    const auto found = texts.constFind(isInteger ? QString::number(value) : number);
    if (found == texts.constEnd())
        return std::nullopt;
    return *found;
}

// The language name comes from the settings file, so it becomes a table name only after it matched a row of the
// languages table, and then only as a quoted identifier.
const QHash<QString, QString>& LanguageTexts::textsOf(const QString& language)
{
    const auto cached = m_texts.constFind(language);
    if (cached != m_texts.constEnd())
        return *cached;

    DbQuery known(m_connection, QStringLiteral("SELECT Language FROM languages WHERE Language = :name"));
    known.bindText(QStringLiteral(":name"), language);
    known.open();
    if (known.rowCount() == 0)
        throw UnknownLanguage {};

    DbQuery query(m_connection, QStringLiteral("SELECT id, text FROM %1").arg(quotedIdentifier(language)));
    query.open();
    QHash<QString, QString> texts;
    for (query.first(); !query.eof(); query.next()) {
        const QString id = query.fieldText(QStringLiteral("id"));
        // The first row of a number wins, as a lookup by number would find it.
        if (!texts.contains(id))
            texts.insert(id, query.fieldText(QStringLiteral("text")));
    }
    return *m_texts.insert(language, std::move(texts));
}

// Recovery may re-apply the texts, which calls back into GetText; a second failure meanwhile must not recurse.
// A lookup only ever answers with a text, so a failing recovery is not passed on.
void LanguageTexts::recoverFromLookupError()
{
    if (m_recovering || !m_lookupFailed)
        return;
    m_recovering = true;
    try {
        m_lookupFailed();
    } catch (const std::exception&) {
        // the empty text is the answer either way
    }
    m_recovering = false;
}

bool LanguageTexts::CreateLanguageDatabase()
{
    m_texts.clear();
    m_recoveredFile.clear();
    m_failedFile.clear();
    m_connection.close();
    const QString file = m_connection.database();
    if (!file.isEmpty() && file != u":memory:" && QFile::exists(file))
        QFile::remove(file);

    bool allRan = true;
    for (const QString& name : scriptNames()) {
        QString script = scriptText(name);
        script.remove('"');
        // One transaction per script: fast (one sync instead of one per text), and a failing script leaves
        // nothing half-inserted while the others still run.
        try {
            if (script.isEmpty())
                throw DbError(QStringLiteral("missing built-in script ") + name);
            m_connection.execute(QStringLiteral("BEGIN"));
            m_connection.execute(script);
            m_connection.execute(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
            allRan = false;
            try {
                if (m_connection.isOpen())
                    m_connection.execute(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
                // nothing was left to roll back
            }
        }
    }
    return allRan;
}

QStringList LanguageTexts::FillLanguageList()
{
    QStringList languages;
    try {
        DbQuery query(m_connection, QStringLiteral("SELECT * FROM languages ORDER BY Language"));
        query.open();
        for (query.first(); !query.eof(); query.next())
            languages << query.fieldText(QStringLiteral("Language"));
    } catch (const DbError&) {
        // the list stays as far as it got
    }
    return languages;
}

} // namespace quorvel::data
