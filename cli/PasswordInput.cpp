/*
 * Finds the password in a fixed order: a file named by the caller, then QUORVEL_PASSWORD, then a
 * prompt without echo when stdin is a terminal. A named file is used alone: if it is unreadable or
 * empty, an error is returned without trying the other sources. Each byte buffer is zeroed once
 * its QString has been made.
 */
#include "PasswordInput.h"

#include "Console.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <string.h>

namespace quorvel::cli {

namespace {

void wipe(QByteArray& bytes)
{
    std::fill(bytes.begin(), bytes.end(), '\0');
    bytes.clear();
}

// Keeps the text up to the first "\n" and drops one trailing "\r", so "pw\r\nrest" gives "pw".
// Content with no newline is taken whole.
QString firstLine(const QByteArray& bytes)
{
    qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    const QString text = QString::fromUtf8(line);
    wipe(line);
    return text;
}

QString promptWithoutEcho()
{
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    std::string line = platform::readLineWithoutEcho();
    std::fputs("\n", stderr);
    const QString password = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

} // namespace

PasswordResult readPassword(const QString& passwordFile)
{
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            return {{}, QStringLiteral("cannot read the password file %1").arg(passwordFile)};
        }
        QByteArray content = file.readAll();
        const QString password = firstLine(content);
        wipe(content);
        if (password.isEmpty()) {
            return {{}, QStringLiteral("the password file %1 holds no password").arg(passwordFile)};
        }
        return {password, {}};
    }
    // An empty variable counts as unset and falls through to the prompt.
    if (char* fromEnvironment = std::getenv("QUORVEL_PASSWORD"); fromEnvironment && *fromEnvironment) {
        const QString password = QString::fromUtf8(fromEnvironment);
        // The environment lives in this process's memory too: the copy taken is the only one left.
        explicit_bzero(fromEnvironment, std::strlen(fromEnvironment));
        return {password, {}};
    }
    // An empty answer at the prompt falls through to the error below.
    if (platform::isTerminal(platform::StandardStream::Input)) {
        const QString password = promptWithoutEcho();
        if (!password.isEmpty()) {
            return {password, {}};
        }
    }
    return {{}, QStringLiteral("no password: use --password-file FILE or set QUORVEL_PASSWORD")};
}

} // namespace quorvel::cli
