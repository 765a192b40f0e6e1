#pragma once

// What secure wiping needs from the system: folder listings that say when a folder cannot be read, and overwriting
// a file in place without following links and without touching data that other names share.

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel::platform {

// The entries of one folder, links never followed. errorNumber is set (and the lists are empty) when the folder
// cannot be read.
struct FolderListing
{
    QStringList files; // regular files and anything else that is not a folder or a link
    QStringList folders;
    QStringList links;
    int errorNumber = 0;
};

FolderListing listFolder(const QString& path);

enum class OverwriteResult {
    Overwritten,
    CannotOpen, // read-only (its owner may not write it, which counts for root too), locked, or not accessible
    SharedData, // other hard links name the same data: overwriting would change files elsewhere
    Failed, // a step after opening failed; errorNumber says why
};

struct OverwriteOutcome
{
    OverwriteResult result = OverwriteResult::Failed;
    int errorNumber = 0;
};

// Opens the file for exclusive writing (never through a link), extends it to extendedLength(its size), fills it
// block by block with fill and flushes it to the disk.
OverwriteOutcome overwriteInPlace(const QString& path, const std::function<qint64(qint64 size)>& extendedLength,
                                  const std::function<void(unsigned char* block, qint64 length)>& fill,
                                  qint64 blockSize);

// The system's text for an error number.
QString errorText(int errorNumber);

} // namespace quorvel::platform
