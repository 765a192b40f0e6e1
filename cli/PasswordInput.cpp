#include "PasswordInput.h"

#include "Console.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvel::cli {

namespace {

QString firstLine(const QByteArray& bytes)
{
    qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return QString::fromUtf8(line);
}

QString promptWithoutEcho()
{
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    std::string line = platform::ReadLineWithoutEcho();
    std::fputs("\n", stderr);
    const QString password = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

} // namespace

PasswordResult ReadPassword(const QString& passwordFile)
{
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            return {{}, QStringLiteral("cannot read the password file %1").arg(passwordFile)};
        }
        const QString password = firstLine(file.readAll());
        if (password.isEmpty()) {
            return {{}, QStringLiteral("the password file %1 holds no password").arg(passwordFile)};
        }
        return {password, {}};
    }
    if (const char* fromEnvironment = std::getenv("QUORVEL_PASSWORD"); fromEnvironment && *fromEnvironment) {
        return {QString::fromUtf8(fromEnvironment), {}};
    }
    if (platform::IsTerminal(platform::StandardStream::Input)) {
        const QString password = promptWithoutEcho();
        if (!password.isEmpty()) {
            return {password, {}};
        }
    }
    return {{}, QStringLiteral("no password: use --password-file FILE or set QUORVEL_PASSWORD")};
}

} // namespace quorvel::cli
