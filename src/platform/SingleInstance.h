#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quorvel::platform {

// One running window per user profile. The first start of a profile holds a lock and listens on a local socket
// in the user's own runtime folder; a later start of the same profile hands its files to it and ends. A profile
// is named by its settings folder, so a portable copy on a stick is a profile of its own.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // runtimeFolder: where the lock and the socket live; empty takes the user's runtime folder.
    explicit SingleInstance(const QString& profileFolder, const QString& runtimeFolder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        Primary, // this process runs the window of the profile
        HandedOver, // a running window took the files; this process ends
        Unreachable, // another process holds the profile but did not answer
    };

    // Becomes the profile's running window, or hands the files (absolute paths) to the one that is.
    Role claim(const QStringList& files, int answerTimeoutMs = 5000);

    QString socketPath() const { return m_socketPath; }

signals:
    // A later start handed over these files (possibly none: it only asks to be raised).
    void filesReceived(const QStringList& files);

private:
    // True when this process holds the profile now.
    bool takeLock();
    bool listen();
    bool handOver(const QStringList& files, int answerTimeoutMs) const;
    void readRequest(QLocalSocket* socket);

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace quorvel::platform
