/*
 * Registers or removes the program's file associations for a group of file types in three passes:
 * the shared per-type entry, one machine-wide call covering all types, then the per-user handlers,
 * followed by one notice to the desktop. The outcome collects the per-user result across both
 * per-user passes and keeps the machine-wide result separately.
 */
#include "FileAssociation.h"

#include "FileUtils.h"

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

MachineFileType machineType(const FileTypeInfo& type)
{
    // Every machine-wide type shares one description; the type's own description goes only to the
    // shared entry.
    return {QString::fromLatin1(type.extension), QString::fromLatin1(type.progId), MachineDescription, type.iconIndex};
}

MachineOutcome machineOutcome(RightsResult result)
{
    switch (result) {
    case RightsResult::Done:
        return MachineOutcome::Done;
    case RightsResult::Refused:
        return MachineOutcome::Refused;
    case RightsResult::Failed:
        break;
    }
    // Failed and any value outside the listed ones both give Failed.
    return MachineOutcome::Failed;
}

// Every step runs whatever the one before it gave: a machine-wide registration that was refused must not stop the
// per-user one, which alone makes the association work for this user.
AssociationOutcome applyAssociation(const QList<FileTypeInfo>& types, bool registered)
{
    AssociationOutcome outcome;
    // The call comes before && so it runs for every type even after an earlier failure; a single
    // false keeps user false.
    for (const FileTypeInfo& type : types)
        outcome.user = setCommonFileType(type.extension, !registered, type.description) && outcome.user;

    QList<MachineFileType> machineTypes;
    QStringList extensions;
    for (const FileTypeInfo& type : types) {
        machineTypes << machineType(type);
        extensions << QString::fromLatin1(type.extension);
    }
    // One call for all types, so administrator rights are asked for at most once.
    const RightsResult machine = registered
        ? registerMachineFileTypes(machineTypes, OpenArgument, programPath(), &outcome.machineDetail)
        : unregisterMachineFileTypes(extensions, &outcome.machineDetail);
    outcome.machine = machineOutcome(machine);

    for (const FileTypeInfo& type : types) {
        const bool done = registered
            ? registerUserFileType(type.extension, type.progId, UserDescription, type.iconIndex)
            : unregisterUserFileType(type.extension, type.progId);
        outcome.user = done && outcome.user;
    }
    notifyAssociationsChanged();
    return outcome;
}

} // namespace

AssociationOutcome applyPackageFileAssociation(bool registered)
{
    return applyAssociation({PackageFileType}, registered);
}

AssociationOutcome applyContactListFileAssociation(bool registered)
{
    return applyAssociation({ContactListFileType, CompanyListFileType}, registered);
}

} // namespace quorvel::platform
