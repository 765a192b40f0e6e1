/*
 * Resolves XDG base folders: an absolute environment value wins, cleaned; an empty or relative one
 * falls back under the cleaned home folder.
 */
#include "XdgBaseDirs.h"

#include <QDir>

namespace quorvel::platform::xdg {

QString homeFolder()
{
    return QDir::cleanPath(QDir::homePath());
}

QString baseFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return homeFolder() + '/' + fallbackUnderHome;
}

} // namespace quorvel::platform::xdg
