#pragma once

// Places to make file writing fail on purpose: a tiny file system that fills up, a FAT image without hard links.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>

namespace quorvel::test {

inline bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        return false;
    }
    if (output) {
        *output = QString::fromLocal8Bit(process.readAll());
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A folder in which writing more than `capacity` bytes fails: a tmpfs of that size when we may mount one (root),
// else the process's file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so the write fails with EFBIG instead of
// ending the process; child processes inherit both). Either way the failure is a real failing write call.
class FullDisk
{
public:
    explicit FullDisk(qint64 capacity)
        : m_capacity(capacity)
    {
        m_path = m_root.path() + QStringLiteral("/disk");
        QDir().mkpath(m_path);
        if (::geteuid() == 0
            && runTool(QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=%1").arg(capacity), QStringLiteral("tmpfs"), m_path})) {
            m_mounted = true;
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &m_savedLimit);
        m_savedHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_savedLimit;
        limit.rlim_cur = static_cast<rlim_t>(capacity);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        m_limited = true;
    }
    ~FullDisk()
    {
        if (m_mounted) {
            runTool(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
        }
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            ::signal(SIGXFSZ, m_savedHandler);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return m_path; }
    bool isTmpfs() const { return m_mounted; }

    // From now on no file on the disk can grow: a filler takes the rest of the tmpfs, or the file-size limit drops
    // to nothing. drain() gives the room back.
    void fill()
    {
        if (m_mounted) {
            QFile filler(m_path + QStringLiteral("/.filler"));
            if (filler.open(QIODevice::WriteOnly)) {
                const QByteArray block(4096, 'f');
                while (filler.write(block) == block.size() && filler.flush()) { }
            }
            return;
        }
        rlimit limit = m_savedLimit;
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    void drain()
    {
        if (m_mounted) {
            QFile::remove(m_path + QStringLiteral("/.filler"));
            return;
        }
        rlimit limit = m_savedLimit;
        limit.rlim_cur = static_cast<rlim_t>(m_capacity);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A read-only file system where we may remount (root, who passes every permission check), else a folder
    // without write permission.
    void setReadOnly(bool readOnly)
    {
        if (m_mounted) {
            runTool(
                QStringLiteral("mount"),
                {QStringLiteral("-o"), readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"), m_path});
        } else {
            QFile::setPermissions(m_path,
                                  readOnly ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

private:
    QTemporaryDir m_root;
    QString m_path;
    qint64 m_capacity = 0;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_savedLimit {};
    sighandler_t m_savedHandler = SIG_DFL;
};

// A FAT file system in an image file, mounted through FUSE (fusefat); no kernel module needed. FAT has no hard
// links and no symbolic links. `error()` says why it could not be mounted.
class FatDrive
{
public:
    FatDrive()
    {
        const QString image = m_root.path() + QStringLiteral("/fat.img");
        m_path = m_root.path() + QStringLiteral("/mnt");
        QDir().mkpath(m_path);
        QString output;
        if (!runTool(QStringLiteral("mkfs.vfat"), {QStringLiteral("-C"), image, QStringLiteral("4096")}, &output)) {
            m_error = QStringLiteral("mkfs.vfat failed (package dosfstools): ") + output;
            return;
        }
        if (!runTool(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, m_path},
                     &output)) {
            m_error = QStringLiteral("fusefat failed (package fusefat): ") + output;
            return;
        }
        m_mounted = true;
    }
    ~FatDrive()
    {
        if (m_mounted) {
            runTool(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_path});
        }
    }
    FatDrive(const FatDrive&) = delete;
    FatDrive& operator=(const FatDrive&) = delete;

    QString path() const { return m_path; }
    QString error() const { return m_error; }
    bool mounted() const { return m_mounted; }

private:
    QTemporaryDir m_root;
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};

} // namespace quorvel::test
