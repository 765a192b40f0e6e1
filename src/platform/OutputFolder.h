#pragma once

// The one way files are written: a temporary file created exclusively inside its destination folder, a writer that
// checks every write, and a commit that gives the complete file its final name. Nothing is ever opened for writing
// through an existing name, so a link planted in the folder is replaced or refused, never followed.

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class QIODevice;

namespace quorvel::platform {

// What failed, on which path, and why (the system's error text).
class FileWriteError : public std::runtime_error
{
public:
    FileWriteError(const QString& what, const QString& path, int errorNumber);

    QString failedStep() const { return m_what; }
    QString path() const { return m_path; }
    int errorNumber() const { return m_errorNumber; }
    // "what path: reason", ready to show.
    QString message() const;

private:
    QString m_what;
    QString m_path;
    int m_errorNumber;
};

// How OutputFile::CopyFrom made its copy.
enum class CopyMethod {
    Clone, // the file system shares the blocks until either file changes (copy on write): no data moved
    KernelCopy, // copied inside the kernel, never passing through this process
    ReadWrite, // read and written through this process
};

enum class CommitMode {
    Replace, // an existing file (or link) of the final name is replaced
    NeverReplace, // the commit fails when the final name is taken
};

// A file being written under a hidden temporary name. Removed again unless it was committed; the process's
// temporaries are also removed on an interruption (see RemoveOwnTemporaries).
class OutputFile
{
public:
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws FileWriteError; a short write is a failure.
    void write(const char* data, qint64 length);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Reads back what was written (a spool of small pieces). Throws FileWriteError.
    void readAt(qint64 offset, char* data, qint64 length);
    // A device over the same checked writes, for stream writers; its failures surface in finish().
    QIODevice& device();
    // Fills the still empty file with the whole content of the file at sourcePath, the cheapest way the file
    // systems allow: a clone, else a copy inside the kernel, else read and write. Either way the result is a file
    // of its own, never a link to the source. Throws FileWriteError (a full disk too).
    CopyMethod copyFrom(const QString& sourcePath);

    // Flushes the data to the disk (unless its folder defers that, see OutputFolder::DeferDurability) and closes the
    // file. Throws FileWriteError.
    void finish();
    // Finishes and gives the file its final name in the folder. With NeverReplace returns false, the file still
    // uncommitted, when the name is taken (also by a dangling link). Throws FileWriteError on any other failure.
    bool commit(const QString& finalName, CommitMode mode);
    // Removes the temporary file.
    void discard();

    QString temporaryPath() const;
    // The path it was committed under, once committed.
    QString committedPath() const;

private:
    friend class OutputFolder;
    struct State;
    explicit OutputFile(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// A destination folder. Opening it removes stale temporaries of ours that the process which made them left behind.
class OutputFolder
{
public:
    // Throws FileWriteError when the folder cannot be opened.
    explicit OutputFolder(const QString& path);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString& name) const;

    // A new temporary file, owner-only. Throws FileWriteError.
    std::unique_ptr<OutputFile> createFile();
    // Writes a whole file and commits it. NeverReplace returns false when the name is taken.
    bool writeFile(const QString& name, const QByteArray& bytes, CommitMode mode);
    // True when anything (a file, a folder, a link, dangling or not) has this name.
    bool exists(const QString& name) const;
    // The name itself when free, else "base (1).ext", "base (2).ext", ...
    QString freeName(const QString& name) const;
    // Removes a file of ours by name (used to take back files of a run that failed). Links are removed as links.
    bool remove(const QString& name);

    // Removes stale temporaries of ours in the folder; returns how many went.
    int removeStaleTemporaries();

    // For runs that write many files at once: files created from now on are not flushed one by one when they are
    // finished; the run calls sync() once after the last of them, and reports success only after it.
    void deferDurability() { m_deferDurability = true; }
    // Brings everything written to the folder's file system to the disk. Throws FileWriteError.
    void sync();

private:
    QString m_path;
    int m_fd = -1;
    bool m_deferDurability = false;
};

// Who may enter the folders MakeFolders creates (folders that exist already stay as they are).
enum class FolderAccess {
    Shared, // as the umask allows
    OwnerOnly, // 0700: folders that receive decrypted messages and files
};

// Creates the folder and its missing parents. Throws FileWriteError with the first folder that could not be made.
void makeFolders(const QString& path, FolderAccess access = FolderAccess::Shared);

// Copies the whole of `from` into `to`, a finished temporary of ours whose path another writer (a database) also
// uses; `to` is emptied first and never opened through a link; the copy is flushed to the disk. Throws
// FileWriteError.
void copyFileContents(const QString& from, const QString& to);

// Removes every temporary file this process has not committed yet. Safe to call from a cleanup thread at exit.
void removeOwnTemporaries();

// The hidden names temporaries carry: ".quorvel-PID-XXXXXX.part".
bool isTemporaryName(const QString& name);
// A temporary's name or the name of a journal SQLite keeps beside a temporary database (".part-journal", "-wal",
// "-shm"); the clean-up of a dead process's files takes both.
bool isTemporaryOrJournalName(const QString& name);

} // namespace quorvel::platform
