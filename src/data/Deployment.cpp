/*
 * Reads a deployment's INI file into a DeploymentConfig. load() asks locate() for the first
 * candidate path that exists and hands it to fromFile(); with no path it returns a
 * default-constructed config without reading anything. fromFile() starts from the struct's
 * defaults and overrides them key by key, so an unreadable file gives the defaults unchanged.
 */
#include "Deployment.h"

#include "IniFile.h"
#include "KnownFolders.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::data {

namespace {

const QString kFileName = QStringLiteral("organisation.ini");

// A built-in contact without a password would be unusable, so an empty value keeps the default.
void readKey(const IniFile& ini, const QString& key, QString& target)
{
    const QString value = ini.value(QStringLiteral("Contacts"), key);
    if (!value.isEmpty())
        target = value;
}

// An installed program lives in PREFIX/bin and finds what its package ships in PREFIX/share/quorvel; any other
// program folder (build tree, portable copy) keeps to itself.
QString installedDataFolder(const QString& programFolder)
{
    // Only the folder's own name is checked: "/usr/bin" qualifies, "/usr/bin/tools" does not.
    const QFileInfo program(programFolder);
    if (program.fileName() != QLatin1String("bin"))
        return {};
    // For "/usr/bin" the result is "/usr/share/quorvel"; cleanPath folds the ".." away.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/quorvel"));
}

} // namespace

DeploymentConfig DeploymentConfig::fromFile(const QString& path)
{
    DeploymentConfig config;
    const std::optional<IniFile> ini = IniFile::read(path);
    if (!ini)
        return config;
    const QString organisation = QStringLiteral("Organisation");
    // These keys take no default, so an absent key leaves the field empty.
    config.company = ini->value(organisation, QStringLiteral("Company"));
    config.userId = ini->value(organisation, QStringLiteral("UserId"));
    config.companyKey = ini->value(organisation, QStringLiteral("CompanyKey"));
    config.serviceKey = ini->value(organisation, QStringLiteral("ServiceKey"));
    config.serviceKeyCaption = ini->value(organisation, QStringLiteral("ServiceKeyCaption"));
    readKey(*ini, QStringLiteral("GlobalTestKey"), config.globalTestKey);
    readKey(*ini, QStringLiteral("ResetContactKey"), config.resetContactKey);
    const QString maker = QStringLiteral("Maker");
    // The current field is passed as the default, so a missing Maker key keeps its value, which is
    // empty.
    config.makerWeb = ini->value(maker, QStringLiteral("Web"), config.makerWeb);
    config.makerMail = ini->value(maker, QStringLiteral("Mail"), config.makerMail);
    config.updateServer = ini->value(maker, QStringLiteral("UpdateServer"), config.updateServer);
    return config;
}

QString DeploymentConfig::locate(const platform::IKnownFolders& folders)
{
    // The order is the search order; the first existing file wins.
    QStringList candidates {
        folders.programFolder() + '/' + kFileName,
        folders.programFolder() + QStringLiteral("/Settings/") + kFileName,
        folders.appDataFolder() + QStringLiteral("/Quorvel/Settings/") + kFileName,
    };
    // The shared package folder is appended last, and only for a program folder named "bin".
    if (const QString shared = installedDataFolder(folders.programFolder()); !shared.isEmpty())
        candidates << shared + '/' + kFileName;
    for (const QString& candidate : candidates) {
        // isFile() skips a folder or a missing entry that carries the file's name.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

DeploymentConfig DeploymentConfig::load(const platform::IKnownFolders& folders)
{
    const QString path = locate(folders);
    return path.isEmpty() ? DeploymentConfig() : fromFile(path);
}

} // namespace quorvel::data
