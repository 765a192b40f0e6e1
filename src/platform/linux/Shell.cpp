#include "Shell.h"
#include "FileUtils.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace quorvel::platform {

namespace {

const QString FileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString FileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString FileManagerInterface = QStringLiteral("org.freedesktop.FileManager1");
// A file manager started on demand by the bus may take a while to answer; the GUI does not wait for it.
constexpr int FileManagerTimeoutMs = 25000;

std::optional<QDBusConnection>& busOverride()
{
    static std::optional<QDBusConnection> bus;
    return bus;
}

UrlOpener& urlOpener()
{
    static UrlOpener opener;
    return opener;
}

QDBusConnection fileManagerBus()
{
    return busOverride() ? *busOverride() : QDBusConnection::sessionBus();
}

bool openUrl(const QUrl& url)
{
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}

QString absoluteItem(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QUrl containingFolder(const QString& item)
{
    return QUrl::fromLocalFile(QFileInfo(item).absolutePath());
}

// Asks the file manager to run `method` on the item without waiting for it; `onFailure` runs when it answers with
// an error (none running, none installed). False when there is no bus to ask on.
bool askFileManager(const QString& method, const QString& item, std::function<void()> onFailure)
{
    QDBusConnection bus = fileManagerBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(FileManagerService, FileManagerPath, FileManagerInterface, method);
    call << QStringList {QString::fromUtf8(QUrl::fromLocalFile(item).toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, FileManagerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [onFailure = std::move(onFailure)](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             onFailure();
                         finished->deleteLater();
                     });
    return true;
}

// A web or mail address, or a file given by its path. Addresses of other schemes give an invalid URL: they could
// start any program registered for them.
QUrl shellTarget(const QString& pathOrAddress)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const auto match = scheme.match(pathOrAddress);
    if (!match.hasMatch() || QFileInfo::exists(pathOrAddress))
        return QUrl::fromLocalFile(absoluteItem(pathOrAddress));
    static const QStringList allowed {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                      QStringLiteral("file")};
    if (!allowed.contains(match.captured(1).toLower()))
        return {};
    return QUrl(pathOrAddress);
}

} // namespace

namespace xdg {

void setFileManagerBus(std::optional<QDBusConnection> bus)
{
    busOverride() = std::move(bus);
}

} // namespace xdg

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

bool showInExplorer(const QString& path, const NothingOpened& nothingOpened)
{
    if (path.isEmpty())
        return false;
    const QString item = absoluteItem(path);
    const QUrl folder = containingFolder(item);
    const auto openFolder = [folder, nothingOpened] {
        if (openUrl(folder))
            return true;
        if (nothingOpened)
            nothingOpened();
        return false;
    };
    if (askFileManager(QStringLiteral("ShowItems"), item, openFolder))
        return true;
    return openFolder();
}

bool openWithShell(const QString& pathOrAddress, const NothingOpened& nothingOpened)
{
    if (pathOrAddress.isEmpty())
        return false;
    const QUrl target = shellTarget(pathOrAddress);
    if (target.isValid() && openUrl(target))
        return true;
    if (nothingOpened)
        nothingOpened();
    return false;
}

void showFileProperties(const QString& path, const NothingOpened& nothingOpened)
{
    if (path.isEmpty())
        return;
    const QString item = absoluteItem(path);
    const auto showItem = [item, nothingOpened] { showInExplorer(item, nothingOpened); };
    if (!askFileManager(QStringLiteral("ShowItemProperties"), item, showItem))
        showItem();
}

} // namespace quorvel::platform
