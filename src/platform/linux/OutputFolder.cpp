#include "OutputFolder.h"

#include "KernelCopy.h"

#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace quorvel::platform {

namespace {

constexpr int MaxNameAttempts = 100;
// Pieces of a kernel-side copy: large enough that the calls cost nothing, small enough that a signal is served soon
// and the disk starts writing early.
constexpr size_t KernelCopyPiece = 16 * 1024 * 1024;
constexpr qint64 CopyBufferSize = 1024 * 1024;
constexpr off_t WriteBackPiece = 8 * 1024 * 1024;

QString errorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QByteArray encoded(const QString& text)
{
    return QFile::encodeName(text);
}

// Every temporary file this process has not committed yet, by absolute path, so that an interruption can take
// them all back.
class TemporaryRegistry
{
public:
    static TemporaryRegistry& instance()
    {
        static TemporaryRegistry* registry = new TemporaryRegistry; // outlives every static destructor
        return *registry;
    }
    void add(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        m_paths.insert(path);
    }
    void forget(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        m_paths.erase(path);
    }
    void removeAll()
    {
        std::lock_guard lock(m_mutex);
        for (const std::string& path : m_paths) {
            ::unlink(path.c_str());
        }
        m_paths.clear();
    }

private:
    std::mutex m_mutex;
    std::set<std::string> m_paths;
};

const QRegularExpression& temporaryPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quorvel-(\\d{1,10})-[A-Za-z0-9]{6}\\.part$"));
    return pattern;
}

// A temporary, or a journal SQLite left beside a temporary database of a process that died.
const QRegularExpression& temporaryOrJournalPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.quorvel-(\\d{1,10})-[A-Za-z0-9]{6}\\.part(-journal|-wal|-shm)?$"));
    return pattern;
}

QString randomTag()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i) {
        tag += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    }
    return tag;
}

bool processIsGone(qint64 pid)
{
    if (pid <= 0 || pid == ::getpid()) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Writes through the file descriptor, all of it or a recorded failure.
class CheckedDevice : public QIODevice
{
public:
    explicit CheckedDevice(int fd)
        : m_fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int errorNumber() const { return m_error; }
    bool isSequential() const override { return true; }

    bool writeAll(const char* data, qint64 length)
    {
        if (m_error != 0) {
            return false;
        }
        while (length > 0) {
            const ssize_t n = ::write(m_fd, data, static_cast<size_t>(qMin<qint64>(length, 1 << 30)));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                return false;
            }
            data += n;
            length -= n;
            m_written = true;
            m_end += n;
        }
        startWriteBack();
        return true;
    }
    bool written() const { return m_written; }
    // Bytes went into the file by another way than WriteAll.
    void markWritten() { m_written = true; }
    // A failure of that other way, so that the file can no longer be finished as if complete.
    void recordFailure(int error)
    {
        if (m_error == 0) {
            m_error = error;
        }
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override { return writeAll(data, length) ? length : -1; }

private:
    // Hands what was written so far to the disk in the background, so that the flush when the file is finished
    // waits for the last piece only, not for the whole file. A hint: the flush checks the outcome.
    void startWriteBack()
    {
        if (m_end - m_writeBackStart >= WriteBackPiece) {
            ::sync_file_range(m_fd, m_writeBackStart, m_end - m_writeBackStart, SYNC_FILE_RANGE_WRITE);
            m_writeBackStart = m_end;
        }
    }

    int m_fd;
    int m_error = 0;
    bool m_written = false;
    off_t m_end = 0;
    off_t m_writeBackStart = 0;
};

int cloneFile(int targetFd, int sourceFd)
{
    return ::ioctl(targetFd, FICLONE, sourceFd);
}

ssize_t copyFileRange(int sourceFd, off_t* sourceOffset, int targetFd, off_t* targetOffset, size_t length)
{
    return ::copy_file_range(sourceFd, sourceOffset, targetFd, targetOffset, length, 0);
}

// The errors with which copy_file_range says it cannot copy between these two files at all (other file systems,
// a kernel or file system without it), as opposed to a copy that failed.
bool kernelCopyUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

bool isTargetFull(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

// Copies the whole of source into the empty target, both from their start, and leaves the target's position at its
// end. Throws FileWriteError naming the side that failed.
CopyMethod copyContent(int sourceFd, const QString& sourcePath, int targetFd, const QString& targetPath)
{
    struct stat info
    {
    };
    if (::fstat(sourceFd, &info) != 0) {
        throw FileWriteError(QStringLiteral("cannot read"), sourcePath, errno);
    }
    // Only regular files of known size take the fast ways; anything else (a file of /proc, say) is read.
    const bool regular = S_ISREG(info.st_mode) && info.st_size > 0;
    const KernelCopyCalls& calls = kernelCopySystemCalls();
    if (regular) {
        if (calls.clone(targetFd, sourceFd) == 0) {
            return CopyMethod::Clone;
        }
        // Whatever a failed clone may have left, the copy starts from an empty file.
        if (::ftruncate(targetFd, 0) != 0) {
            throw FileWriteError(QStringLiteral("cannot write"), targetPath, errno);
        }
    }
    off_t offset = 0;
    CopyMethod method = CopyMethod::ReadWrite;
    while (regular) {
        off_t sourceOffset = offset;
        off_t targetOffset = offset;
        const ssize_t copied = calls.copyRange(sourceFd, &sourceOffset, targetFd, &targetOffset, KernelCopyPiece);
        if (copied > 0) {
            // As with written pieces, the disk gets each copied piece at once rather than all of them at the flush.
            ::sync_file_range(targetFd, offset, copied, SYNC_FILE_RANGE_WRITE);
            offset += copied;
            method = CopyMethod::KernelCopy;
            continue;
        }
        if (copied == 0) {
            // Nothing at all from a file with content: a file system that cannot copy but says so with silence.
            if (offset == 0) {
                break;
            }
            if (::lseek(targetFd, offset, SEEK_SET) < 0) {
                throw FileWriteError(QStringLiteral("cannot write"), targetPath, errno);
            }
            return method;
        }
        if (errno == EINTR) {
            continue;
        }
        if (isTargetFull(errno)) {
            throw FileWriteError(QStringLiteral("cannot write"), targetPath, errno);
        }
        if (!kernelCopyUnsupported(errno)) {
            throw FileWriteError(QStringLiteral("cannot copy %1 into").arg(sourcePath), targetPath, errno);
        }
        break; // read and write the rest
    }
    std::unique_ptr<char[]> buffer(new char[CopyBufferSize]);
    for (;;) {
        const ssize_t got = ::pread(sourceFd, buffer.get(), CopyBufferSize, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw FileWriteError(QStringLiteral("cannot read"), sourcePath, errno);
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(targetFd, buffer.get() + done, static_cast<size_t>(got - done), offset + done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                throw FileWriteError(QStringLiteral("cannot write"), targetPath, put < 0 ? errno : ENOSPC);
            }
            done += put;
        }
        offset += got;
    }
    if (::lseek(targetFd, offset, SEEK_SET) < 0) {
        throw FileWriteError(QStringLiteral("cannot write"), targetPath, errno);
    }
    return CopyMethod::ReadWrite;
}

} // namespace

KernelCopyCalls& kernelCopySystemCalls()
{
    static KernelCopyCalls calls {cloneFile, copyFileRange};
    return calls;
}

// --- FileWriteError -------------------------------------------------------------------------------------------------

FileWriteError::FileWriteError(const QString& what, const QString& path, int errorNumber)
    : std::runtime_error(
        QStringLiteral("%1 %2: %3").arg(what, path, errorText(errorNumber)).toLocal8Bit().toStdString())
    , m_what(what)
    , m_path(path)
    , m_errorNumber(errorNumber)
{
}

QString FileWriteError::message() const
{
    return QStringLiteral("%1 %2: %3").arg(m_what, m_path, errorText(m_errorNumber));
}

// --- OutputFile -----------------------------------------------------------------------------------------------------

struct OutputFile::State
{
    int folderFd = -1;
    QString folderPath;
    QString temporaryName;
    std::string registeredPath;
    int fd = -1;
    std::unique_ptr<CheckedDevice> device;
    bool finished = false;
    int readFd = -1;
    bool deferDurability = false; // the folder brings all its files to the disk at once
    bool done = false; // committed or discarded
    QString committedPath;

    QString temporary() const { return folderPath + QLatin1Char('/') + temporaryName; }
    void close()
    {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (readFd >= 0) {
            ::close(readFd);
            readFd = -1;
        }
    }
    ~State()
    {
        close();
        if (folderFd >= 0) {
            ::close(folderFd);
        }
    }
};

OutputFile::OutputFile(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::write(const char* data, qint64 length)
{
    if (m_state->finished || !m_state->device->writeAll(data, length)) {
        throw FileWriteError(QStringLiteral("cannot write"), m_state->temporary(),
                             m_state->finished ? EBADF : m_state->device->errorNumber());
    }
}

void OutputFile::readAt(qint64 offset, char* data, qint64 length)
{
    State& s = *m_state;
    if (s.readFd < 0 && !s.done) {
        // A descriptor of its own: through the writing one, FAT over FUSE reads back stale clusters.
        s.readFd = ::openat(s.folderFd, encoded(s.temporaryName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    while (length > 0) {
        const ssize_t n = s.readFd < 0 ? -1 : ::pread(s.readFd, data, static_cast<size_t>(length), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw FileWriteError(QStringLiteral("cannot read back"), s.temporary(), n < 0 ? errno : EIO);
        }
        data += n;
        offset += n;
        length -= n;
    }
}

QIODevice& OutputFile::device()
{
    return *m_state->device;
}

CopyMethod OutputFile::copyFrom(const QString& sourcePath)
{
    State& s = *m_state;
    if (s.finished || s.device->written()) {
        throw FileWriteError(QStringLiteral("cannot copy %1 into").arg(sourcePath), s.temporary(), EBADF);
    }
    const int source = ::open(encoded(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        throw FileWriteError(QStringLiteral("cannot read"), sourcePath, errno);
    }
    s.device->markWritten(); // from here on the file may hold data, which Finish must bring to the disk
    try {
        const CopyMethod method = copyContent(source, sourcePath, s.fd, s.temporary());
        ::close(source);
        return method;
    } catch (const FileWriteError& error) {
        ::close(source);
        s.device->recordFailure(error.errorNumber());
        throw;
    }
}

void OutputFile::finish()
{
    State& s = *m_state;
    if (s.finished) {
        return;
    }
    s.finished = true;
    if (s.device->errorNumber() != 0) {
        s.close();
        throw FileWriteError(QStringLiteral("cannot write"), s.temporary(), s.device->errorNumber());
    }
    // An empty file has nothing to lose; syncing each of many empty files would only cost time.
    if (!s.deferDurability && s.device->written() && ::fdatasync(s.fd) != 0 && errno != EINVAL && errno != ENOSYS
        && errno != ENOTSUP) {
        const int error = errno;
        s.close();
        throw FileWriteError(QStringLiteral("cannot write"), s.temporary(), error);
    }
    const int fd = s.fd;
    s.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        throw FileWriteError(QStringLiteral("cannot write"), s.temporary(), errno);
    }
}

bool OutputFile::commit(const QString& finalName, CommitMode mode)
{
    State& s = *m_state;
    if (s.done) {
        throw FileWriteError(QStringLiteral("cannot store"), s.folderPath + QLatin1Char('/') + finalName, EBADF);
    }
    finish();
    const QByteArray from = encoded(s.temporaryName);
    const QByteArray to = encoded(finalName);
    const QString target = s.folderPath + QLatin1Char('/') + finalName;
    if (mode == CommitMode::Replace) {
        if (::renameat(s.folderFd, from.constData(), s.folderFd, to.constData()) != 0) {
            throw FileWriteError(QStringLiteral("cannot store"), target, errno);
        }
    } else if (::renameat2(s.folderFd, from.constData(), s.folderFd, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            throw FileWriteError(QStringLiteral("cannot store"), target, errno);
        }
        // The file system cannot refuse to replace (FAT over FUSE, for one): claim the name exclusively first,
        // then move the complete file over our own claim.
        const int claim
            = ::openat(s.folderFd, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (claim < 0) {
            if (errno == EEXIST) {
                return false;
            }
            throw FileWriteError(QStringLiteral("cannot store"), target, errno);
        }
        ::close(claim);
        if (::renameat(s.folderFd, from.constData(), s.folderFd, to.constData()) != 0) {
            const int error = errno;
            ::unlinkat(s.folderFd, to.constData(), 0);
            throw FileWriteError(QStringLiteral("cannot store"), target, error);
        }
    }
    TemporaryRegistry::instance().forget(s.registeredPath);
    s.done = true;
    s.committedPath = target;
    return true;
}

void OutputFile::discard()
{
    if (!m_state || m_state->done) {
        return;
    }
    m_state->close();
    ::unlinkat(m_state->folderFd, encoded(m_state->temporaryName).constData(), 0);
    TemporaryRegistry::instance().forget(m_state->registeredPath);
    m_state->done = true;
}

QString OutputFile::temporaryPath() const
{
    return m_state->temporary();
}

QString OutputFile::committedPath() const
{
    return m_state->committedPath;
}

// --- OutputFolder ---------------------------------------------------------------------------------------------------

OutputFolder::OutputFolder(const QString& path)
    : m_path(path)
{
    while (m_path.size() > 1 && m_path.endsWith(QLatin1Char('/'))) {
        m_path.chop(1);
    }
    m_fd = ::open(encoded(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        throw FileWriteError(QStringLiteral("cannot open the folder"), m_path, errno);
    }
    removeStaleTemporaries();
}

OutputFolder::~OutputFolder()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// One call for the whole file system the folder lies on: the data of every file, their names and the folder itself.
// A write-back error of any file since the folder was opened is reported here.
void OutputFolder::sync()
{
    if (::syncfs(m_fd) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        throw FileWriteError(QStringLiteral("cannot write"), m_path, errno);
    }
}

QString OutputFolder::filePath(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

std::unique_ptr<OutputFile> OutputFolder::createFile()
{
    auto state = std::make_unique<OutputFile::State>();
    state->folderPath = m_path;
    state->deferDurability = m_deferDurability;
    state->folderFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (state->folderFd < 0) {
        throw FileWriteError(QStringLiteral("cannot create a file in"), m_path, errno);
    }
    const QString prefix = QStringLiteral(".quorvel-%1-").arg(::getpid());
    for (int attempt = 0;; ++attempt) {
        state->temporaryName = prefix + randomTag() + QStringLiteral(".part");
        state->registeredPath = encoded(state->temporary()).toStdString();
        // Registered before it exists, so that no interruption can leave it behind unnoticed.
        TemporaryRegistry::instance().add(state->registeredPath);
        state->fd = ::openat(m_fd, encoded(state->temporaryName).constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (state->fd >= 0) {
            break;
        }
        const int error = errno;
        TemporaryRegistry::instance().forget(state->registeredPath);
        if (error != EEXIST || attempt >= MaxNameAttempts) {
            throw FileWriteError(QStringLiteral("cannot create a file in"), m_path, error);
        }
    }
    // The lock tells a later run that the file is still being written (where the file system keeps locks).
    ::flock(state->fd, LOCK_EX | LOCK_NB);
    state->device = std::make_unique<CheckedDevice>(state->fd);
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(state)));
}

bool OutputFolder::writeFile(const QString& name, const QByteArray& bytes, CommitMode mode)
{
    const auto file = createFile();
    file->write(bytes);
    return file->commit(name, mode);
}

bool OutputFolder::exists(const QString& name) const
{
    struct stat info
    {
    };
    return ::fstatat(m_fd, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

QString OutputFolder::freeName(const QString& name) const
{
    if (!exists(name)) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int counter = 1;; ++counter) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(counter).arg(suffix);
        if (!exists(candidate)) {
            return candidate;
        }
    }
}

bool OutputFolder::remove(const QString& name)
{
    return ::unlinkat(m_fd, encoded(name).constData(), 0) == 0;
}

int OutputFolder::removeStaleTemporaries()
{
    const int listFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (listFd < 0) {
        return 0;
    }
    DIR* listing = ::fdopendir(listFd);
    if (!listing) {
        ::close(listFd);
        return 0;
    }
    ::rewinddir(listing);
    QStringList stale;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        const auto match = temporaryOrJournalPattern().match(name);
        if (match.hasMatch() && processIsGone(match.captured(1).toLongLong())) {
            stale.append(name);
        }
    }
    ::closedir(listing);
    int removed = 0;
    for (const QString& name : std::as_const(stale)) {
        const QByteArray bytes = encoded(name);
        // A file someone still holds locked is in use after all (a process of another machine on a shared drive).
        const int fd = ::openat(m_fd, bytes.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            if (inUse) {
                continue;
            }
        }
        if (::unlinkat(m_fd, bytes.constData(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

// --- Free functions -------------------------------------------------------------------------------------------------

void makeFolders(const QString& path, FolderAccess access)
{
    const mode_t mode = access == FolderAccess::OwnerOnly ? 0700 : 0777;
    const QByteArray bytes = encoded(path);
    struct stat info
    {
    };
    if (::stat(bytes.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            throw FileWriteError(QStringLiteral("cannot create the folder"), path, ENOTDIR);
        }
        return;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        makeFolders(path.left(slash), access);
    }
    if (::mkdir(bytes.constData(), mode) != 0 && errno != EEXIST) {
        throw FileWriteError(QStringLiteral("cannot create the folder"), path, errno);
    }
}

void copyFileContents(const QString& from, const QString& to)
{
    const int source = ::open(encoded(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        throw FileWriteError(QStringLiteral("cannot read"), from, errno);
    }
    const int target = ::open(encoded(to).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0) {
        const int error = errno;
        ::close(source);
        throw FileWriteError(QStringLiteral("cannot write"), to, error);
    }
    try {
        copyContent(source, from, target, to);
    } catch (...) {
        ::close(source);
        ::close(target);
        throw;
    }
    ::close(source);
    int failure = 0;
    if (::fdatasync(target) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        failure = errno;
    }
    if (::close(target) != 0 && failure == 0 && errno != EINTR) {
        failure = errno;
    }
    if (failure != 0) {
        throw FileWriteError(QStringLiteral("cannot write"), to, failure);
    }
}

void removeOwnTemporaries()
{
    TemporaryRegistry::instance().removeAll();
}

bool isTemporaryName(const QString& name)
{
    return temporaryPattern().match(name).hasMatch();
}

bool isTemporaryOrJournalName(const QString& name)
{
    return temporaryOrJournalPattern().match(name).hasMatch();
}

} // namespace quorvel::platform
