#include "DesktopColourScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QScopeGuard>
#include <QVariant>

namespace quorvel::platform {
namespace {

// The desktop portal's settings service: every current Linux desktop (GNOME, KDE, Xfce with the portal) answers here.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

} // namespace

ColourScheme colourSchemeFromDesktopValue(const QVariant& value)
{
    QVariant inner = value;
    // read() wraps the value in one variant more than the signal does; unwrap as many as there are.
    for (int depth = 0; depth < 4 && inner.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    bool isNumber = false;
    const uint number = inner.toUInt(&isNumber);
    if (!isNumber || inner.userType() == QMetaType::QString)
        return ColourScheme::NoPreference;
    switch (number) {
    case 1:
        return ColourScheme::Dark;
    case 2:
        return ColourScheme::Light;
    default:
        return ColourScheme::NoPreference;
    }
}

ColourScheme DesktopColourScheme::read(int timeoutMs, const QString& busAddress)
{
    const QString connectionName = QStringLiteral("quorvel-colour-scheme");
    QDBusConnection bus = busAddress.isEmpty() ? QDBusConnection::sessionBus()
                                               : QDBusConnection::connectToBus(busAddress, connectionName);
    const auto closeOwnConnection = qScopeGuard([&] {
        if (!busAddress.isEmpty())
            QDBusConnection::disconnectFromBus(connectionName);
    });
    if (!bus.isConnected())
        return ColourScheme::NoPreference;
    QDBusMessage request = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    request << kNamespace << kKey;
    // A portal that is not running is not started for this: its start would outlast the wait, and a session
    // without one (a test's private bus, a bare window manager) gets no stray service.
    request.setAutoStartService(false);
    const QDBusMessage reply = bus.call(request, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return ColourScheme::NoPreference;
    return colourSchemeFromDesktopValue(reply.arguments().constFirst());
}

// Receives the portal's change signal; the bus delivers it to a slot by name.
class DesktopColourScheme::Listener : public QObject
{
    Q_OBJECT

public:
    explicit Listener(DesktopColourScheme& owner)
        : m_owner(owner)
    {
    }

public slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
    {
        if (group == kNamespace && key == kKey)
            emit m_owner.changed(colourSchemeFromDesktopValue(QVariant::fromValue(value)));
    }

private:
    DesktopColourScheme& m_owner;
};

DesktopColourScheme::DesktopColourScheme(QObject* parent)
    : QObject(parent)
{
}

DesktopColourScheme::~DesktopColourScheme() = default;

bool DesktopColourScheme::watch()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!m_listener)
        m_listener = std::make_unique<Listener>(*this);
    return bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), m_listener.get(),
                       SLOT(settingChanged(QString, QString, QDBusVariant)));
}

} // namespace quorvel::platform

#include "DesktopColourScheme.moc"
