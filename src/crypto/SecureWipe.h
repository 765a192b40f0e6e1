#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quorvel {

// Raised when a file to wipe cannot be opened for exclusive writing
// (read-only, locked by another program, not accessible).
class WipeOpenError : public std::runtime_error
{
public:
    explicit WipeOpenError(const QString& path);
    QString path() const { return m_path; }

private:
    QString m_path;
};

namespace Wipe {
constexpr qint64 BlockSize = 8192;
constexpr qint64 ExtensionStep = 8096;
constexpr qint64 MinimumWipedLength = 2097152;
constexpr int FolderPasses = 5;
// Length a file of the given size is extended to before it is overwritten.
qint64 extendedLength(qint64 size);
} // namespace Wipe

// Overwrites the file with random bytes beyond its length, renames it to a
// meaningless name and deletes it. Returns false when a step after opening
// failed; throws WipeOpenError when the file cannot be opened.
bool wipeFile(const QString& path);
// As above; what could not be done is added to problems, one line per path with the reason. A file whose data
// other hard links share is not overwritten: its name is removed and the call returns false.
bool wipeFile(const QString& path, QStringList* problems);

// Wipes every file below the folder, then removes the emptied sub-folders
// (never the folder itself). Returns false, touching no folder, when some
// file was not wiped; a WipeOpenError ends the wipe at once.
bool wipeFolder(const QString& path);
// As above; a sub-folder that cannot be read fails the wipe too. problems says which paths and why.
bool wipeFolder(const QString& path, QStringList* problems);

int countFiles(const QString& path);
void removeEmptySubfolders(const QString& path);

} // namespace quorvel
