/*
 * Gives Linux answers to IKnownFolders: the documents folder from Qt's DocumentsLocation, falling
 * back to ~/Documents, the application data folder from the XDG config base, and the running
 * executable's folder read from /proc/self/exe.
 */
#include "KnownFolders.h"
#include "XdgBaseDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel::platform {
namespace {

class LinuxKnownFolders final : public IKnownFolders
{
public:
    // Qt reads XDG_DOCUMENTS_DIR from user-dirs.dirs and falls back to ~/Documents.
    QString documentsFolder() const override
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return documents.isEmpty() ? xdg::homeFolder() + "/Documents" : QDir::cleanPath(documents);
    }

    QString appDataFolder() const override { return xdg::baseFolder("XDG_CONFIG_HOME", ".config"); }

    QString programFolder() const override
    {
        // /proc/self/exe links to the running executable, whose folder is returned.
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
