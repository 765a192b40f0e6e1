#include "LanguageTexts.h"

#include "OutputFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace quorvel::data {
namespace {

const QString kFallbackLanguage = QStringLiteral("english");

struct UnknownLanguage
{
};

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

QString LanguageTexts::getText(const QString& language, const QString& number)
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
// languages table; the rows are then read from that table as data.
const QHash<QString, QString>& LanguageTexts::textsOf(const QString& language)
{
    const auto cached = m_texts.constFind(language);
    if (cached != m_texts.constEnd())
        return *cached;

    ReceivedDatabase file(m_connection.database(), QString(), expectedTables());
    bool known = false;
    file.readRows(QStringLiteral("languages"),
                  [&](qint64, const QVariantList& row) { known = known || row.value(1).toString() == language; });
    if (!known || !file.hasTable(language))
        throw UnknownLanguage {};

    QHash<QString, QString> texts;
    file.readRows(language, [&texts](qint64, const QVariantList& row) {
        const QString id = row.value(0).toString();
        // The first row of a number wins, as a lookup by number would find it.
        if (!texts.contains(id))
            texts.insert(id, row.value(1).toString());
    });
    return *m_texts.insert(language, std::move(texts));
}

// The tables the built-in scripts create, as the scripts run (without their double quotes).
QList<ExpectedTable> LanguageTexts::expectedTables()
{
    static const QList<ExpectedTable> tables
        = ReceivedDatabase::tablesCreatedBy(scriptText(QStringLiteral("createTables.sql")).remove('"'));
    return tables;
}

// A stamp of the scripts' content, kept in the file's header: a file built from other scripts is rebuilt.
qint64 LanguageTexts::scriptsStamp()
{
    static const qint64 stamp = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& name : scriptNames())
            hash.addData(scriptText(name).toUtf8());
        const QByteArray digest = hash.result();
        return qint64(((quint32(quint8(digest[0])) << 24) | (quint8(digest[1]) << 16) | (quint8(digest[2]) << 8)
                       | quint8(digest[3]))
                      & 0x7fffffff);
    }();
    return stamp;
}

bool LanguageTexts::isCurrent(const QString& file)
{
    try {
        ReceivedDatabase database(file, QString(), expectedTables());
        if (database.userVersion() != scriptsStamp())
            return false;
        QStringList languages;
        database.readRows(QStringLiteral("languages"),
                          [&](qint64, const QVariantList& row) { languages << row.value(1).toString(); });
        if (languages.isEmpty())
            return false;
        for (const QString& language : std::as_const(languages)) {
            qint64 texts = 0;
            if (database.hasTable(language))
                database.readRows(language, [&texts](qint64, const QVariantList&) { ++texts; });
            if (texts == 0)
                return false;
        }
        return true;
    } catch (const DbError&) {
        return false;
    }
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

bool LanguageTexts::runScripts(DbConnection& connection)
{
    bool allRan = true;
    for (const QString& name : scriptNames()) {
        QString script = scriptText(name);
        script.remove('"');
        // One transaction per script: one sync instead of one per text.
        try {
            if (script.isEmpty())
                throw DbError(QStringLiteral("missing built-in script ") + name);
            connection.execute(QStringLiteral("BEGIN"));
            connection.execute(script);
            connection.execute(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
            allRan = false;
            try {
                if (connection.isOpen())
                    connection.execute(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
                // nothing was left to roll back
            }
        }
    }
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(scriptsStamp()));
    return allRan;
}

bool LanguageTexts::createLanguageDatabase()
{
    m_texts.clear();
    m_recoveredFile.clear();
    m_failedFile.clear();
    m_connection.close();
    const QString file = m_connection.database();
    if (file.isEmpty() || file == u":memory:") {
        try {
            return runScripts(m_connection);
        } catch (const DbError&) {
            return false;
        }
    }
    // Built under a temporary name beside its place; a full disk or a failing script leaves the previous file.
    try {
        const QFileInfo target(file);
        platform::OutputFolder folder(target.absolutePath());
        const auto temporary = folder.createFile();
        temporary->finish(); // SQLite writes it by its path
        {
            DbConnection build(m_connection.settings());
            build.setDatabase(temporary->temporaryPath());
            if (!runScripts(build))
                return false;
        }
        if (!isCurrent(temporary->temporaryPath()))
            return false;
        temporary->commit(target.fileName(), platform::CommitMode::Replace);
        return true;
    } catch (const platform::FileWriteError&) {
        return false;
    } catch (const DbError&) {
        return false;
    }
}

QLocale languageLocale(const QString& language)
{
    if (language == QLatin1String("deutsch"))
        return QLocale(QLocale::German, QLocale::Germany);
    if (language == QLatin1String("italiano"))
        return QLocale(QLocale::Italian, QLocale::Italy);
    if (language == QStringLiteral("русский"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    if (language == QStringLiteral("español"))
        return QLocale(QLocale::Spanish, QLocale::Spain);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QStringList LanguageTexts::fillLanguageList()
{
    QStringList languages;
    try {
        ReceivedDatabase file(m_connection.database(), QString(), expectedTables());
        file.readRows(
            QStringLiteral("languages"),
            [&languages](qint64, const QVariantList& row) { languages << row.value(1).toString(); },
            QStringLiteral("Language"));
    } catch (const DbError&) {
        // the list stays as far as it got
    }
    return languages;
}

} // namespace quorvel::data
