#include "IniFile.h"

#include "OutputFolder.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel::data {

std::optional<IniFile> IniFile::read(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives nullopt, while an empty readable file gives an IniFile
    // with no values.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(QString::fromUtf8(file.readAll()));
}

IniFile IniFile::parse(const QString& text)
{
    IniFile ini;
    QString section;
    // Splitting on '\n' leaves a '\r' from CR LF endings, which trimmed() then removes.
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        // A byte order mark at the start of the first line is dropped, so a header written right
        // after it is still recognised.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // "[ Contacts ]" gives the section "Contacts"; lines before any header go into the
            // empty section.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype separator = line.indexOf('=');
        // A line without '=' or with '=' first (an empty key) is skipped.
        if (separator <= 0)
            continue;
        const QString key = slot(section, line.left(separator).trimmed());
        if (!ini.m_values.contains(key)) // the first occurrence wins, as with the platform's INI readers
            ini.m_values.insert(key, line.mid(separator + 1).trimmed());
    }
    return ini;
}

QString IniFile::slot(const QString& section, const QString& key)
{
    // Joined with '\n', which no key can hold after the split by lines; "Contacts" and "UserId"
    // give "contacts\nuserid".
    return section.toLower() + '\n' + key.toLower();
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return m_values.contains(slot(section, key));
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    return m_values.value(slot(section, key), defaultValue);
}

bool IniFile::boolValue(const QString& section, const QString& key, bool defaultValue) const
{
    bool ok = false;
    // "1" or "-5" give true, "0" false, "yes" or a missing value the default.
    const qlonglong number = value(section, key).toLongLong(&ok);
    return ok ? number != 0 : defaultValue;
}

namespace {

QString singleLine(QString value)
{
    for (QChar& c : value) {
        // Other_Control covers CR, LF and tab, so every line break becomes a blank.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = ' ';
    }
    return value;
}

} // namespace

void writeIniFile(const QString& path, const QList<IniEntry>& entries)
{
    QString text;
    QString section;
    for (const IniEntry& entry : entries) {
        // A header is written for the first entry and on every change of section, so entries of
        // one section given apart get the header again, each new section after a blank line.
        if (text.isEmpty() || entry.section != section) {
            if (!text.isEmpty())
                text += '\n';
            section = entry.section;
            text += '[' + section + "]\n";
        }
        text += entry.key + '=' + singleLine(entry.value) + '\n';
    }

    const QFileInfo target(path);
    try {
        platform::OutputFolder folder(target.absolutePath());
        folder.writeFile(target.fileName(), text.toUtf8(), platform::CommitMode::Replace);
    } catch (const platform::FileWriteError& error) {
        throw IniError(error.message());
    }
}

} // namespace quorvel::data
