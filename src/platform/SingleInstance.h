#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quorvel::platform {

// One running window per user profile. The first start of a profile holds a lock and listens on a local socket
// in a folder only the user can enter; a later start of the same profile hands its files to it and ends. A profile
// is named by its settings folder, so a portable copy on a stick is a profile of its own.
//
// The folder must be the user's own with no rights for anyone else: in a folder others can write to, another user
// could listen first and receive the file list. Where no such folder exists the window runs without hand-over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // A later start hands over at most this many files; a list beyond it is refused as a whole.
    static constexpr int kMaxHandedFiles = 1000;

    // runtimeFolder: where the lock and the socket live; empty takes the user's runtime folder, or a private
    // folder in the user's cache where the runtime folder is missing or not private.
    explicit SingleInstance(const QString& profileFolder, const QString& runtimeFolder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        Primary, // this process runs the window of the profile
        HandedOver, // a running window took the files; this process ends
        Unreachable, // another process holds the profile but did not answer
        Alone, // no private folder for the lock and the socket: this process runs without hand-over
        TooManyFiles, // more than kMaxHandedFiles files for the running window; nothing was handed over
    };

    // Becomes the profile's running window, or hands the files (absolute paths) to the one that is.
    Role claim(const QStringList& files, int answerTimeoutMs = 5000);

    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_socketPath + QStringLiteral(".lock"); }
    // Why the process runs alone (Role::Alone), or what stood in the way when the profile was Unreachable:
    // names the socket when something listens there, else the lock.
    QString problem() const { return m_problem; }

    // The folder for the lock and the socket when it is a directory of the current user that nobody else may
    // enter, read or write (created so when missing); empty with the reason in why otherwise.
    static QString checkedPrivateFolder(const QString& folder, QString* why);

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
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock; // none where no private folder was found
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace quorvel::platform
