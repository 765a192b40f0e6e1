#pragma once

#include "ContactOutcome.h"
#include "ReceivedDatabase.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::platform {
class OutputFile;
}

namespace quorvel::data {

// The file steps of backups, restores, exports and installs. Tests replace single steps to make them fail.
class ContactFiles
{
public:
    virtual ~ContactFiles() = default;
    // Copies the whole file into `to` (created for its owner only, or emptied first) and flushes it to disk.
    virtual bool copyFile(const QString& from, const QString& to);
    // Renames within one file system, replacing an existing `to` in one step.
    virtual bool renameFile(const QString& from, const QString& to);
    virtual bool removeFile(const QString& path);
};

// What the contact database and its exchange files share: the file steps, and how a file that replaces another is
// put into place. A failing step raises ContactFailure naming the file and the reason.
namespace contact_files {

// A file reserved beside its target (created exclusively, readable by its owner only), and removed again unless it
// was renamed away. The database layer writes it by its path.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QString& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    QString path() const;

private:
    std::unique_ptr<platform::OutputFile> m_file;
};

// Whether a file opens with a password and holds what a contact file should.
using OpensCheck = std::function<bool(const QString& file, const QString& password)>;

[[noreturn]] void fail(ContactOutcome::Kind kind, const QString& path, const QString& reason = QString());
void requireFile(const QString& file);
void stampNow(const QString& path);
// By the permission bits, not by access(): a privileged user may write anyway, but the file would stay read-only.
void makeWritable(const QString& path);
// Side file of a database while a restore or an install runs: its path with the extension ".bak".
QString sideFilePath(const QString& databasePath);
// A side file beside an existing database is left over and goes; beside a missing database it is the database of
// a run that stopped between its two renames, and goes back into place.
void settleSideFile(ContactFiles& files, const QString& databasePath);
// Copies a file beside its target, checks that the copy opens with the password (when one is given) and renames it
// into place.
void placeCopy(ContactFiles& files, const QString& from, const QString& target, const std::optional<QString>& password,
               const OpensCheck& opens, bool stampTimes);
// Puts a complete new database file in place of a database. The previous file waits in the side file until the
// new one opens with the password; on any failure it goes back. False when the new file does not take its place.
bool replaceDatabaseFile(ContactFiles& files, const QString& newFile, const QString& databasePath,
                         const QString& password, const OpensCheck& opens);
// Opens a received file with its expected tables; a refusal of its content raises ContactFailure (NotAContactFile),
// one that does not open ReceivedFileRefused.
std::unique_ptr<ReceivedDatabase> openReceived(const QString& file, const QString& password,
                                               const QList<ExpectedTable>& tables);
// The outcome for an error raised by the contact operations.
ContactOutcome outcomeOf(const std::exception& error, const QString& path);

} // namespace contact_files

} // namespace quorvel::data
