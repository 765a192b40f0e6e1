/*
 * Adds and removes the current user's file-type associations through an xdg::Registration made for
 * the user. Each public function turns the extension into its dotted form first and returns false
 * before touching anything when that fails. It then writes or removes the type, its handler and
 * the MIME type's default handler, and refreshes the desktop databases. setCommonFileType works on
 * the one handler under xdg::CommonDesktopId, which stays while a .aes or .pwl type remains. The
 * other functions use a handler whose desktop id comes from the caller's progId.
 */
#include "FileAssociation.h"

#include "XdgRegistration.h"

namespace quorvel::platform {

namespace {

// The handler every registered extension shares, whatever own handler it names.
const QString CommonName = QStringLiteral("quorvel");
// The icon index given to every type registered for the common handler.
constexpr int CommonIconIndex = 1;
// The argument pattern handed to execLine together with the running program's path.
const QString OpenArgument = QStringLiteral("\"%1\"");

// Only these two types are removed with the common entry; any other extension passed to
// removeCommon keeps its type.
bool isSharedByCommonEntry(const QString& extension)
{
    return extension == QLatin1String(".aes") || extension == QLatin1String(".pwl");
}

// All three writes run even when an earlier one fails, since each result is kept apart; true only
// when all three succeed.
bool registerCommon(xdg::Registration& user, const QString& extension, const QString& description)
{
    const QString mimeType = xdg::mimeTypeForExtension(extension);
    const bool typeWritten = user.writeFileType(extension, description, CommonIconIndex, false);
    const bool handlerWritten
        = user.writeHandler(xdg::CommonDesktopId, CommonName, description, xdg::iconNameForExtension(extension),
                            xdg::execLine(xdg::runningProgramPath(), OpenArgument), mimeType);
    const bool defaultSet = user.setDefaultHandler(mimeType, xdg::CommonDesktopId);
    return typeWritten && handlerWritten && defaultSet;
}

bool removeCommon(xdg::Registration& user, const QString& extension)
{
    bool removed = true;
    // When there is nothing to remove, `removed` stays true.
    if (isSharedByCommonEntry(extension) && user.hasFileType(extension))
        removed = user.removeFileType(extension);
    // The shared handler goes only once neither .aes nor .pwl is left: removing .aes while .pwl is
    // registered keeps it.
    if (!user.hasFileType(QStringLiteral(".aes")) && !user.hasFileType(QStringLiteral(".pwl")))
        removed = user.removeHandler(xdg::CommonDesktopId) && removed;
    return removed;
}

} // namespace

bool setCommonFileType(const QString& extension, bool remove, const QString& description)
{
    const auto dotted = xdg::normalizedExtension(extension);
    if (!dotted)
        return false;
    auto user = xdg::Registration::forUser();
    const bool done = remove ? removeCommon(user, *dotted) : registerCommon(user, *dotted, description);
    // The databases are refreshed whether or not the change succeeded.
    user.refreshDatabases();
    return done;
}

bool registerUserFileType(const QString& extension, const QString& progId, const QString& description, int iconIndex)
{
    const auto dotted = xdg::normalizedExtension(extension);
    // An empty progId is refused because the handler's desktop id is built from it.
    if (!dotted || progId.isEmpty())
        return false;
    auto user = xdg::Registration::forUser();
    const QString mimeType = xdg::mimeTypeForExtension(*dotted);
    const QString desktopId = xdg::desktopIdForProgId(progId);
    // The type keeps the description it was registered with; `description` names the handler.
    const bool typeWritten = user.writeFileType(*dotted, xdg::typeDescription(*dotted, description), iconIndex, true);
    const bool handlerWritten = user.writeHandler(desktopId, description, QString(), xdg::iconNameForExtension(*dotted),
                                                  xdg::execLine(xdg::runningProgramPath(), OpenArgument), mimeType);
    const bool defaultSet = user.setDefaultHandler(mimeType, desktopId);
    user.refreshDatabases();
    return typeWritten && handlerWritten && defaultSet;
}

bool unregisterUserFileType(const QString& extension, const QString& progId)
{
    const auto dotted = xdg::normalizedExtension(extension);
    if (!dotted || progId.isEmpty())
        return false;
    auto user = xdg::Registration::forUser();
    // Both removals are tried, whatever the first one returns.
    const bool typeRemoved = user.removeFileType(*dotted);
    const bool handlerRemoved = user.removeHandler(xdg::desktopIdForProgId(progId));
    user.refreshDatabases();
    return typeRemoved && handlerRemoved;
}

bool isUserFileTypeRegistered(const QString& extension)
{
    const auto dotted = xdg::normalizedExtension(extension);
    // Short-circuits, so no Registration is built for an unusable extension.
    return dotted && xdg::Registration::forUser().hasFileType(*dotted);
}

void notifyAssociationsChanged()
{
    xdg::Registration::forUser().refreshDatabases();
}

} // namespace quorvel::platform
