#pragma once

#include "IniFile.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace quorvel::data {

// How the window looks: as the desktop prefers, or always light or always dark.
enum class Appearance { FollowDesktop, Light, Dark };

// Everything "localsettings.ini" holds, as plain values. A key that may be absent without a default ("langv",
// "Root") is an optional: absent leaves what the program had.
struct StoredSettings
{
    QString language;
    bool portable = false;
    QString version;
    QString buildDate;
    // Times 10000, as the settings object keeps it; the file holds the decimal.
    std::optional<qint64> languageVersion;
    std::optional<QString> documentsRoot;
    bool deleteAtStartup = false;
    bool deleteAtExit = false;
    bool sealOutput = false;
    bool requireSeal = false;
    Appearance appearance = Appearance::FollowDesktop;
    QString firstName;
    QString lastName;
    QString email;
    // The user ID of the user's own choosing; empty when none.
    QString userId;
};

// The value a key is read into and written from; its type decides how the file spells it: text as it is, a flag as
// "1" or "0" (any non-zero integer reads as on), the language version as a decimal with a full stop, the appearance
// as a word.
using SettingField
    = std::variant<QString StoredSettings::*, std::optional<QString> StoredSettings::*, bool StoredSettings::*,
                   std::optional<qint64> StoredSettings::*, Appearance StoredSettings::*>;

// One key of the settings file. Reading and writing both go by this row, so a key is spelled, typed and defaulted in
// one place.
struct SettingKey
{
    QString section;
    QString name;
    SettingField field;
    // What an absent key (or an unreadable value) reads as, spelled as in the file; empty for text means empty.
    // Without a default, an absent key leaves an optional field unset.
    std::optional<QString> defaultText;
    // False for keys that are written for other readers and never read back ("Vers", "Date").
    bool read = true;
    // Null: always written. Else written only when this says so ("Root" only for an installed copy, "UserId" only
    // when the user chose one).
    bool (*writtenWhen)(const StoredSettings&) = nullptr;
};

// The keys of "localsettings.ini" in the order they are written.
const QList<SettingKey>& settingKeys();

// Reads every key of the table from the file, absent ones as their defaults.
StoredSettings readStoredSettings(const IniFile& ini);
// The file's entries for these values, in the table's order.
QList<IniEntry> storedSettingsEntries(const StoredSettings& values);

} // namespace quorvel::data
