#include "XdgBaseDirs.h"

#include <QDir>

namespace quorvel::platform::xdg {

QString HomeFolder()
{
    return QDir::cleanPath(QDir::homePath());
}

QString BaseFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return HomeFolder() + '/' + fallbackUnderHome;
}

} // namespace quorvel::platform::xdg
