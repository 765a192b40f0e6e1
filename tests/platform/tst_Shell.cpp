/*
 * Tests the Linux shell helpers that open files and addresses and show items in a file manager.
 * The default-application opener is replaced by a recorder, and the file manager bus is either a
 * never-connected connection or a private dbus-daemon. On the private bus a fake FileManager1
 * object records calls. Each fixture installs its opener and bus in SetUp and removes them in
 * TearDown, PrivateBusTest on top of ShellTest. Bus calls and their fallbacks arrive
 * asynchronously, so those tests wait for them.
 */
#include "FileUtils.h"
#include "linux/Shell.h"

#include "PlatformTestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

namespace platform = quorvel::platform;
using quorvel::test::waitUntil;

// Records what would have been opened with the default application.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file and folder exist before any call, so paths resolve to real items.
        ASSERT_TRUE(quorvel::test::writeFile(m_file, "x"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // The recorder reads m_openerSucceeds at call time, so a test can change the answer after
        // SetUp.
        platform::setUrlOpener([this](const QUrl& url) {
            m_opened << url;
            return m_openerSucceeds;
        });
        // No session bus, as on a build machine: a connection name that was never connected.
        platform::xdg::setFileManagerBus(QDBusConnection(QStringLiteral("quorvel-test-no-bus")));
    }

    void TearDown() override
    {
        // The recorder captures this, so it must not outlive the fixture.
        platform::setUrlOpener({});
        platform::xdg::setFileManagerBus(std::nullopt);
    }

    QTemporaryDir m_dir;
    QString m_folder = m_dir.filePath(QStringLiteral("Decrypted/peer"));
    // The space in the name must come out percent-encoded in the URI checked below.
    QString m_file = m_dir.filePath(QStringLiteral("message file.txt"));
    QList<QUrl> m_opened;
    bool m_openerSucceeds = true;
};

TEST_F(ShellTest, ShowInExplorerWithoutFileManagerOpensTheContainingFolder)
{
    EXPECT_TRUE(platform::showInExplorer(m_file));
    EXPECT_TRUE(platform::showInExplorer(m_folder));
    EXPECT_TRUE(platform::showInExplorer(m_folder + '/'));
    // Each item's parent folder is opened: the file gives m_dir, the folder gives Decrypted. A
    // trailing slash yields the same parent as without it.
    EXPECT_EQ(m_opened,
              (QList<QUrl> {QUrl::fromLocalFile(m_dir.path()), QUrl::fromLocalFile(m_dir.filePath("Decrypted")),
                            QUrl::fromLocalFile(m_dir.filePath("Decrypted"))}));
}

TEST_F(ShellTest, ShowInExplorerFailsOnlyWhenNothingCouldBeAsked)
{
    m_openerSucceeds = false;
    // A refused opener and an empty path both report failure.
    EXPECT_FALSE(platform::showInExplorer(m_file));
    EXPECT_FALSE(platform::showInExplorer(QString()));
}

TEST_F(ShellTest, OpenWithShellHandsFilesAndAddressesToTheDefaultApplication)
{
    struct Case
    {
        QString input;
        QUrl expected; // empty: nothing is opened
    };
    // Files and http, https and mailto addresses are passed on. Other schemes and empty input open
    // nothing.
    const Case cases[] = {
        {m_file, QUrl::fromLocalFile(m_file)},
        {QStringLiteral("https://example.org/quorvel/quorvelupdates.php?AppId=1&AppVer=2.3&lng=english"),
         QUrl(QStringLiteral("https://example.org/quorvel/quorvelupdates.php?AppId=1&AppVer=2.3&lng=english"))},
        {QStringLiteral("http://example.org"), QUrl(QStringLiteral("http://example.org"))},
        {QStringLiteral("mailto:info@example.org"), QUrl(QStringLiteral("mailto:info@example.org"))},
        {QStringLiteral("smb://server/share"), QUrl()},
        {QStringLiteral("javascript:alert(1)"), QUrl()},
        {QString(), QUrl()},
    };
    for (const Case& c : cases) {
        m_opened.clear();
        platform::openWithShell(c.input);
        // An empty URL stands for no call at all.
        const QList<QUrl> expected = c.expected.isEmpty() ? QList<QUrl> {} : QList<QUrl> {c.expected};
        EXPECT_EQ(m_opened, expected) << c.input.toStdString();
    }
}

TEST_F(ShellTest, OpenWithShellTakesARelativePathAsAFile)
{
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    platform::openWithShell(QStringLiteral("message file.txt"));
    // The current folder is restored before checking. The relative name must have become the
    // absolute file URL.
    QDir::setCurrent(current);
    EXPECT_EQ(m_opened, QList<QUrl> {QUrl::fromLocalFile(m_file)});
}

TEST_F(ShellTest, ShowFilePropertiesWithoutFileManagerShowsTheItemInItsFolder)
{
    platform::showFileProperties(m_file);
    EXPECT_EQ(m_opened, QList<QUrl> {QUrl::fromLocalFile(m_dir.path())});
}

// A file manager on a private bus that answers and records every call.
class FakeFileManager : public QDBusVirtualObject
{
public:
    // The called method name, the first argument as a list of URIs, and the second as a startup
    // id.
    struct Call
    {
        QString member;
        QStringList uris;
        QString startupId;
    };

    // Records the call and sends an empty reply so the caller's call completes. Returning true
    // marks the message as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QVariantList arguments = message.arguments();
        calls.push_back({message.member(), arguments.value(0).toStringList(), arguments.value(1).toString()});
        connection.send(message.createReply());
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    QList<Call> calls;
};

class PrivateBusTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // GTEST_SKIP in SetUp skips the test body; TearDown still runs.
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // A bus of our own without service directories: nothing installed on the machine can be started on it.
        const QString config = m_busDir.filePath(QStringLiteral("bus.conf"));
        ASSERT_TRUE(quorvel::test::writeFile(config,
                                             QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                                                 .arg(m_busDir.filePath(QStringLiteral("bus")))
                                                 .toUtf8()));
        // --nofork keeps the daemon a child that QProcess can terminate. --print-address writes
        // the bus address as the first output line, read below.
        m_daemon.start(
            daemon,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(waitUntil([this] { return m_daemon.canReadLine(); }));
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Two named connections: the code under test calls through client, while service owns the
        // file manager name and answers.
        m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "client"));
        m_service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "service"));
        ASSERT_TRUE(m_client->isConnected());
        ASSERT_TRUE(m_service->isConnected());
        platform::xdg::setFileManagerBus(*m_client);
    }

    void TearDown() override
    {
        // The platform releases the client connection first. Then the objects, the named
        // connections and the daemon go, and the base fixture is torn down last.
        platform::xdg::setFileManagerBus(std::nullopt);
        m_client.reset();
        m_service.reset();
        QDBusConnection::disconnectFromBus("client");
        QDBusConnection::disconnectFromBus("service");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
        ShellTest::TearDown();
    }

    void startFileManager()
    {
        // The object is registered before the name is claimed. Tests that skip this call have a
        // bus with no file manager on it.
        ASSERT_TRUE(m_service->registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &m_fileManager));
        ASSERT_TRUE(m_service->registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }

    QTemporaryDir m_busDir;
    QProcess m_daemon;
    std::unique_ptr<QDBusConnection> m_client;
    std::unique_ptr<QDBusConnection> m_service;
    FakeFileManager m_fileManager;
};

TEST_F(PrivateBusTest, FileManagerShowsTheItemAndItsProperties)
{
    startFileManager();
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(m_file).toEncoded());

    EXPECT_TRUE(platform::showInExplorer(m_file));
    platform::showFileProperties(m_file);

    // Both calls must arrive, in order, with the encoded file URI.
    ASSERT_TRUE(waitUntil([this] { return m_fileManager.calls.size() == 2; }));
    EXPECT_EQ(m_fileManager.calls[0].member, QStringLiteral("ShowItems"));
    EXPECT_EQ(m_fileManager.calls[0].uris, QStringList {uri});
    EXPECT_EQ(m_fileManager.calls[1].member, QStringLiteral("ShowItemProperties"));
    EXPECT_EQ(m_fileManager.calls[1].uris, QStringList {uri});
    // The condition never holds, so this only waits 100 ms.
    waitUntil([] { return false; }, 100); // a late fallback would show up here
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(PrivateBusTest, BusWithoutFileManagerFallsBackToTheFolder)
{
    // No one owns the name, so the call fails. The folder is then opened asynchronously, hence the
    // wait.
    EXPECT_TRUE(platform::showInExplorer(m_file));
    ASSERT_TRUE(waitUntil([this] { return !m_opened.isEmpty(); }));
    EXPECT_EQ(m_opened, QList<QUrl> {QUrl::fromLocalFile(m_dir.path())});

    m_opened.clear();
    platform::showFileProperties(m_file);
    ASSERT_TRUE(waitUntil([this] { return !m_opened.isEmpty(); }));
    EXPECT_EQ(m_opened, QList<QUrl> {QUrl::fromLocalFile(m_dir.path())});
}

} // namespace
