/*
 * Destroys files and folder trees by overwriting, renaming and deleting them. WipeFile opens a
 * file exclusively, fills it to a padded length with fast random noise, syncs it, renames it to a
 * random name in the same folder and then removes it. WipeFolder applies this to every regular
 * file below a folder and removes file and folder links without following them.
 * RemoveEmptySubfolders then renames and removes empty folders, deepest first. All random names
 * and noise come from a generator that each thread keeps for itself.
 */
#include "FWipes.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>

namespace quorvel {

namespace {

// Fast non-cryptographic generator (xoshiro256**): wiping needs noise, not
// secrecy, and must keep up with the disk.
class FastRandom
{
public:
    FastRandom()
    {
        std::random_device device;
        std::seed_seq seed {device(), device(), device(), device(), device(), device()};
        // Six device values are stretched into eight 32-bit words, which fill the four 64-bit
        // state words.
        seed.generate(reinterpret_cast<std::uint32_t*>(m_s), reinterpret_cast<std::uint32_t*>(m_s + 4));
    }

    std::uint64_t Next()
    {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    int Between(int low, int high)
    {
        // The range is inclusive: Between(1000, 1999) gives 1000 + a remainder of 0 to 999.
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }

    void Fill(unsigned char* data, qint64 length)
    {
        // Each Next() yields eight bytes, lowest byte first; the last call is cut short when
        // length is not a multiple of eight.
        for (qint64 i = 0; i < length; i += 8) {
            const std::uint64_t value = Next();
            for (int b = 0; b < 8 && i + b < length; ++b) {
                data[i + b] = static_cast<unsigned char>(value >> (8 * b));
            }
        }
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_s[4];
};

FastRandom& randomGenerator()
{
    // Each thread gets its own generator, so no lock is needed.
    thread_local FastRandom generator;
    return generator;
}

bool ownerMayWrite(const QString& path)
{
    struct stat info
    {
    };
    // lstat reads the link itself rather than its target, and only the owner write bit is checked.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & S_IWUSR);
}

// Opens for exclusive writing. A file without its owner's write permission
// counts as read-only even for root, and links are never followed.
int openExclusive(const QString& path)
{
    if (!ownerMayWrite(path)) {
        throw TWipeOpenError(path);
    }
    // O_NOFOLLOW makes the open fail on a link, even if the permission check above passed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        throw TWipeOpenError(path);
    }
    // Non-blocking, so a file already locked by another holder fails with TWipeOpenError at once
    // instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw TWipeOpenError(path);
    }
    return fd;
}

bool overwrite(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    // The file is grown beyond its size, so the noise also covers the old tail. With step S and
    // size 2.5S, the length is (2 + 2)S = 4S, unless MinimumWipedLength is larger.
    const qint64 length = Wipe::ExtendedLength(info.st_size);
    if (::ftruncate(fd, length) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        return false;
    }
    unsigned char block[Wipe::BlockSize];
    for (qint64 written = 0; written < length; written += Wipe::BlockSize) {
        randomGenerator().Fill(block, Wipe::BlockSize);
        qint64 done = 0;
        while (done < Wipe::BlockSize) {
            // write may accept only part of a block, so the rest is retried; zero or an error ends
            // the wipe with false.
            const ssize_t n = ::write(fd, block + done, Wipe::BlockSize - done);
            if (n <= 0) {
                return false;
            }
            done += n;
        }
    }
    // The data must reach the disk before the rename and removal that follow.
    return ::fdatasync(fd) == 0;
}

QString temporaryFileName()
{
    return QString::number(randomGenerator().Between(1000, 1999)) + QStringLiteral(".tmp");
}

QString temporaryFolderName()
{
    const QTime now = QTime::currentTime();
    // The numbers are joined without padding, so the name's length varies.
    return QStringLiteral("tmp_") + QString::number(randomGenerator().Between(20000, 20999))
        + QString::number(now.minute()) + QString::number(now.second()) + QString::number(now.msec());
}

// Every sub-folder below root, parents before their children.
QStringList subfoldersOf(const QString& root)
{
    QStringList folders;
    const QFileInfoList children
        = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& child : children) {
        if (child.isSymLink()) {
            continue;
        }
        folders.append(child.filePath());
        folders.append(subfoldersOf(child.filePath()));
    }
    return folders;
}

// Links to folders below root: removed as links, never entered.
QStringList folderLinksBelow(const QString& root)
{
    QStringList links;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink()) {
            links.append(path);
        }
    }
    return links;
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

} // namespace

TWipeOpenError::TWipeOpenError(const QString& path)
    : std::runtime_error("Cannot open file \"" + path.toStdString() + "\"")
    , m_path(path)
{
}

qint64 Wipe::ExtendedLength(qint64 size)
{
    return qMax((size / ExtensionStep + 2) * ExtensionStep, MinimumWipedLength);
}

bool WipeFile(const QString& path)
{
    // An open failure leaves as a TWipeOpenError and is not turned into false.
    const int fd = openExclusive(path);
    const bool overwritten = overwrite(fd);
    ::close(fd);
    if (!overwritten) {
        return false;
    }
    const QFileInfo info(path);
    const QString temporary = info.dir().filePath(temporaryFileName());
    // A leftover entry with the chosen name, including a dangling link, is removed first so the
    // rename can take its place.
    if (QFileInfo(temporary).isSymLink() || QFileInfo::exists(temporary)) {
        if (!QFile::remove(temporary)) {
            return false;
        }
    }
    // If the rename fails, the overwritten file stays under its own name.
    if (!QFile::rename(path, temporary)) {
        return false;
    }
    QThread::msleep(10);
    return QFileInfo::exists(temporary) && QFile::remove(temporary);
}

bool WipeFolder(const QString& path)
{
    int failures = 0;
    // An exception from WipeFile ends this loop, and the remaining files are left as they are.
    for (const QString& file : filesBelow(path)) {
        // A link is removed as it is: overwriting through it would destroy
        // whatever it points at, possibly outside this folder.
        if (QFileInfo(file).isSymLink()) {
            if (!QFile::remove(file)) {
                ++failures;
            }
            continue;
        }
        if (!WipeFile(file)) {
            ++failures;
        }
    }
    // This listing does not descend into links, so only links that are reached through real
    // folders are removed.
    for (const QString& link : folderLinksBelow(path)) {
        if (!QFile::remove(link)) {
            ++failures;
        }
    }
    // Folders are kept whenever anything failed, so files that were not removed are not hidden
    // among removed folders.
    if (failures > 0) {
        return false;
    }
    RemoveEmptySubfolders(path);
    return true;
}

int CountFiles(const QString& path)
{
    return static_cast<int>(filesBelow(path).size());
}

void RemoveEmptySubfolders(const QString& path)
{
    // The list holds parents before children, so walking it backwards reaches every child before
    // its parent.
    const QStringList folders = subfoldersOf(path);
    const QString self = QFileInfo(path).absoluteFilePath();
    // Removing a child can leave its parent empty, so a single pass may not be enough.
    for (int pass = 0; pass < Wipe::FolderPasses; ++pass) {
        for (qsizetype i = folders.size() - 1; i >= 0; --i) {
            const QFileInfo info(folders.at(i));
            if (!info.isDir() || info.absoluteFilePath() == self) {
                continue;
            }
            QDir folder(info.filePath());
            if (!folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                continue;
            }
            QDir parent = info.dir();
            QString temporary;
            // A fresh name is drawn until it is free in the parent.
            do {
                temporary = temporaryFolderName();
            } while (parent.exists(temporary));
            if (parent.rename(info.fileName(), temporary)) {
                // The owner's rights are set so that rmdir is not stopped by the folder's mode; a
                // failed rename leaves the folder as it was.
                QFile::setPermissions(parent.filePath(temporary),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                parent.rmdir(temporary);
            }
        }
    }
}

} // namespace quorvel
