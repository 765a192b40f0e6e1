/*
 * Gives the Linux answers to IKnownFolders: documents come from Qt's standard paths, application
 * data from the XDG config folder, and the program folder from the running executable's link.
 * createKnownFolders is the factory that hands callers this implementation.
 */
#include "knownfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel::platform {
namespace {

QString homeFolder()
{
    return QDir::cleanPath(QDir::homePath());
}

// Follows the XDG base-directory rules: a relative or empty value is ignored.
QString xdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // For example, with XDG_CONFIG_HOME unset or relative, appDataFolder gives "<home>/.config".
    return homeFolder() + '/' + fallbackUnderHome;
}

class LinuxKnownFolders final : public IKnownFolders
{
public:
    // Qt reads XDG_DOCUMENTS_DIR from user-dirs.dirs and falls back to ~/Documents.
    QString documentsFolder() const override
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return documents.isEmpty() ? homeFolder() + "/Documents" : QDir::cleanPath(documents);
    }

    QString appDataFolder() const override { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

    QString programFolder() const override
    {
        // /proc/self/exe links to the running executable, and absolutePath drops the file name,
        // e.g. /opt/app/bin/quorvel gives /opt/app/bin.
        const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        return QDir::cleanPath(QFileInfo(executable).absolutePath());
    }
};

} // namespace

std::unique_ptr<IKnownFolders> createKnownFolders()
{
    return std::make_unique<LinuxKnownFolders>();
}

} // namespace quorvel::platform
