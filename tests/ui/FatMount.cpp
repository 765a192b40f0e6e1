/*
 * Builds a FAT image, formats it and mounts it through FUSE, then waits until the kernel lists the
 * folder. Each step stops at the first failure with a readable reason in m_error. m_mounted is set
 * only when the mount showed up. The destructor unmounts before the members are destroyed, so the
 * temporary folder holding the image and the mount point is removed only after the mount is gone.
 */
#include "FatMount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace quorvel::test {
namespace {

QString findTool(const QString& name)
{
    // Falls back to the sbin folders when PATH does not find the tool.
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

bool isMountPoint(const QString& folder)
{
    QFile mounts(QStringLiteral("/proc/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = QFile::encodeName(folder);
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // In /proc/mounts the second space-separated field is the mount point; requiring three
        // fields skips the empty line after the final newline.
        if (fields.size() > 2 && fields[1] == wanted)
            return true;
    }
    return false;
}

QString run(const QString& program, const QStringList& arguments)
{
    // Merging the channels lets a failure message include what the tool wrote to stderr.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty result means success; any other text says what went wrong.
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return program + QStringLiteral(" did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return {};
}

} // namespace

FatMount::FatMount(int sizeMiB)
{
    const QString mkfs = findTool(QStringLiteral("mkfs.vfat"));
    const QString fusefat = findTool(QStringLiteral("fusefat"));
    if (mkfs.isEmpty() || fusefat.isEmpty() || findTool(QStringLiteral("fusermount")).isEmpty()) {
        m_error = QStringLiteral("mkfs.vfat, fusefat and fusermount are needed (Debian packages dosfstools, fusefat, "
                                 "fuse3; scripts/ensure-deps.sh installs them)");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("stick.img"));
    QFile file(image);
    // The size is in MiB, so the default 64 gives 64 << 20 = 67108864 bytes.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(sizeMiB) << 20)) {
        m_error = QStringLiteral("cannot create ") + image;
        return;
    }
    file.close();
    QDir().mkpath(path());
    // Sizes of 300 MiB and more get FAT32, smaller ones FAT16, so the default 64 MiB image is
    // formatted with -F16.
    m_error = run(mkfs, {sizeMiB >= 300 ? QStringLiteral("-F32") : QStringLiteral("-F16"), image});
    if (!m_error.isEmpty())
        return;
    // Mounts the image read-write.
    m_error = run(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, path()});
    if (!m_error.isEmpty())
        return;
    // fusefat returns once the file system daemon runs; the mount shows up shortly after.
    const QDeadlineTimer deadline(30000);
    while (!isMountPoint(path()) && !deadline.hasExpired())
        QThread::msleep(20);
    // Checked once more after the loop, because the mount may appear in the same moment the
    // deadline expires.
    m_mounted = isMountPoint(path());
    if (!m_mounted)
        m_error = path() + QStringLiteral(" did not show up as a mount point");
}

FatMount::~FatMount()
{
    // Only a mount that was confirmed is undone; a failed constructor leaves nothing to unmount.
    if (m_mounted) {
        // A file still held open by a program that just ended can keep the mount busy for a moment.
        const QDeadlineTimer deadline(30000);
        const QString fusermount = findTool(QStringLiteral("fusermount"));
        // Retries every 100 ms for up to 30 s while fusermount reports an error.
        while (!run(fusermount, {QStringLiteral("-u"), path()}).isEmpty() && !deadline.hasExpired())
            QThread::msleep(100);
        // Still busy: detach it anyway, so that the file system daemon ends once the last file closes instead of
        // outliving the test.
        if (isMountPoint(path()))
            run(fusermount, {QStringLiteral("-u"), QStringLiteral("-z"), path()});
    }
}

QString FatMount::path() const
{
    // Created by the constructor only after the image file exists, so after an early failure this
    // folder may be missing.
    return m_dir.filePath(QStringLiteral("stick"));
}

} // namespace quorvel::test
