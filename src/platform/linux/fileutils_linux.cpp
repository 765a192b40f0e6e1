/*
 * Sets file times and registers file types machine-wide on Linux, using xdg::Registration on a
 * data folder that can be changed at run time. Registration writes the MIME type, then the
 * handler's desktop entry, then the default-application line. It stops at the first step that
 * fails and rebuilds the databases only when all three succeed. Unregistration first checks that
 * the extension's default handler is one of the program's own desktop entries, and deletes nothing
 * when it is not.
 */
#include "fileutils.h"

#include "xdgregistration.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace quorvel::platform {

namespace {

const QString DefaultMachineRoot = QStringLiteral("/usr/local/share");

// Function-local static: it stays empty until SetMachineRegistrationRoot assigns it, and an empty
// value stands for DefaultMachineRoot.
QString& machineRoot()
{
    static QString root;
    return root;
}

timespec toTimespec(const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    timespec spec {};
    spec.tv_sec = static_cast<time_t>(ms / 1000);
    // The milliseconds split into whole seconds and a nanosecond remainder, e.g. 1500 ms gives
    // tv_sec 1 and tv_nsec 500000000.
    spec.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    return spec;
}

xdg::Registration machineRegistration()
{
    return xdg::Registration::forMachine(MachineRegistrationRoot());
}

} // namespace

// The unnamed second parameter is accepted and ignored; with flags 0, utimensat follows a symbolic
// link and sets the times of its target, and any failure becomes a FileTimesError.
void SetFileTimes(const QString& path, const QDateTime&, const QDateTime& accessed, const QDateTime& modified)
{
    // Linux keeps a birth time but offers no call to set it.
    const timespec times[2] = {toTimespec(accessed), toTimespec(modified)};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
        throw FileTimesError("Cannot set the file times of " + path.toStdString());
    }
}

void SetFileTimes(const QString& path, const QDateTime& when)
{
    SetFileTimes(path, when, when, when);
}

void SetMachineRegistrationRoot(const QString& root)
{
    machineRoot() = root;
}

QString MachineRegistrationRoot()
{
    // Whether the override was never set or was reset to an empty string, the default folder is
    // used.
    return machineRoot().isEmpty() ? DefaultMachineRoot : machineRoot();
}

bool RegisterMachineFileType(const QString& extension, const QString& progId, const QString& description, int iconIndex,
                             const QString& argumentText, const QString& programPath)
{
    const auto dotted = xdg::normalizedExtension(extension);
    // An extension that cannot be normalized or an empty ProgID returns false before any file is
    // touched.
    if (!dotted || progId.isEmpty())
        return false;
    auto machine = machineRegistration();
    const QString mimeType = xdg::mimeTypeForExtension(*dotted);
    const QString desktopId = xdg::desktopIdForProgId(progId);
    // Without administrator rights the first write fails and nothing is left behind.
    if (!machine.writeFileType(*dotted, xdg::typeDescription(*dotted, description), iconIndex, true))
        return false;
    if (!machine.writeHandler(desktopId, description, QString(), xdg::iconNameForExtension(*dotted),
                              xdg::execLine(programPath, argumentText), mimeType))
        return false;
    if (!machine.setDefaultHandler(mimeType, desktopId))
        return false;
    machine.refreshDatabases();
    return true;
}

bool UnregisterMachineFileType(const QString& extension)
{
    const auto dotted = xdg::normalizedExtension(extension);
    if (!dotted)
        return false;
    auto machine = machineRegistration();
    if (!machine.hasFileType(*dotted))
        return false;
    // The handler the extension names; one that is not ours is never deleted.
    const auto handler = machine.defaultHandler(xdg::mimeTypeForExtension(*dotted));
    // Removal goes ahead only when a default handler is recorded, its id is the program's own and
    // its desktop entry still exists.
    if (!handler || !xdg::isOwnDesktopId(*handler) || !machine.hasHandler(*handler))
        return false;
    if (!machine.removeFileType(*dotted))
        return false;
    // By now the file type is already gone, so the result reports only the handler's removal; the
    // databases are rebuilt either way.
    const bool removed = machine.removeHandler(*handler);
    machine.refreshDatabases();
    return removed;
}

} // namespace quorvel::platform
