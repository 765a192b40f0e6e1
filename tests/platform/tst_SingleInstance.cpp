// One running window per profile: a later start hands its files over, another profile runs beside it, and a
// socket or lock left by an ended process does not stop the next start.
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using quorvel::platform::SingleInstance;
using Role = SingleInstance::Role;

class SingleInstanceTest : public ::testing::Test
{
protected:
    // A later start runs on its own thread, as it would in its own process, while this one answers.
    Role claimFromLaterStart(const QString& profile, const QStringList& files, int timeoutMs = 5000)
    {
        std::future<Role> later = std::async(std::launch::async, [&] {
            SingleInstance instance(profile, m_runtime.path());
            return instance.claim(files, timeoutMs);
        });
        while (later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return later.get();
    }

    QTemporaryDir m_runtime;
    const QString m_profile = QStringLiteral("/home/ada/.local/share/Quorvel/Settings");
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesToTheRunningWindowAndEnds)
{
    SingleInstance running(m_profile, m_runtime.path());
    ASSERT_EQ(running.claim({}), Role::Primary);
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    const QStringList files = {QStringLiteral("/media/stick/letter ü.aes"), QStringLiteral("/tmp/b\tc.pwl")};
    EXPECT_EQ(claimFromLaterStart(m_profile, files), Role::HandedOver);
    if (received.isEmpty())
        ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.first().first().toStringList(), files);

    // A start without files only asks for the window.
    EXPECT_EQ(claimFromLaterStart(m_profile, {}), Role::HandedOver);
    if (received.size() < 2)
        ASSERT_TRUE(received.wait(5000));
    EXPECT_TRUE(received.last().first().toStringList().isEmpty());
}

TEST_F(SingleInstanceTest, EachProfileRunsItsOwnWindow)
{
    SingleInstance installed(m_profile, m_runtime.path());
    ASSERT_EQ(installed.claim({}), Role::Primary);
    SingleInstance portable(QStringLiteral("/media/stick/quorvel/Settings"), m_runtime.path());
    EXPECT_EQ(portable.claim({}), Role::Primary);
    EXPECT_NE(installed.socketPath(), portable.socketPath());
}

TEST_F(SingleInstanceTest, TheProfileIsFreeAgainOnceItsWindowEnded)
{
    QString socketPath;
    {
        SingleInstance first(m_profile, m_runtime.path());
        ASSERT_EQ(first.claim({}), Role::Primary);
        socketPath = first.socketPath();
    }
    // What a process killed at the wrong moment leaves: the socket file without a listener.
    QFile leftover(socketPath);
    if (!leftover.exists()) {
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.close();
    }
    // ... and its lock, naming a process that no longer exists.
    QFile lock(socketPath + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147483600\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance next(m_profile, m_runtime.path());
    EXPECT_EQ(next.claim({}), Role::Primary);
    EXPECT_EQ(claimFromLaterStart(m_profile, {}), Role::HandedOver);
}

TEST_F(SingleInstanceTest, AStrangerOnTheSocketIsCutOffAndOpensNothing)
{
    SingleInstance running(m_profile, m_runtime.path());
    ASSERT_EQ(running.claim({}), Role::Primary);
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    QLocalSocket stranger;
    stranger.connectToServer(running.socketPath());
    ASSERT_TRUE(stranger.waitForConnected(5000));
    stranger.write("GET / HTTP/1.0\n\n");
    stranger.flush();
    QSignalSpy cut(&stranger, &QLocalSocket::disconnected);
    EXPECT_TRUE(cut.wait(5000));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(SingleInstanceTest, ALaterStartWithTooManyFilesHandsNothingOver)
{
    SingleInstance running(m_profile, m_runtime.path());
    ASSERT_EQ(running.claim({}), Role::Primary);
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    QStringList files;
    for (int i = 0; i <= SingleInstance::kMaxHandedFiles; ++i)
        files << QStringLiteral("/tmp/file%1.aes").arg(i);

    SingleInstance later(m_profile, m_runtime.path());
    EXPECT_EQ(later.claim(files), Role::TooManyFiles);
    EXPECT_TRUE(later.problem().contains(QString::number(files.size())));

    // A peer that sends the list anyway is cut off before the window sees any of it.
    QLocalSocket peer;
    peer.connectToServer(running.socketPath());
    ASSERT_TRUE(peer.waitForConnected(5000));
    peer.write("quorvel-open 1\n" + files.join(QLatin1Char('\n')).toUtf8() + "\n\n");
    peer.flush();
    QSignalSpy cut(&peer, &QLocalSocket::disconnected);
    EXPECT_TRUE(cut.wait(5000));
    EXPECT_TRUE(received.isEmpty());
}

// The lock and the socket live only in a folder of this user that nobody else can enter: in a shared folder
// another user could listen first and receive the file list of every later start.
TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsNeverUsed)
{
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    SingleInstance instance(m_profile, shared.path());
    EXPECT_EQ(instance.claim({}), Role::Alone);
    EXPECT_TRUE(instance.problem().contains(QStringLiteral("01777")));
    EXPECT_TRUE(QDir(shared.path()).isEmpty());

    const QString link = m_runtime.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(shared.path(), link));
    QString why;
    EXPECT_TRUE(SingleInstance::checkedPrivateFolder(link, &why).isEmpty());
    EXPECT_TRUE(why.contains(QStringLiteral("not a folder")));
}

TEST_F(SingleInstanceTest, AFolderOfAnotherUserIsNeverUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";
    QTemporaryDir foreign;
    ASSERT_EQ(::chown(QFile::encodeName(foreign.path()).constData(), 4242, 4242), 0);
    QString why;
    EXPECT_TRUE(SingleInstance::checkedPrivateFolder(foreign.path(), &why).isEmpty());
    EXPECT_TRUE(why.contains(QStringLiteral("another user")));
}

TEST_F(SingleInstanceTest, WithoutAPrivateRuntimeFolderAPrivateCacheFolderIsUsed)
{
    QTemporaryDir shared, cache;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    {
        SingleInstance instance(m_profile);
        EXPECT_EQ(instance.claim({}), Role::Primary);
        EXPECT_TRUE(instance.socketPath().startsWith(cache.path() + QStringLiteral("/quorvel/run/")));
        struct stat info
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(cache.filePath(QStringLiteral("quorvel/run"))).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("XDG_CACHE_HOME", savedCache);
}

TEST_F(SingleInstanceTest, AHeldLockWithoutASocketIsNamedAsTheLock)
{
    SingleInstance probe(m_profile, m_runtime.path());
    // A lock naming this very process, which is alive: held, but nothing listens.
    QFile lock(probe.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    const QString self = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    lock.write(QByteArray::number(qint64(::getpid())) + "\n" + self.toUtf8() + "\n"
               + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(probe.claim({}, 200), Role::Unreachable);
    EXPECT_TRUE(probe.problem().contains(probe.lockPath())) << qPrintable(probe.problem());
}

} // namespace
