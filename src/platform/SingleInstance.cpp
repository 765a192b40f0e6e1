#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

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

QString defaultRuntimeFolder()
{
    // The runtime folder belongs to the user alone; the temporary folder only where a desktop provides none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QStringList parseRequest(const QByteArray& request)
{
    QStringList files;
    const QList<QByteArray> lines = request.mid(kGreeting.size()).split('\n');
    for (const QByteArray& line : lines) {
        const QString path = QString::fromUtf8(line);
        if (!path.isEmpty() && QDir::isAbsolutePath(path))
            files << path;
    }
    return files;
}

} // namespace

SingleInstance::SingleInstance(const QString& profileFolder, const QString& runtimeFolder, QObject* parent)
    : QObject(parent)
    , m_socketPath(QDir(runtimeFolder.isEmpty() ? defaultRuntimeFolder() : runtimeFolder)
                       .filePath(QStringLiteral("quorvel-") + profileTag(profileFolder)))
    , m_lock(m_socketPath + QStringLiteral(".lock"))
{
    // Only a lock whose process has ended is stale: a window that runs for days keeps its lock.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Role SingleInstance::claim(const QStringList& files, int answerTimeoutMs)
{
    if (takeLock())
        return Role::Primary;
    // The holder may still be starting: it listens only a moment after taking the lock.
    const QDeadlineTimer deadline(answerTimeoutMs);
    do {
        if (handOver(files, answerTimeoutMs))
            return Role::HandedOver;
        if (takeLock()) // the holder ended meanwhile
            return Role::Primary;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return Role::Unreachable;
}

bool SingleInstance::takeLock()
{
    if (!m_lock.tryLock(0)) {
        // Where no lock can be made at all (no runtime folder), no other start can be found either: run alone.
        return m_lock.error() != QLockFile::LockFailedError;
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
    socket->write(kAnswer);
    socket->flush();
    emit filesReceived(parseRequest(request));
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
