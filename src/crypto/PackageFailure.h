#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace quorvel {

// Why an engine operation failed, set where it failed. It carries facts, not sentences: the window and the command
// line each put it into their own words.
struct PackageFailure
{
    enum class Kind {
        None,
        // The operation was started without its input (no password, no message, no files).
        NothingToDo,
        // The password does not open it, or it is no package or text of ours: nothing of it could be read.
        WrongPasswordOrNotPackage,
        // The password opened it, but what follows does not read as a package (a changed or lost character).
        Damaged,
        // The seal says it was changed or damaged after packing.
        SealBroken,
        // It carries no seal, and the request accepts sealed input only.
        SealMissing,
        // A file to pack, or the package to open, cannot be read (path, systemReason).
        CannotRead,
        // A file to pack changed while it was being packed (path).
        ChangedWhileReading,
        // Something cannot be written at path: a folder or a file (systemReason from the system).
        CannotWrite,
        // The file system at path has no room left.
        NoSpace,
        // A limit was reached (limit, limitValue; path when it concerns one).
        LimitReached,
        // The system refused memory or a thread (systemReason).
        NoResources,
        // A failure nobody foresaw (a cipher that cannot start): there is nothing to tell but that it failed.
        Unexpected,
    };
    enum class Limit {
        None,
        EntryCount, // a received package holds more entries than are read (limitValue)
        NameListSize, // its list of file names is larger than is read (limitValue bytes)
        EntrySize, // a file to pack is larger than an entry holds (limitValue bytes, path)
        FileSystemFileSize, // the file system at path holds no file this large
        NamesOfTheDay, // every package name of the day is taken in the folder at path
        StorableName, // the package names a file that cannot be stored (path: the name, shown escaped)
    };

    Kind kind = Kind::None;
    // The file or folder concerned, when there is one.
    QString path;
    // Whether path names a folder (one that cannot be made or written into) rather than a file.
    bool pathIsFolder = false;
    // The system's own reason (strerror), when the system gave one.
    QString systemReason;
    Limit limit = Limit::None;
    qint64 limitValue = 0;
    // Received files that could not be stored; path and systemReason are those of the first.
    int failedFiles = 0;

    bool failed() const { return kind != Kind::None; }
};

// Carries a failure from deep inside an operation to the place that reports it.
class PackageFailureError : public std::runtime_error
{
public:
    explicit PackageFailureError(PackageFailure failure)
        : std::runtime_error("package operation failed")
        , m_failure(std::move(failure))
    {
    }
    const PackageFailure& failure() const { return m_failure; }

private:
    PackageFailure m_failure;
};

// The failure for something that could not be written at path: full, too large for the file system, or refused.
PackageFailure writeFailure(const QString& path, int errorNumber, bool pathIsFolder = false);

// The failure an exception stands for: its own for PackageFailureError, the path and the system's reason for the
// platform's file errors, NoResources for a refused allocation or thread; Unexpected for one nobody foresaw (its
// text is for developers only and is not shown).
PackageFailure packageFailureFrom(const std::exception& error);

} // namespace quorvel
