/*
 * Sets file times and keeps the machine-wide file-type registration below a data root, which
 * defaults to /usr/local/share and can be replaced. changeMachineRegistration is the path every
 * machine change takes. Where this process may write, it edits the root through xdg::Registration
 * directly. Otherwise it copies our own files into a temporary stage and applies the same edit
 * there. It then compares the stage with the root and has a shell script, run as root, remove and
 * install only the files that differ. Root is reached through pkexec unless setElevation installed
 * replacement functions. The public functions check their input before any rights are asked for.
 */
#include "FileUtils.h"

#include "XdgRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

namespace {

const QString DefaultMachineRoot = QStringLiteral("/usr/local/share");

QString& machineRoot()
{
    // Empty means the default root is used.
    static QString root;
    return root;
}

timespec toTimespec(const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    timespec spec {};
    spec.tv_sec = static_cast<time_t>(ms / 1000);
    // For example, 1500 ms gives tv_sec 1 and tv_nsec 500000000.
    spec.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    return spec;
}

} // namespace

// The first time (the creation time) is accepted but not used.
void setFileTimes(const QString& path, const QDateTime&, const QDateTime& accessed, const QDateTime& modified)
{
    // Linux keeps a birth time but offers no call to set it.
    const timespec times[2] = {toTimespec(accessed), toTimespec(modified)};
    // Flags 0 follow a symbolic link, so the times land on the file it points at.
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
        throw FileTimesError("Cannot set the file times of " + path.toStdString());
    }
}

void setFileTimes(const QString& path, const QDateTime& when)
{
    // The same moment serves as access and modification time.
    setFileTimes(path, when, when, when);
}

void setMachineRegistrationRoot(const QString& root)
{
    machineRoot() = root;
}

QString machineRegistrationRoot()
{
    return machineRoot().isEmpty() ? DefaultMachineRoot : machineRoot();
}

namespace {

Elevation& elevationOverride()
{
    // Default-constructed with empty functions, which leaves the real checks and pkexec in use.
    static Elevation elevation;
    return elevation;
}

// The nearest folder that exists on the way to `folder`.
QString existingAncestor(QString folder)
{
    // Climbs parent by parent and stops at the top, where the parent equals the folder. For
    // example, a missing /usr/local/share/mime/packages leads to /usr/local/share/mime, then to
    // /usr/local/share.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

bool rightsNeeded(const QString& root)
{
    // A test's function, when set, decides alone.
    if (elevationOverride().needed)
        return elevationOverride().needed(root);
    if (::geteuid() == 0)
        return false;
    for (const char* relative : {"applications", "mime/packages", "icons/hicolor/scalable/mimetypes"}) {
        const QString folder = existingAncestor(root + '/' + QLatin1String(relative));
        // Write access is checked on the nearest folder that exists, because missing folders would
        // be created there.
        if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
            return true;
    }
    return false;
}

// pkexec answers 126 when the authentication dialog was dismissed and 127 when authorisation was refused or could not
// be obtained (no authentication agent, for one).
ElevatedRun runWithPkexec(const QString& program, const QStringList& arguments)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    // A missing pkexec counts as Refused rather than Failed.
    if (pkexec.isEmpty())
        return {RightsResult::Refused,
                QStringLiteral("pkexec is not installed, so administrator rights cannot be asked for")};
    QProcess process;
    // Merged, so the text returned in the detail also holds pkexec's and the script's error
    // messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(pkexec, QStringList {program} + arguments);
    if (!process.waitForStarted())
        return {RightsResult::Failed, QStringLiteral("cannot start pkexec: ") + process.errorString()};
    // The user may take a while to answer the authentication dialog.
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        return {RightsResult::Failed, QStringLiteral("pkexec ended abnormally")};
    switch (process.exitCode()) {
    case 0:
        return {RightsResult::Done, QString()};
    case 126:
    case 127:
        return {RightsResult::Refused,
                output.isEmpty() ? QStringLiteral("administrator rights were not granted") : output};
    // Any other code is the program's own: the script's 3 or 4 comes back as Failed, with its
    // output.
    default:
        return {RightsResult::Failed, output};
    }
}

ElevatedRun runElevated(const QString& program, const QStringList& arguments)
{
    if (elevationOverride().run)
        return elevationOverride().run(program, arguments);
    return runWithPkexec(program, arguments);
}

// Puts the prepared files in place as root: first removes the files named before "--", then installs those named
// after it, readable by everyone, and refreshes the desktop's databases. The names are our own relative paths.
const QString InstallScript = QStringLiteral(R"(umask 022
stage=$1; root=$2; shift 2
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do rm -f -- "$root/$1" || exit 3; shift; done
[ "$#" -gt 0 ] && shift
for f in "$@"; do
  [ -L "$stage/$f" ] && exit 4
  install -D -m 644 -- "$stage/$f" "$root/$f" || exit 3
done
if [ -d "$root/mime/packages" ] && command -v update-mime-database >/dev/null; then update-mime-database "$root/mime"; fi
if [ -d "$root/applications" ] && command -v update-desktop-database >/dev/null; then update-desktop-database "$root/applications"; fi
exit 0
)");

// Our files in a machine-wide data folder, as paths relative to it.
QStringList ownMachineFiles(const QString& root)
{
    QStringList files;
    const auto add = [&](const QString& folder, const QString& pattern) {
        // QDir::Hidden also lists names starting with a dot.
        for (const QString& name : QDir(root + '/' + folder).entryList({pattern}, QDir::Files | QDir::Hidden))
            files << folder + '/' + name;
    };
    add(QStringLiteral("applications"), QStringLiteral("mimeapps.list"));
    add(QStringLiteral("applications"), QStringLiteral("quorvel*.desktop"));
    add(QStringLiteral("mime/packages"), QStringLiteral("quorvel-*.xml"));
    add(QStringLiteral("icons/hicolor/scalable/mimetypes"), QStringLiteral("application-x-quorvel-*.svg"));
    return files;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // A file that cannot be read compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `edit` on the machine-wide registration: directly where this process may write, else on a private copy of our
// files that is then put in place with administrator rights.
RightsResult changeMachineRegistration(const std::function<bool(xdg::Registration&)>& edit, QString* detail)
{
    const QString root = machineRegistrationRoot();
    const auto fail = [detail](RightsResult result, const QString& why) {
        if (detail)
            *detail = why;
        return result;
    };
    // The direct path refreshes the databases even after a failed edit.
    if (!rightsNeeded(root)) {
        auto machine = xdg::Registration::forMachine(root);
        const bool done = edit(machine);
        machine.refreshDatabases();
        return done ? RightsResult::Done : fail(RightsResult::Failed, QStringLiteral("cannot write below ") + root);
    }

    QTemporaryDir stage;
    if (!stage.isValid())
        return fail(RightsResult::Failed, QStringLiteral("cannot create a temporary folder: ") + stage.errorString());
    // The stage holds only our files, copied into the same relative paths, so the edit sees the
    // registration as it stands now.
    const QStringList before = ownMachineFiles(root);
    for (const QString& relative : before) {
        const QString target = stage.path() + '/' + relative;
        // Creates the subfolders the copy needs inside the stage.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(root + '/' + relative, target))
            return fail(RightsResult::Failed, QStringLiteral("cannot read ") + root + '/' + relative);
    }
    auto staged = xdg::Registration::forMachine(stage.path());
    if (!edit(staged))
        return fail(RightsResult::Failed, QStringLiteral("cannot prepare the registration in ") + stage.path());

    QStringList changed;
    const QStringList after = ownMachineFiles(stage.path());
    for (const QString& relative : after) {
        // A file counts as changed when it is new or when its bytes differ from the root's copy.
        if (!before.contains(relative)
            || fileContent(stage.path() + '/' + relative) != fileContent(root + '/' + relative))
            changed << relative;
    }
    QStringList removed;
    for (const QString& relative : before) {
        if (!after.contains(relative))
            removed << relative;
    }
    // With nothing to install or remove, no administrator rights are asked for.
    if (changed.isEmpty() && removed.isEmpty())
        return RightsResult::Done;
    // The "sh" becomes the script's $0, followed by stage and root, the files to remove, "--",
    // then the files to install. For example, removed [a] and changed [b] give: stage root a -- b.
    const QStringList arguments
        = QStringList {QStringLiteral("-c"), InstallScript, QStringLiteral("sh"), stage.path(), root} + removed
        + QStringList {QStringLiteral("--")} + changed;
    const ElevatedRun run = runElevated(QStringLiteral("/bin/sh"), arguments);
    // Refused from the user is passed on as Refused, so the caller can tell it apart from a
    // failure.
    return run.result == RightsResult::Done ? RightsResult::Done : fail(run.result, run.detail);
}

bool registerMachineType(xdg::Registration& machine, const MachineFileType& type, const QString& argumentText,
                         const QString& programPath)
{
    const auto dotted = xdg::normalizedExtension(type.extension);
    if (!dotted || type.progId.isEmpty())
        return false;
    const QString mimeType = xdg::mimeTypeForExtension(*dotted);
    const QString desktopId = xdg::desktopIdForProgId(type.progId);
    // Short-circuits: when the type cannot be written, no handler or default is written for it.
    return machine.writeFileType(*dotted, xdg::typeDescription(*dotted, type.description), type.iconIndex, true)
        && machine.writeHandler(desktopId, type.description, QString(), xdg::iconNameForExtension(*dotted),
                                xdg::execLine(programPath, argumentText), mimeType)
        && machine.setDefaultHandler(mimeType, desktopId);
}

// Removes the extension's type and the handler it names, when that handler is one of ours; false when it is not
// registered that way or cannot be removed.
bool unregisterMachineType(xdg::Registration& machine, const QString& extension)
{
    const auto dotted = xdg::normalizedExtension(extension);
    if (!dotted || !machine.hasFileType(*dotted))
        return false;
    // The handler is found through the MIME type's default, and only one of our own desktop ids is
    // removed.
    const auto handler = machine.defaultHandler(xdg::mimeTypeForExtension(*dotted));
    if (!handler || !xdg::isOwnDesktopId(*handler) || !machine.hasHandler(*handler))
        return false;
    return machine.removeFileType(*dotted) && machine.removeHandler(*handler);
}

} // namespace

void setElevation(Elevation elevation)
{
    // An empty Elevation restores the real check and pkexec.
    elevationOverride() = std::move(elevation);
}

RightsResult registerMachineFileTypes(const QList<MachineFileType>& types, const QString& argumentText,
                                      const QString& programPath, QString* detail)
{
    // Every entry is checked first, so one unusable type prevents any prompt or change.
    for (const MachineFileType& type : types) {
        if (!xdg::normalizedExtension(type.extension) || type.progId.isEmpty()) {
            if (detail)
                *detail = QStringLiteral("unusable file type ") + type.extension;
            return RightsResult::Failed;
        }
    }
    return changeMachineRegistration(
        [&](xdg::Registration& machine) {
            bool all = true;
            for (const MachineFileType& type : types)
                all = registerMachineType(machine, type, argumentText, programPath) && all;
            return all;
        },
        detail);
}

RightsResult unregisterMachineFileTypes(const QStringList& extensions, QString* detail)
{
    // Nothing of ours registered: nothing to ask rights for.
    const auto machine = xdg::Registration::forMachine(machineRegistrationRoot());
    QStringList registered;
    for (const QString& extension : extensions) {
        const auto dotted = xdg::normalizedExtension(extension);
        if (dotted && machine.hasFileType(*dotted))
            registered << *dotted;
    }
    if (registered.isEmpty())
        return RightsResult::Done;
    return changeMachineRegistration(
        [&](xdg::Registration& staged) {
            bool all = true;
            for (const QString& extension : registered)
                all = unregisterMachineType(staged, extension) && all;
            return all;
        },
        detail);
}

bool registerMachineFileType(const QString& extension, const QString& progId, const QString& description, int iconIndex,
                             const QString& argumentText, const QString& programPath)
{
    if (!xdg::normalizedExtension(extension) || progId.isEmpty())
        return false;
    return registerMachineFileTypes({MachineFileType {extension, progId, description, iconIndex}}, argumentText,
                                    programPath)
        == RightsResult::Done;
}

bool unregisterMachineFileType(const QString& extension)
{
    const auto dotted = xdg::normalizedExtension(extension);
    if (!dotted)
        return false;
    const auto machine = xdg::Registration::forMachine(machineRegistrationRoot());
    if (!machine.hasFileType(*dotted))
        return false;
    const auto handler = machine.defaultHandler(xdg::mimeTypeForExtension(*dotted));
    // The same ownership checks as in the staged edit, run on the live root first, so a foreign
    // handler returns false without a prompt.
    if (!handler || !xdg::isOwnDesktopId(*handler) || !machine.hasHandler(*handler))
        return false;
    return unregisterMachineFileTypes({*dotted}) == RightsResult::Done;
}

} // namespace quorvel::platform
