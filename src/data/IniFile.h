#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorvel::data {

class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A UTF-8 INI file as read: "[Section]" headers and "Key=Value" lines; lookups ignore the case of section and key,
// values lose surrounding blanks, lines starting with ";" or "#" are comments.
class IniFile
{
public:
    static std::optional<IniFile> read(const QString& path);
    static IniFile parse(const QString& text);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // True for any non-zero integer; a missing or non-numeric value gives the default.
    bool boolValue(const QString& section, const QString& key, bool defaultValue) const;

private:
    static QString slot(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
};

struct IniEntry
{
    QString section;
    QString key;
    QString value;
};

// Writes the entries in the given order (a section header whenever the section changes) to a temporary file in the
// target folder and renames it over the old file, so a failed write never loses the previous content. Line breaks
// and other control characters in values become blanks: a value can never add lines of its own. Throws IniError.
void writeIniFile(const QString& path, const QList<IniEntry>& entries);

} // namespace quorvel::data
