/*
 * Clones the running program and its settings, either to a removable drive as a portable copy or
 * onto this PC as an installed copy. createUsbClone and createPcClone ask the user through the
 * window's dialogs; then cloneToUsb or cloneToPc fill a Job, and start hands the Job to a worker
 * thread, which runs copyToUsb or copyToPc. Progress percentages and the finished Job come back to
 * the window through the result dispatcher, guarded by a QPointer. end then restores the progress
 * page, shows the result and emits finished. Every file is written through an OutputFolder
 * temporary, and adjustCopiedSettings rewrites the copied settings file so that its App section
 * matches the new layout.
 */
#include "settings/PortableCopy.h"

#include "FileUtils.h"
#include "OutputFolder.h"
#include "QuorvelSettings.h"
#include "WorkerThreads.h"
#include "dialogs/IDialogs.h"
#include "widgets/LoadingIndicator.h"
#include "window/IWindowContext.h"
#include "window/ProgressPage.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel::ui {
namespace {

const QString kCloneFolder = QStringLiteral("QuorvelWIN");
const QString kSettingsFolder = QStringLiteral("Settings");
const QString kDocumentsFolder = QStringLiteral("Documents");
const QString kSettingsFile = QStringLiteral("localsettings.ini");
const QString kApp = QStringLiteral("App");
// The folder a PC clone of a self-contained copy gets in the desktop folder.
const QString kPcBundleFolder = QStringLiteral("Quorvel");
const QString kCrLf = QStringLiteral("\r\n");
// Files are read and written in pieces of 1 MiB, which is also the smallest step at which progress
// can move.
constexpr qint64 kChunk = 1 << 20;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// ---------------------------------------------------------------------------------------------------------------
// Copying on the worker: every write checked, every file complete under its final name or not there at all.

struct Progress
{
    qint64 total = 0;
    qint64 done = 0;
    // The value -1 makes the first call report even 0 percent.
    int shown = -1;
    std::function<void(int percent)> report;

    void add(qint64 bytes)
    {
        done += bytes;
        // The percentage is done times 100 divided by total, capped at 100; for example, 3 MiB of
        // 12 MiB gives 25. With nothing to copy the bar shows 100 at once.
        const int percent = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 100;
        // Only a change of a whole percent reaches report, which limits cross-thread updates to
        // about one per percent.
        if (percent != shown && report) {
            shown = percent;
            report(percent);
        }
    }
};

// Bytes below a file or folder, links not followed (they are not copied either).
qint64 sizeOf(const QString& path, const QStringList& skipped = {})
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return 0;
    if (info.isFile())
        return info.size();
    qint64 total = 0;
    // Only regular files count, and NoSymLinks keeps links out of the total, as the copy does.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A skipped name is left out only when it lies directly in path; a file of the same name
        // deeper in the tree is still counted.
        if (!skipped.contains(it.fileName()) || it.fileInfo().absolutePath() != QFileInfo(path).absoluteFilePath())
            total += it.fileInfo().size();
    }
    return total;
}

// Copies one file into the target folder through the program's one way of writing files: a temporary of its own
// whose every write is checked and which is flushed to the disk (a stick pulled or full shows here, not later as a
// short file), then committed under the final name, replacing an older file or never, as asked.
bool copyFile(const QString& source, platform::OutputFolder& folder, const QString& name, bool overwrite,
              Progress& progress, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    try {
        // Without overwrite, an existing name fails at once with the EEXIST text, before any data
        // is read.
        if (!overwrite && folder.exists(name)) {
            *error = folder.filePath(name) + QStringLiteral(": ") + systemError(EEXIST);
            return false;
        }
        const std::unique_ptr<platform::OutputFile> out = folder.createFile();
        QByteArray buffer(kChunk, Qt::Uninitialized);
        for (;;) {
            // A negative result is a read error on the source, and zero means end of file.
            const qint64 read = in.read(buffer.data(), buffer.size());
            if (read < 0) {
                *error = source + QStringLiteral(": ") + in.errorString();
                return false;
            }
            if (read == 0)
                break;
            // A failing write throws FileWriteError, which the handler below turns into the error
            // text.
            out->write(buffer.constData(), read);
            progress.add(read);
        }
        // The commit mode follows overwrite; a false result from commit is reported with the
        // EEXIST text.
        if (!out->commit(name, overwrite ? platform::CommitMode::Replace : platform::CommitMode::NeverReplace)) {
            *error = folder.filePath(name) + QStringLiteral(": ") + systemError(EEXIST);
            return false;
        }
        // The program keeps its executable bit where the file system keeps permissions at all.
        QFile::setPermissions(out->committedPath(), in.permissions());
    } catch (const platform::FileWriteError& failure) {
        *error = failure.message();
        return false;
    }
    return true;
}

bool copyFile(const QString& source, const QString& target, bool overwrite, Progress& progress, QString* error)
{
    try {
        // The folder object is built on the target's parent, so this two-path form can reuse the
        // folder form above.
        platform::OutputFolder folder(QFileInfo(target).absolutePath());
        return copyFile(source, folder, QFileInfo(target).fileName(), overwrite, progress, error);
    } catch (const platform::FileWriteError& failure) {
        *error = failure.message();
        return false;
    }
}

bool makeFolder(const QString& folder, QString* error)
{
    // mkpath also returns true when the folder already exists.
    if (QDir().mkpath(folder))
        return true;
    *error = folder + QStringLiteral(": ") + QCoreApplication::translate("portableCopy", "cannot create the folder");
    return false;
}

// Copies a file or a whole folder tree below `target`; links are left out (they could lead anywhere, and FAT keeps
// none). `skipped` names files directly in `source` that are not copied.
bool copyTree(const QString& source, const QString& target, bool overwrite, Progress& progress, QString* error,
              const QStringList& skipped = {})
{
    const QFileInfo info(source);
    // A link given directly counts as done: it is skipped and the copy does not fail.
    if (info.isSymLink())
        return true;
    if (info.isFile())
        return makeFolder(QFileInfo(target).absolutePath(), error)
            && copyFile(source, target, overwrite, progress, error);
    if (!makeFolder(target, error))
        return false;
    std::unique_ptr<platform::OutputFolder> output;
    try {
        // One OutputFolder serves every file directly in this target; each subfolder gets its own
        // through the recursion.
        output = std::make_unique<platform::OutputFolder>(target);
    } catch (const platform::FileWriteError& failure) {
        *error = failure.message();
        return false;
    }
    const QDir folder(source);
    const QFileInfoList entries
        = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Links could lead anywhere; our own unfinished temporaries are nobody's data.
        if (entry.isSymLink() || skipped.contains(entry.fileName()) || platform::isTemporaryName(entry.fileName()))
            continue;
        if (entry.isDir()) {
            // The first failure anywhere in the tree stops the whole copy, and its message is left
            // in error.
            if (!copyTree(entry.absoluteFilePath(), target + QLatin1Char('/') + entry.fileName(), overwrite, progress,
                          error))
                return false;
        } else if (entry.isFile()) {
            if (!copyFile(entry.absoluteFilePath(), *output, entry.fileName(), overwrite, progress, error))
                return false;
        }
    }
    return true;
}

bool isBundleFolder(const QString& folder)
{
    const QDir dir(folder);
    // A bundle is recognised by a qt.conf file and a lib folder side by side.
    return QFileInfo(dir.filePath(QStringLiteral("qt.conf"))).isFile()
        && QFileInfo(dir.filePath(QStringLiteral("lib"))).isDir();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Rules

QString proposeCloneFolder(const QString& chosen)
{
    const QDir parent(chosen);
    const QString first = parent.filePath(kCloneFolder);
    const QFileInfo firstInfo(first);
    // The plain name is reused when it is absent or names an empty folder; otherwise the first
    // free numbered name is taken. For example, if QuorvelWIN holds files and QuorvelWIN1 exists,
    // QuorvelWIN2 is proposed.
    if (!firstInfo.exists()
        || (firstInfo.isDir()
            && QDir(first).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)))
        return QDir::cleanPath(first);
    for (int number = 1;; ++number) {
        const QString candidate = parent.filePath(kCloneFolder + QString::number(number));
        // QFileInfo::exists reports a dangling link as absent, so links are checked separately.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return QDir::cleanPath(candidate);
    }
}

bool prepareCloneTarget(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QFileInfo info(trimmed);
    // An existing folder is accepted as it is, an existing file is refused, and a missing path is
    // created with its parents.
    if (info.isDir())
        return true;
    return !info.exists() && QDir().mkpath(trimmed);
}

QList<data::IniEntry> adjustedSettings(const QString& settingsText, CopiedLayout layout)
{
    QList<data::IniEntry> entries;
    QString section;
    // Splitting on \n and then trimming also removes the \r of CRLF lines.
    for (QString line : settingsText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // A line in brackets starts a section; lines starting with ; or # were skipped above as
        // comments.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Three kinds of line are dropped: lines without '=', lines with nothing before the '=',
        // and lines that come before any section.
        if (equals <= 0 || section.isEmpty())
            continue;
        entries.append({section, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }

    const bool portable = layout == CopiedLayout::Portable;
    const auto isApp
        = [](const data::IniEntry& entry) { return entry.section.compare(kApp, Qt::CaseInsensitive) == 0; };
    const auto isKey = [&isApp](const data::IniEntry& entry, const char* key) {
        return isApp(entry) && entry.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
    };
    QList<data::IniEntry> adjusted;
    bool usbWritten = false;
    bool rootWritten = false;
    // Keys of the App section are compared without regard to case, and only the first USB or Root
    // key is kept. USB becomes 1 for portable and 0 for installed. Root is emptied for installed.
    // A documents key is dropped for portable.
    for (const data::IniEntry& entry : std::as_const(entries)) {
        if (isKey(entry, "USB")) {
            if (!usbWritten)
                adjusted.append({entry.section, entry.key, portable ? QStringLiteral("1") : QStringLiteral("0")});
            usbWritten = true;
        } else if (isKey(entry, "Root")) {
            if (!portable && !rootWritten)
                adjusted.append({entry.section, entry.key, QString()});
            // For portable, every Root key is dropped and none is added later.
            rootWritten = rootWritten || !portable;
        } else if (portable && isKey(entry, "documents")) {
            continue;
        } else {
            adjusted.append(entry);
        }
    }
    // Keys that were missing go to the end of the "App" section (a new one at the start when there is none).
    qsizetype insertAt = 0;
    for (qsizetype i = 0; i < adjusted.size(); ++i) {
        if (isApp(adjusted[i]))
            insertAt = i + 1;
    }
    if (!usbWritten)
        adjusted.insert(insertAt++,
                        {kApp, QStringLiteral("USB"), portable ? QStringLiteral("1") : QStringLiteral("0")});
    if (!portable && !rootWritten)
        adjusted.insert(insertAt, {kApp, QStringLiteral("Root"), QString()});
    return adjusted;
}

bool adjustCopiedSettings(const QString& file, CopiedLayout layout, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = file + QStringLiteral(": ") + in.errorString();
        return false;
    }
    // The file is read as UTF-8.
    const QString text = QString::fromUtf8(in.readAll());
    in.close();
    try {
        // The file is overwritten in place with the parsed entries only; the original's comments
        // and blank lines are not carried over.
        data::writeIniFile(file, adjustedSettings(text, layout));
    } catch (const std::exception& failure) {
        *error = QString::fromUtf8(failure.what());
        return false;
    }
    return true;
}

ProgramFiles programFilesOf(const QString& programFile)
{
    const QFileInfo program(programFile);
    ProgramFiles files;
    files.folder = program.absolutePath();
    files.programName = program.fileName();
    files.bundle = isBundleFolder(files.folder);
    // The program itself is always the first item; copyProgram and copyToUsb rely on this by
    // copying or measuring it separately and skipping it with mid(1).
    files.items << files.programName;
    // The reader of received databases goes where the program goes: it is looked for beside the program first.
    QStringList companions {QStringLiteral("organisation.ini"), QStringLiteral("quorvel-read-db")};
    if (files.bundle)
        companions << QStringLiteral("quorvel-cli") << QStringLiteral("qt.conf") << QStringLiteral("lib")
                   << QStringLiteral("plugins") << QStringLiteral("quorvel-open.html");
    const QDir folder(files.folder);
    for (const QString& name : std::as_const(companions)) {
        // A companion is listed only if it exists beside the program, and the program's own name
        // is never listed twice.
        if (name != files.programName && QFileInfo::exists(folder.filePath(name)))
            files.items << name;
    }
    return files;
}

// ---------------------------------------------------------------------------------------------------------------
// The job: what one copy takes from the window before it starts, and what its worker reports back.

struct PortableCopy::Job
{
    bool toUsb = true;
    ProgramFiles program;
    QString target; // USB: the clone folder; PC: the folder the program goes to
    QString settingsSource; // the folder copied as the settings
    QString settingsTarget;
    QString documentsSource; // empty: no documents copied
    bool copyContacts = true;

    // The worker fills these fields; success starts true and turns false only through fail or a
    // caught exception.
    bool success = true;
    QStringList errors;
    int percent = 0;
};

namespace {

void fail(PortableCopy::Job& job, const QString& error)
{
    // Errors accumulate, because the USB worker can go on after a failure and report several of
    // them.
    job.success = false;
    job.errors << error;
}

void copyProgram(PortableCopy::Job& job, const QString& targetFolder, bool overwrite, Progress& progress)
{
    QString error;
    const QDir from(job.program.folder);
    const QString programTarget = QDir(targetFolder).filePath(job.program.programName);
    // The program file uses the overwrite given by the caller, while the companions after it are
    // always copied with overwrite on.
    if (!makeFolder(targetFolder, &error)
        || !copyFile(from.filePath(job.program.programName), programTarget, overwrite, progress, &error)) {
        fail(job, error);
        return;
    }
    // The first failing companion ends this step.
    for (const QString& item : job.program.items.mid(1)) {
        if (!copyTree(from.filePath(item), QDir(targetFolder).filePath(item), true, progress, &error)) {
            fail(job, error);
            return;
        }
    }
}

// The USB clone worker: the program (never over an existing one), the settings, optionally the documents, and the
// adjusted settings file. A program that could not be copied does not stop the settings and documents.
void copyToUsb(const std::shared_ptr<PortableCopy::Job>& job, Progress& progress)
{
    const QStringList contactFiles {QStringLiteral("contacts.db"), QStringLiteral("company.db")};
    const QStringList skipped = job->copyContacts ? QStringList() : contactFiles;
    // The total adds up the program, the settings without any skipped contact files, the documents
    // when they are wanted, and each companion below.
    progress.total = sizeOf(QDir(job->program.folder).filePath(job->program.programName))
        + sizeOf(job->settingsSource, skipped) + (job->documentsSource.isEmpty() ? 0 : sizeOf(job->documentsSource));
    for (const QString& item : job->program.items.mid(1))
        progress.total += sizeOf(QDir(job->program.folder).filePath(item));

    // A second clone into the same folder keeps the program there and refreshes the rest.
    const QString programTarget = QDir(job->target).filePath(job->program.programName);
    // An existing program or link at the target is recorded as a failure, but the settings and
    // documents are still copied.
    if (QFileInfo::exists(programTarget) || QFileInfo(programTarget).isSymLink())
        fail(*job, programTarget + QStringLiteral(": ") + systemError(EEXIST));
    else
        copyProgram(*job, job->target, false, progress);

    QString error;
    // The settings replace files already in the target, and the skipped contact files are not
    // copied.
    if (!copyTree(job->settingsSource, job->settingsTarget, true, progress, &error, skipped)) {
        fail(*job, error);
        return;
    }
    if (!job->copyContacts) {
        for (const QString& name : contactFiles)
            QFile::remove(QDir(job->settingsTarget).filePath(name));
    }
    if (!job->documentsSource.isEmpty()
        && !copyTree(job->documentsSource, QDir(job->target).filePath(kDocumentsFolder), true, progress, &error))
        fail(*job, error);

    // Without its portable mark the copy would start as an installed one: a failure, not a detail.
    if (!adjustCopiedSettings(QDir(job->settingsTarget).filePath(kSettingsFile), CopiedLayout::Portable, &error))
        fail(*job, error);
}

// The PC clone worker: the program into the desktop folder (replacing an older copy), then the settings; a failing
// step ends it.
void copyToPc(const std::shared_ptr<PortableCopy::Job>& job, Progress& progress)
{
    // This loop goes over the whole item list, the program included, so the program is counted
    // only here.
    progress.total = sizeOf(job->settingsSource);
    for (const QString& item : job->program.items)
        progress.total += sizeOf(QDir(job->program.folder).filePath(item));

    QString error;
    if (job->program.bundle) {
        // An earlier copy of the program folder is replaced; any other folder of that name is not ours to delete.
        if (QFileInfo(job->target).isDir()) {
            if (!isBundleFolder(job->target)) {
                fail(*job, job->target + QStringLiteral(": ") + systemError(EEXIST));
                return;
            }
            QDir(job->target).removeRecursively();
        } else if (QFileInfo::exists(job->target)) {
            QFile::remove(job->target);
        }
        // The target was cleared just above, so the program is copied without overwrite.
        copyProgram(*job, job->target, false, progress);
    } else {
        const QString programTarget = QDir(job->target).filePath(job->program.programName);
        // An older program file is removed first; if the removal fails, nothing is copied and
        // EACCES is reported.
        if (QFileInfo(programTarget).isFile() && !QFile::remove(programTarget)) {
            fail(*job, programTarget + QStringLiteral(": ") + systemError(EACCES));
            return;
        }
        copyProgram(*job, job->target, true, progress);
    }
    // Any failure while copying the program ends the PC clone before the settings are touched.
    if (!job->success)
        return;

    if (!copyTree(job->settingsSource, job->settingsTarget, true, progress, &error)) {
        fail(*job, error);
        return;
    }
    // For the installed layout, USB becomes 0 and Root is emptied.
    if (!adjustCopiedSettings(QDir(job->settingsTarget).filePath(kSettingsFile), CopiedLayout::Installed, &error))
        fail(*job, error);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The workflow on the window

PortableCopy::PortableCopy(IWindowContext& context, Host host, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_host(std::move(host))
{
}

QString PortableCopy::programFile() const
{
    // An empty m_programFile means the running executable.
    return m_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_programFile;
}

QString PortableCopy::desktopFolder() const
{
    if (!m_desktopFolder.isEmpty())
        return m_desktopFolder;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without a known desktop location, a "Desktop" folder under the home folder is used.
    return QDir::cleanPath(desktop.isEmpty() ? QDir::homePath() + QStringLiteral("/Desktop") : desktop);
}

QString PortableCopy::pcProgramTarget() const
{
    const ProgramFiles program = programFilesOf(programFile());
    // A bundle goes into its own Quorvel folder on the desktop, and a single program file goes
    // directly onto the desktop.
    return program.bundle ? QDir(desktopFolder()).filePath(kPcBundleFolder) : desktopFolder();
}

QString PortableCopy::text(TextId number) const
{
    return m_context.languageText(number);
}

void PortableCopy::createUsbClone()
{
    CloneAppRequest request;
    request.title = text(TextId::CreateUsbClone);
    request.pathPrompt = text(TextId::SelectUsbDrive);
    request.contactsText = text(TextId::CopyContacts);
    request.filesText = text(TextId::CopyAllCreatedFiles);
    request.okText = text(TextId::Ok);
    request.cancelText = text(TextId::Cancel);
    request.chooserTitle = text(TextId::SaveFilesIn);
    request.proposeFolder = [](const QString& chosen) { return proposeCloneFolder(chosen); };
    request.acceptPath = [](const QString& path) { return prepareCloneTarget(path); };
    request.missingInputText = text(TextId::MissingInput);
    if (!programFilesOf(programFile()).bundle)
        request.note = m_context.languageText(TextId::CopyIsProgramFileOnly);
    const std::optional<CloneAppChoice> choice = m_context.userDialogs().askCloneApp(request);
    if (!choice)
        return;

    // The password timeout is suspended while the contact database is opened and the copy is
    // started. It is turned back on as soon as cloneToUsb returns, which is before the worker has
    // finished.
    if (m_host.passwordTimeout)
        m_host.passwordTimeout(false);
    // Contacts go along only with their password known, and the copy is the user's own to make.
    if (!m_host.openContactDatabase || !m_host.openContactDatabase()) {
        if (m_host.passwordTimeout)
            m_host.passwordTimeout(true);
        return;
    }
    // The chosen path is trimmed and cleaned before it is used.
    if (!cloneToUsb(QDir::cleanPath(choice->path.trimmed()), choice->copyContacts, choice->copyFiles))
        m_context.userDialogs().showInfo(text(TextId::Error));
    if (m_host.passwordTimeout)
        m_host.passwordTimeout(true);
}

void PortableCopy::createPcClone()
{
    const data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    const ProgramFiles program = programFilesOf(programFile());
    CopyToPcRequest request;
    request.title = text(TextId::CloneToPc);
    request.programCaption = program.programName;
    request.programFolder = QDir::toNativeSeparators(pcProgramTarget());
    request.settingsCaption = text(TextId::Settings);
    // The folder shown is the parent of the installed settings folder.
    request.settingsFolder = QDir::toNativeSeparators(QFileInfo(settings->installedSettingsFolder()).absolutePath());
    request.okText = text(TextId::Ok);
    request.cancelText = text(TextId::Cancel);
    if (!m_context.userDialogs().askCopyToPc(request))
        return;
    // The PC clone never copies documents.
    if (!cloneToPc(false))
        m_context.userDialogs().showInfo(text(TextId::Error));
}

bool PortableCopy::cloneToUsb(const QString& target, bool copyContacts, bool copyFiles)
{
    const data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return false;
    // prepareCloneTarget can create the target folder here, before the job starts.
    if (target.isEmpty() || !prepareCloneTarget(target)) {
        m_context.userDialogs().showPlainMessage(QStringLiteral("Error, Could not create outputdir"));
        if (m_host.showSettingsPage)
            m_host.showSettingsPage();
        return false;
    }
    auto job = std::make_shared<Job>();
    job->toUsb = true;
    job->program = programFilesOf(programFile());
    job->target = QFileInfo(target).absoluteFilePath();
    // The settings source is the folder that holds the settings file.
    job->settingsSource = QFileInfo(settings->paths().settingsFile()).absolutePath();
    job->settingsTarget = QDir(job->target).filePath(kSettingsFolder);
    // The documents folder is the one that holds the encrypted-files folder.
    if (copyFiles)
        job->documentsSource = QFileInfo(settings->paths().encryptedDir()).absolutePath();
    job->copyContacts = copyContacts;
    start(job);
    return true;
}

bool PortableCopy::cloneToPc(bool copyFiles)
{
    Q_UNUSED(copyFiles) // the documents of a portable copy stay on the stick
    const data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return false;
    auto job = std::make_shared<Job>();
    job->toUsb = false;
    job->program = programFilesOf(programFile());
    job->target = pcProgramTarget();
    // The settings come from the Settings folder beside the program, which is where a USB clone
    // puts them.
    job->settingsSource = QDir(job->program.folder).filePath(kSettingsFolder);
    job->settingsTarget = settings->installedSettingsFolder();
    start(job);
    return true;
}

void PortableCopy::start(const std::shared_ptr<Job>& job)
{
    // m_running counts the jobs in flight, so the page is restored only when the last of them
    // ends.
    ++m_running;
    ProgressPage* page = m_host.progressPage;
    if (page) {
        // The bar is created on first use as a child of the page and is reused by later copies.
        if (!m_bar) {
            m_bar = new QProgressBar(page);
            m_bar->setObjectName(QStringLiteral("copyProgressBar"));
            m_bar->setRange(0, 100);
            m_bar->setFixedWidth(320);
            m_bar->setAccessibleName(m_context.languageText(TextId::Copying));
            page->addBelowIndicator(m_bar);
        }
        m_bar->setValue(0);
        m_bar->show();
        page->showActivity(m_context.languageText(TextId::Copying));
        page->runIndicator(true);
    }
    if (m_host.showProgressPage)
        m_host.showProgressPage();
    // Processing events lets the progress page paint before the worker starts.
    QCoreApplication::processEvents();

    const ResultDispatcher dispatch = defaultDispatcher();
    // The shared Job outlives this call in the worker's lambda; the QPointer turns dispatched
    // calls into no-ops if this object is gone.
    QPointer<PortableCopy> self(this);
    WorkerThreads::start([job, dispatch, self] {
        Progress progress;
        progress.report = [dispatch, self](int percent) {
            // Each percentage is posted through dispatch to run on the window's side instead of
            // the worker thread.
            dispatch([self, percent] {
                if (self)
                    self->showProgress(percent);
            });
        };
        // An exception from either worker becomes a failure carrying its message.
        try {
            if (job->toUsb)
                copyToUsb(job, progress);
            else
                copyToPc(job, progress);
        } catch (const std::exception& error) {
            job->success = false;
            job->errors << QString::fromUtf8(error.what());
        }
        dispatch([self, job] {
            if (self)
                self->end(job);
        });
    });
}

void PortableCopy::showProgress(int percent)
{
    if (m_bar)
        m_bar->setValue(percent);
}

void PortableCopy::end(const std::shared_ptr<Job>& job)
{
    --m_running;
    // The bar and the indicator stop only when no other copy is running.
    if (m_running == 0) {
        if (m_bar)
            m_bar->hide();
        if (m_host.progressPage) {
            m_host.progressPage->runIndicator(false);
            // The page serves the encryption too, under its own heading.
            m_host.progressPage->showActivity(text(TextId::PleaseWait));
        }
        if (m_host.showSettingsPage)
            m_host.showSettingsPage();
    }
    QString report;
    if (job->success) {
        // The path shown is the clone folder for USB, the bundle folder on the PC, or the program
        // file on the desktop.
        const QString shown = job->toUsb
            ? job->target
            : (job->program.bundle ? job->target : QDir(job->target).filePath(job->program.programName));
        report = m_context.languageText(TextId::CopyFinished) + kCrLf + QDir::toNativeSeparators(shown);
        platform::showInExplorer(shown);
        m_context.userDialogs().showInfo(report);
    } else {
        report = text(TextId::Error) + kCrLf + job->errors.join(kCrLf);
        m_context.userDialogs().showInfo(report);
    }
    // finished carries the same report text the user was shown.
    emit finished(job->success, job->target, report);
}

} // namespace quorvel::ui
