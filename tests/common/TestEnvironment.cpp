/*
 * Points HOME and the XDG folders at one temporary folder per test process and clears the password
 * variable, so tests stay away from the user's files.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace quorvel::test {

QString isolateHome()
{
    // Static, so every call in a process reuses the same folder, which is removed only when the
    // process ends.
    static QTemporaryDir home(QDir::tempPath() + "/quorvel-test-home-XXXXXX");
    const QString root = home.path();
    const auto setFolder = [&root](const char* variable, const QString& relative) {
        const QString path = relative.isEmpty() ? root : root + "/" + relative;
        QDir().mkpath(path);
        ::setenv(variable, QFile::encodeName(path).constData(), 1);
    };
    setFolder("HOME", QString());
    setFolder("XDG_CONFIG_HOME", ".config");
    setFolder("XDG_DATA_HOME", ".local/share");
    setFolder("XDG_CACHE_HOME", ".cache");
    setFolder("XDG_STATE_HOME", ".local/state");
    setFolder("XDG_RUNTIME_DIR", "runtime");
    // Owner-only access, as the XDG rules ask of a runtime folder.
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
    ::setenv("XDG_CONFIG_DIRS", "/etc/xdg", 1);
    ::unsetenv("QUORVEL_PASSWORD");
    return root;
}

QString vectorsDir()
{
    return QStringLiteral(QUORVEL_TEST_DATA_DIR "/vectors");
}

} // namespace quorvel::test
