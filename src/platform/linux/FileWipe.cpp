/*
 * Low-level helpers for wiping files. listFolder reads one folder without following symbolic links
 * and sorts its entries into files, links and folders; on a listing error it returns empty lists
 * with the errno. overwriteInPlace opens a regular, writable, singly linked file and sets its
 * length through the caller. It then rewrites the content with caller-filled blocks and brings it
 * to the disk.
 */
#include "FileWipe.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quorvel::platform {

FolderListing listFolder(const QString& path)
{
    FolderListing listing;
    // O_NOFOLLOW makes a path that is itself a symbolic link fail rather than list the link's
    // target.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // On success the DIR owns fd and closedir closes it; on failure the descriptor is still ours
    // to close.
    DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!folder) {
        listing.errorNumber = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        return listing;
    }
    // readdir returns null both at the end and on error, so errno is cleared before each call to
    // tell them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        struct stat info
        {
        };
        const QString child = path + QLatin1Char('/') + QFile::decodeName(name);
        // Asked relative to the folder's descriptor, and about the link itself rather than what it
        // points at.
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            listing.files.append(child); // gone or unreadable: the wipe of it will say so
        } else if (S_ISLNK(info.st_mode)) {
            listing.links.append(child);
        } else if (S_ISDIR(info.st_mode)) {
            listing.folders.append(child);
        } else {
            listing.files.append(child);
        }
        errno = 0;
    }
    // A read error drops the entries gathered so far.
    if (errno != 0) {
        listing = FolderListing {};
        listing.errorNumber = errno;
    }
    ::closedir(folder);
    return listing;
}

OverwriteOutcome overwriteInPlace(const QString& path, const std::function<qint64(qint64)>& extendedLength,
                                  const std::function<void(unsigned char*, qint64)>& fill, qint64 blockSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    // A file without its owner's write permission counts as read-only even for root.
    if (::lstat(name.constData(), &info) != 0 || !(info.st_mode & S_IWUSR)) {
        return {OverwriteResult::CannotOpen, errno};
    }
    // O_NONBLOCK keeps a FIFO from hanging the open; O_NOFOLLOW refuses a link put in place since
    // lstat.
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {OverwriteResult::CannotOpen, errno};
    }
    const auto finish = [fd](OverwriteResult result, int error) {
        ::close(fd);
        return OverwriteOutcome {result, error};
    };
    // A lock held elsewhere makes the call fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return finish(OverwriteResult::CannotOpen, errno);
    }
    // Checked again through the open descriptor, which is the file actually written.
    if (::fstat(fd, &info) != 0) {
        return finish(OverwriteResult::Failed, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return finish(OverwriteResult::CannotOpen, EINVAL);
    }
    // Other hard links share these blocks, so the file is left untouched.
    if (info.st_nlink > 1) {
        return finish(OverwriteResult::SharedData, 0);
    }
    // The caller chooses the final length from the current size, and the file is cut or extended
    // to it.
    const qint64 length = extendedLength(info.st_size);
    if (::ftruncate(fd, length) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        return finish(OverwriteResult::Failed, errno);
    }
    std::vector<unsigned char> block(static_cast<size_t>(blockSize));
    // Whole blocks only: length 10 with blockSize 4 writes 12 bytes.
    for (qint64 written = 0; written < length; written += blockSize) {
        fill(block.data(), blockSize);
        qint64 done = 0;
        while (done < blockSize) {
            const ssize_t n = ::write(fd, block.data() + done, static_cast<size_t>(blockSize - done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A write of zero bytes is reported as ENOSPC.
            if (n <= 0) {
                return finish(OverwriteResult::Failed, n < 0 ? errno : ENOSPC);
            }
            done += n;
        }
    }
    if (::fdatasync(fd) != 0) {
        return finish(OverwriteResult::Failed, errno);
    }
    // Closed directly rather than through finish; an EINTR from close still counts as success.
    if (::close(fd) != 0 && errno != EINTR) {
        return {OverwriteResult::Failed, errno};
    }
    return {OverwriteResult::Overwritten, 0};
}

QString errorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace quorvel::platform
