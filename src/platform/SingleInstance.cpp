#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel::platform {
namespace {

const QByteArray kGreeting = QByteArrayLiteral("quorvel-open 1\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// More than any real list of file names; a peer that sends more is not one of ours.
constexpr qint64 kMaxRequestBytes = 1 << 20;

QString profileTag(const QString& profileFolder)
{
    const QString canonical = QFileInfo(profileFolder).absoluteFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(canonical).toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

QString permissionText(mode_t mode)
{
    return QStringLiteral("0%1").arg(mode & 07777, 3, 8, QLatin1Char('0'));
}

// The user's runtime folder when it is private, else a private folder in the user's cache. Never a shared
// temporary folder: whoever creates a name there first would receive the file list.
QString defaultPrivateFolder(QString* why)
{
    QString runtimeProblem;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString checked = SingleInstance::checkedPrivateFolder(runtime, &runtimeProblem);
        if (!checked.isEmpty())
            return checked;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QString cacheProblem = QStringLiteral("no cache folder is known");
    if (!cache.isEmpty()) {
        const QString folder = QDir(cache).filePath(QStringLiteral("quorvel/run"));
        QDir().mkpath(QFileInfo(folder).absolutePath());
        const QString checked = SingleInstance::checkedPrivateFolder(folder, &cacheProblem);
        if (!checked.isEmpty())
            return checked;
    }
    *why = runtimeProblem.isEmpty() ? cacheProblem : runtimeProblem + QStringLiteral("; ") + cacheProblem;
    return {};
}

// A request is a greeting, one absolute path a line, and an empty line.
bool parseRequest(const QByteArray& request, QStringList* files)
{
    const QList<QByteArray> lines = request.mid(kGreeting.size()).split('\n');
    for (const QByteArray& line : lines) {
        const QString path = QString::fromUtf8(line);
        if (!path.isEmpty() && QDir::isAbsolutePath(path))
            *files << path;
        if (files->size() > SingleInstance::kMaxHandedFiles)
            return false;
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& profileFolder, const QString& runtimeFolder, QObject* parent)
    : QObject(parent)
{
    const QString folder
        = runtimeFolder.isEmpty() ? defaultPrivateFolder(&m_problem) : checkedPrivateFolder(runtimeFolder, &m_problem);
    if (folder.isEmpty())
        return;
    m_socketPath = QDir(folder).filePath(QStringLiteral("quorvel-") + profileTag(profileFolder));
    if (m_socketPath.toLocal8Bit().size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        m_problem = QStringLiteral("the socket path %1 is longer than the system allows").arg(m_socketPath);
        m_socketPath.clear();
        return;
    }
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process has ended is stale: a window that runs for days keeps its lock.
    m_lock->setStaleLockTime(0);
}

QString SingleInstance::checkedPrivateFolder(const QString& folder, QString* why)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    struct stat info
    {
    };
    // lstat: a symbolic link could lead into a folder someone else controls.
    if (::lstat(path.constData(), &info) != 0) {
        *why = QStringLiteral("cannot read %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("%1 is not a folder").arg(folder);
        return {};
    }
    if (info.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1 belongs to another user (uid %2)").arg(folder).arg(info.st_uid);
        return {};
    }
    if ((info.st_mode & 077) != 0) {
        *why = QStringLiteral("%1 is open to other users (mode %2, must be 0700)")
                   .arg(folder, permissionText(info.st_mode));
        return {};
    }
    return QFile::decodeName(path);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Role SingleInstance::claim(const QStringList& files, int answerTimeoutMs)
{
    if (!m_lock)
        return Role::Alone;
    if (takeLock())
        return Role::Primary;
    if (files.size() > kMaxHandedFiles) {
        m_problem = QStringLiteral("%1 files are more than the %2 a start can hand to the running window")
                        .arg(files.size())
                        .arg(kMaxHandedFiles);
        return Role::TooManyFiles;
    }
    // The holder may still be starting: it listens only a moment after taking the lock.
    const QDeadlineTimer deadline(answerTimeoutMs);
    do {
        if (handOver(files, answerTimeoutMs))
            return Role::HandedOver;
        if (takeLock()) // the holder ended meanwhile
            return Role::Primary;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    // Without a socket nothing listens: what holds the profile is the lock (held, or unreadable).
    m_problem = QFileInfo::exists(m_socketPath)
        ? QStringLiteral("nothing answers on %1").arg(m_socketPath)
        : QStringLiteral("the lock %1 is held by another process or cannot be read").arg(lockPath());
    return Role::Unreachable;
}

bool SingleInstance::takeLock()
{
    if (!m_lock->tryLock(0)) {
        // Where no lock can be made at all, no other start can be found either: run alone.
        return m_lock->error() != QLockFile::LockFailedError;
    }
    // Without a socket later starts cannot reach this window, but the profile is still held against them.
    if (!listen())
        qWarning("quorvel: cannot listen on %s: later starts will not reach this window", qPrintable(m_socketPath));
    return true;
}

bool SingleInstance::listen()
{
    // The lock is ours, so a socket file left there is from a process that ended without removing it.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
    return true;
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (request.size() > kMaxRequestBytes || (request.size() >= kGreeting.size() && !request.startsWith(kGreeting))) {
        socket->abort();
        return;
    }
    socket->setProperty("request", request);
    // The list ends with an empty line.
    if (!request.endsWith("\n\n"))
        return;
    QStringList files;
    if (!parseRequest(request, &files)) {
        socket->abort();
        return;
    }
    socket->write(kAnswer);
    socket->flush();
    emit filesReceived(files);
}

bool SingleInstance::handOver(const QStringList& files, int answerTimeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    QByteArray request = kGreeting;
    for (const QString& file : files)
        request += file.toUtf8() + '\n';
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    QByteArray answer;
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    return answer.startsWith(kAnswer);
}

} // namespace quorvel::platform
