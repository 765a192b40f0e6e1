/*
 * Turns a setting on or off for the program's file types. Each Apply function either registers its
 * types or unregisters them, both machine-wide and per user, and then calls
 * NotifyAssociationsChanged once. The package type is handled alone; the contact-list and
 * company-list types are handled together. The machine-wide registration passes the running
 * program's path and a quoted open argument, while the per-user one passes only the progId, the
 * icon index and its own description.
 */
#include "fileassociation.h"

#include "fileutils.h"

#include <QCoreApplication>

namespace quorvel::platform {

namespace {

const QString MachineDescription = QStringLiteral("quorvel");
const QString UserDescription = QStringLiteral("quorvel256");
const QString OpenArgument = QStringLiteral("\"%1\"");

QString programPath()
{
    return QCoreApplication::applicationFilePath();
}

// Results are not looked at: a registration that fails (the machine-wide one without administrator rights) must not
// stop the steps after it.
void registerFileType(const FileTypeInfo& type)
{
    RegisterMachineFileType(type.extension, type.progId, MachineDescription, type.iconIndex, OpenArgument,
                            programPath());
}

void registerUserFileType(const FileTypeInfo& type)
{
    RegisterUserFileType(type.extension, type.progId, UserDescription, type.iconIndex);
}

} // namespace

void ApplyPackageFileAssociation(bool registered)
{
    const FileTypeInfo& aes = PackageFileType;
    // SetCommonFileType gets false when registering and true when unregistering. Every other call
    // mirrors its counterpart in the other branch.
    if (registered) {
        SetCommonFileType(aes.extension, false, aes.description);
        registerFileType(aes);
        registerUserFileType(aes);
    } else {
        SetCommonFileType(aes.extension, true, aes.description);
        UnregisterMachineFileType(aes.extension);
        UnregisterUserFileType(aes.extension, aes.progId);
    }
    // This runs after either branch, so removing the types is announced just as registering them
    // is.
    NotifyAssociationsChanged();
}

void ApplyContactListFileAssociation(bool registered)
{
    const FileTypeInfo& pwl = ContactListFileType;
    const FileTypeInfo& cpwl = CompanyListFileType;
    if (registered) {
        SetCommonFileType(pwl.extension, false, pwl.description);
        SetCommonFileType(cpwl.extension, false, cpwl.description);
        // Machine-wide registration comes before per-user registration, as on the package path.
        // Results are ignored, so a failed call does not stop the next one.
        registerFileType(pwl);
        registerFileType(cpwl);
        registerUserFileType(pwl);
        registerUserFileType(cpwl);
    } else {
        SetCommonFileType(pwl.extension, true, pwl.description);
        SetCommonFileType(cpwl.extension, true, cpwl.description);
        UnregisterMachineFileType(pwl.extension);
        UnregisterMachineFileType(cpwl.extension);
        UnregisterUserFileType(pwl.extension, pwl.progId);
        UnregisterUserFileType(cpwl.extension, cpwl.progId);
    }
    NotifyAssociationsChanged();
}

} // namespace quorvel::platform
