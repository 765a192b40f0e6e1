// One running window per profile: a later start hands its files over, another profile runs beside it, and a
// socket or lock left by an ended process does not stop the next start.
#include "SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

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

} // namespace
