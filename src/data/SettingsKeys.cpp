#include "SettingsKeys.h"

#include <QLocale>

#include <cmath>

namespace quorvel::data {
namespace {

const QString kApp = QStringLiteral("App");
const QString kUser = QStringLiteral("User");

// --- how each type of value is spelled in the file; a parse that fails leaves the value to the default -----------

bool parseValue(const QString& text, QString& value)
{
    value = text;
    return true;
}

bool parseValue(const QString& text, std::optional<QString>& value)
{
    value = text;
    return true;
}

bool parseValue(const QString& text, bool& value)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (ok)
        value = number != 0;
    return ok;
}

// "langv" is written with a full stop so that a settings file carried to a computer with another locale still
// reads; a decimal comma written elsewhere is accepted too.
bool parseValue(QString text, std::optional<qint64>& value)
{
    text.replace(',', '.');
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = std::llround(number * 10000.0);
    return true;
}

// A file from before the appearance setting, or a word we do not know, follows the desktop.
bool parseValue(const QString& text, Appearance& value)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("light"))
        value = Appearance::Light;
    else if (word == QLatin1String("dark"))
        value = Appearance::Dark;
    else
        value = Appearance::FollowDesktop;
    return true;
}

QString valueText(const QString& value)
{
    return value;
}

QString valueText(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

QString valueText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString valueText(const std::optional<qint64>& value)
{
    const qint64 version = value.value_or(0);
    const QString sign = version < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = version < 0 ? -version : version;
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith('0'))
        fraction.chop(1);
    const QString whole = sign + QString::number(magnitude / 10000);
    return fraction.isEmpty() ? whole : whole + '.' + fraction;
}

QString valueText(Appearance value)
{
    switch (value) {
    case Appearance::Light:
        return QStringLiteral("light");
    case Appearance::Dark:
        return QStringLiteral("dark");
    case Appearance::FollowDesktop:
        break;
    }
    return QStringLiteral("desktop");
}

bool installedLayout(const StoredSettings& values)
{
    return !values.portable;
}

bool userIdChosen(const StoredSettings& values)
{
    return !values.userId.isEmpty();
}

} // namespace

const QList<SettingKey>& settingKeys()
{
    static const QList<SettingKey> keys {
        {kApp, QStringLiteral("language"), &StoredSettings::language, QStringLiteral("english")},
        {kApp, QStringLiteral("USB"), &StoredSettings::portable, QStringLiteral("0")},
        {kApp, QStringLiteral("Vers"), &StoredSettings::version, std::nullopt, false},
        {kApp, QStringLiteral("Date"), &StoredSettings::buildDate, std::nullopt, false},
        {kApp, QStringLiteral("langv"), &StoredSettings::languageVersion, std::nullopt},
        // The documents folder of an installed copy; a portable copy keeps its documents beside the program.
        {kApp, QStringLiteral("Root"), &StoredSettings::documentsRoot, std::nullopt, true, installedLayout},
        {kApp, QStringLiteral("DeleteAtStartup"), &StoredSettings::deleteAtStartup, QStringLiteral("0")},
        {kApp, QStringLiteral("DeleteAtExit"), &StoredSettings::deleteAtExit, QStringLiteral("0")},
        {kApp, QStringLiteral("SealOutput"), &StoredSettings::sealOutput, QStringLiteral("1")},
        {kApp, QStringLiteral("RequireSeal"), &StoredSettings::requireSeal, QStringLiteral("0")},
        {kApp, QStringLiteral("Appearance"), &StoredSettings::appearance, QStringLiteral("desktop")},
        {kUser, QStringLiteral("Firstname"), &StoredSettings::firstName, QString()},
        {kUser, QStringLiteral("Lastname"), &StoredSettings::lastName, QString()},
        {kUser, QStringLiteral("Email"), &StoredSettings::email, QString()},
        // A user ID the organisation assigns comes from the deployment file at each start and is never stored.
        {kUser, QStringLiteral("UserId"), &StoredSettings::userId, QString(), true, userIdChosen},
    };
    return keys;
}

StoredSettings readStoredSettings(const IniFile& ini)
{
    StoredSettings values;
    for (const SettingKey& key : settingKeys()) {
        if (!key.read)
            continue;
        std::visit(
            [&](auto member) {
                auto& value = values.*member;
                const bool present = ini.contains(key.section, key.name);
                if (present && parseValue(ini.value(key.section, key.name), value))
                    return;
                if (key.defaultText)
                    parseValue(*key.defaultText, value);
            },
            key.field);
    }
    return values;
}

QList<IniEntry> storedSettingsEntries(const StoredSettings& values)
{
    QList<IniEntry> entries;
    for (const SettingKey& key : settingKeys()) {
        if (key.writtenWhen && !key.writtenWhen(values))
            continue;
        const QString text = std::visit([&](auto member) { return valueText(values.*member); }, key.field);
        entries.append({key.section, key.name, text});
    }
    return entries;
}

} // namespace quorvel::data
