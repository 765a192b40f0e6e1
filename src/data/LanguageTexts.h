#pragma once

#include "Database.h"
#include "ReceivedDatabase.h"
#include "TextIds.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::data {

// The language texts: every visible text is fetched by number from "language.db", a plain SQLite file that is a
// cache of the seven SQL scripts built into the program and is rebuilt from them whenever needed. The file may come
// from a stick or an older copy, so texts are read from it as data only (ReceivedDatabase): a file with anything
// else in it gives no texts and asks for recovery, which rebuilds it.
class LanguageTexts
{
public:
    LanguageTexts();

    // Whoever takes the connection may change the texts, so the texts read so far are read again afterwards.
    DbConnection& connection()
    {
        m_texts.clear();
        return m_connection;
    }
    // Points the connection at a language file (an empty name means none yet); closes it first.
    void setDatabaseFile(const QString& file);
    QString databaseFile() const { return m_connection.database(); }

    // The text with this number in the given language, else the English one, else the empty text. Any database
    // error (a language without a table, a damaged file) asks for recovery and gives the empty text.
    QString getText(const QString& language, const QString& number);
    QString getText(const QString& language, TextId id) { return getText(language, static_cast<int>(id)); }
    QString getText(const QString& language, int number) { return getText(language, QString::number(number)); }

    // Rebuilds the file the connection points at from the built-in scripts; true when every script ran. The file is
    // built beside its place and takes it complete, or not at all (the previous file stays).
    bool createLanguageDatabase();
    // Whether the file is a complete language database built from this program's scripts: only their tables, each
    // language listed with texts, and the stamp of the scripts in its header. A missing, empty, damaged or foreign
    // file is not.
    static bool isCurrent(const QString& file);

    // The language names in byte order of their UTF-8 text; as far as it got when an error occurs.
    QStringList fillLanguageList();

    // Installed by the settings object: choosing the file when none is set, and reloading the settings after a
    // failed lookup.
    void setOpenDatabaseHandler(std::function<void()> handler) { m_openDatabase = std::move(handler); }
    void setLookupFailedHandler(std::function<void()> handler) { m_lookupFailed = std::move(handler); }

    // The seven scripts in their order of use, as built into the program.
    static QStringList scriptNames();
    static QString scriptText(const QString& name);

private:
    static QList<ExpectedTable> expectedTables();
    static qint64 scriptsStamp();
    bool runScripts(DbConnection& connection);
    std::optional<QString> lookUp(const QString& language, const QString& number);
    const QHash<QString, QString>& textsOf(const QString& language);
    void recoverFromLookupError();

    DbConnection m_connection;
    std::function<void()> m_openDatabase;
    std::function<void()> m_lookupFailed;
    bool m_recovering = false;
    // The texts of each language read so far, by number: a window applies hundreds of them at once, and the
    // database may sit on a slow stick.
    QHash<QString, QHash<QString, QString>> m_texts;
    // The file whose failed lookup was last recovered from, and the file that failed again after that.
    QString m_recoveredFile;
    QString m_failedFile;
};

// The locale that writes dates and numbers as the program's language does (not as the desktop's does); English
// (United Kingdom) for a name that is not one of the five languages.
QLocale languageLocale(const QString& language);

} // namespace quorvel::data
