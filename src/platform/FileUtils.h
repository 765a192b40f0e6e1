#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>

namespace quorvel::platform {

class FileTimesError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised by FormatFileSize when an existing file cannot be opened.
class FileOpenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Called, possibly later from the event loop, when neither a file manager nor a default application could show
// what was asked, so that the user can be told where it is.
using NothingOpened = std::function<void()>;

// Opens the folder that holds `path` in the file manager with the item selected; a folder shows inside its parent.
// Falls back to opening the containing folder with the default application when no file manager answers. Returns
// false when neither could be asked; the file manager's own failures (a missing path) are not reported.
bool showInExplorer(const QString& path, const NothingOpened& nothingOpened = {});

// Opens a file, a web address (http, https) or a "mailto:" address with the user's default application.
// Other address schemes are refused.
bool openWithShell(const QString& pathOrAddress, const NothingOpened& nothingOpened = {});

// Shows the file manager's properties window of the item, or the item in its folder when that is not offered.
void showFileProperties(const QString& path, const NothingOpened& nothingOpened = {});

// Sets a file's times. Access and modification time are always set; the
// creation time only where the file system lets it be set (not on Linux).
// Throws FileTimesError on failure.
void setFileTimes(const QString& path, const QDateTime& created, const QDateTime& accessed, const QDateTime& modified);

// Sets creation (where possible), access and modification time all to `when`. Throws FileTimesError on failure.
void setFileTimes(const QString& path, const QDateTime& when);

// The unit of a file size. Bytes to gigabytes have language texts; the larger units read the same in every language.
enum class SizeUnit { Bytes, Kilobytes, Megabytes, Gigabytes, Terabytes, Petabytes, Exabytes, Zettabytes, Yottabytes };

// A file's size for display: the number scaled by powers of 1024 (a size of exactly 1024 stays in bytes) with at
// most two decimals, the locale's decimal separator and no group separator; and its unit.
struct FileSize
{
    QString number;
    SizeUnit unit = SizeUnit::Bytes;
    // Set when the file opened but its size could not be read; the size is then 0. The error's class and message.
    QString readErrorClass;
    QString readErrorMessage;
};

// The size of the file at `path`; no result when there is no such file (a folder is none either). Throws
// FileOpenError when the file exists but cannot be opened.
std::optional<FileSize> measureFileSize(const QString& path, const QLocale& locale = QLocale());

// How the units from terabytes up are written ("TB" to "YB"); empty for the units that have a language text.
QString fixedUnitSymbol(SizeUnit unit);

// Registers a file type for every user of the machine: the extension (a missing leading "." is added) maps to a type
// handled by `progId`, described by `description`, shown with the bundled icon `iconIndex` (1 package, 2 contact
// list, 3 company list), and opened by `programPath` with `argumentText` ("%1" stands for the file). Returns false
// for an empty or unusable extension and, quietly, without the rights to write the machine-wide registration.
bool registerMachineFileType(const QString& extension, const QString& progId, const QString& description, int iconIndex,
                             const QString& argumentText, const QString& programPath);

// Removes what RegisterMachineFileType wrote for the extension. False when it is not registered or cannot be removed.
bool unregisterMachineFileType(const QString& extension);

// How a change that may need administrator rights went.
enum class RightsResult { Done, Refused, Failed };

// One file type of a machine-wide registration (see RegisterMachineFileType).
struct MachineFileType
{
    QString extension;
    QString progId;
    QString description;
    int iconIndex = 1;
};

// Registers, respectively removes, several file types for every user in one step. Where the machine-wide folders are
// not writable by this process, the change is prepared in a private folder and put in place with administrator rights
// asked for once (pkexec); a dismissed or refused authentication gives Refused. `detail` receives the reason of a
// result other than Done. Removing leaves a type that does not name one of our handlers alone.
RightsResult registerMachineFileTypes(const QList<MachineFileType>& types, const QString& argumentText,
                                      const QString& programPath, QString* detail = nullptr);
RightsResult unregisterMachineFileTypes(const QStringList& extensions, QString* detail = nullptr);

// How administrator rights are obtained: whether writing below a folder needs them, and running a program with them.
// Tests replace both; an empty member restores the platform's own (root needs none; others ask through pkexec).
struct ElevatedRun
{
    RightsResult result = RightsResult::Failed;
    QString detail;
};
struct Elevation
{
    std::function<bool(const QString& folder)> needed;
    std::function<ElevatedRun(const QString& program, const QStringList& arguments)> run;
};
void setElevation(Elevation elevation);

// Where machine-wide registrations go; an empty root restores the platform's own place. Lets tests use a scratch
// folder instead of the real one.
void setMachineRegistrationRoot(const QString& root);
QString machineRegistrationRoot();

// Hands a URL to the user's default application; true when it was handed over.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Replaces the step that opens URLs with the default application (tests record instead of launching); an empty
// function restores the desktop's own.
void setUrlOpener(UrlOpener opener);

} // namespace quorvel::platform
