#pragma once

#include <QString>

namespace quorvel::platform {

// The file types the program opens when the desktop starts it with a file.
struct FileTypeInfo
{
    const char* extension;
    const char* progId;
    const char* description;
    int iconIndex;
};

inline constexpr FileTypeInfo PackageFileType {".aes", "EncryptedFile", "AES encrypted File", 1};
inline constexpr FileTypeInfo ContactListFileType {".pwl", "EncryptedPasswordList", "AES encrypted Passwordlist", 2};
inline constexpr FileTypeInfo CompanyListFileType {".cpwl", "EncryptedCompanyPasswordList",
                                                   "AES encrypted Company Passwordlist", 3};

// The per-user registrations below never show a message: they report success or failure only.

// Registers (remove false) or removes (remove true) the shared entry of the program for the extension. Removing
// deletes the extension's type only for ".aes" and ".pwl", and the shared entry once neither of them is left.
bool setCommonFileType(const QString& extension, bool remove, const QString& description);

// Makes `progId` (described by `description`, shown with icon `iconIndex`) the current user's handler of the
// extension's files; it starts the running program with the file as first argument.
bool registerUserFileType(const QString& extension, const QString& progId, const QString& description, int iconIndex);

// Removes the current user's registration of the extension and the handler `progId`.
bool unregisterUserFileType(const QString& extension, const QString& progId);

// Whether the current user has the extension registered.
bool isUserFileTypeRegistered(const QString& extension);

// Tells the desktop that file associations changed.
void notifyAssociationsChanged();

// How the registration for every user of the machine went.
enum class MachineOutcome {
    Done,
    // Administrator rights were needed and not granted (authentication dismissed or refused, or no way to ask).
    Refused,
    Failed,
};

// What one of the settings screen's association steps achieved; the per-user part alone makes the association work
// for the current user.
struct AssociationOutcome
{
    bool user = true;
    MachineOutcome machine = MachineOutcome::Done;
    // Why the machine-wide part did not succeed, for the message that reports it.
    QString machineDetail;
};

// The steps behind the settings screen's two check boxes: packages (".aes"), and contact lists (".pwl" with ".cpwl").
// Each step runs whatever the previous one gave; the desktop is told once more at the end. The machine-wide part asks
// for administrator rights at most once per call.
AssociationOutcome applyPackageFileAssociation(bool registered);
AssociationOutcome applyContactListFileAssociation(bool registered);

} // namespace quorvel::platform
