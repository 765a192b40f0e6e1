/*
 * Starts a program with an environment built from scratch, waits for it, and returns its exit code
 * with everything it printed on both channels.
 */
#pragma once

// One of our programs run as a user would start it: its own home folder, a private runtime folder, no display.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quorvel::test {

struct ProgramRun
{
    // -1 when the program did not exit normally, as after a crash or after the kill below.
    int status = -1;
    QString output;
};

inline ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& home,
                             const QStringList& extraEnvironment = {})
{
    QProcess process;
    // Starts empty instead of copying the test's own environment, so only the variables set here
    // and the extras reach the program.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + "/runtime");
    for (const QString& setting : extraEnvironment)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Two minutes at most; then the program is killed and reported with status -1.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace quorvel::test
