/*
 * Carries out the disk steps behind backups, restores, exports and installs, and puts a new file
 * in place of an old one without losing the old one. ContactFiles wraps copy, rename and remove as
 * overridable calls that return success. The contact_files helpers call them through a
 * ContactFiles reference and turn a failing step into a ContactFailure carrying an outcome kind.
 * placeCopy and replaceDatabaseFile both finish a complete file before renaming it over the
 * target, and settleSideFile clears what an interrupted replacement left. outcomeOf maps any
 * exception back to a ContactOutcome.
 */
#include "ContactFiles.h"

#include "FileUtils.h"
#include "OutputFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace quorvel::data {

bool ContactFiles::copyFile(const QString& from, const QString& to)
{
    // The copy is about to replace a file; it reaches the disk before the rename does.
    try {
        platform::copyFileContents(from, to);
        return true;
    } catch (const platform::FileWriteError&) {
        // Only a write failure becomes false; any other exception reaches the caller.
        return false;
    }
}

bool ContactFiles::renameFile(const QString& from, const QString& to)
{
    std::error_code error;
    // The non-throwing overload reports failure through `error` instead of raising it.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

bool ContactFiles::removeFile(const QString& path)
{
    // A file that is already absent counts as removed, so removing twice still succeeds.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

namespace contact_files {

using Kind = ContactOutcome::Kind;

TemporaryFile::TemporaryFile(const QString& target)
{
    try {
        // The reservation is made in the target's own folder, so the later rename stays within one
        // file system.
        platform::OutputFolder folder(QFileInfo(target).absolutePath());
        m_file = folder.createFile();
        m_file->finish();
    } catch (const platform::FileWriteError& error) {
        // A failure to reserve names the target, not the temporary path that was never made.
        fail(Kind::FileStep, target, error.message());
    }
}

TemporaryFile::~TemporaryFile() = default;

QString TemporaryFile::path() const
{
    return m_file->temporaryPath();
}

void fail(ContactOutcome::Kind kind, const QString& path, const QString& reason)
{
    throw ContactFailure(ContactOutcome::failed(kind, path, reason));
}

void requireFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        fail(Kind::FileMissing, file);
}

void stampNow(const QString& path)
{
    const QDateTime now = QDateTime::currentDateTime();
    platform::setFileTimes(path, now, now, now);
}

void makeWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

QString sideFilePath(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    // completeBaseName drops only the last suffix, so "/data/contacts.db" gives
    // "/data/contacts.bak" and "/data/a.b.db" gives "/data/a.b.bak".
    return info.path() + '/' + info.completeBaseName() + QStringLiteral(".bak");
}

void settleSideFile(ContactFiles& files, const QString& databasePath)
{
    const QString side = sideFilePath(databasePath);
    if (!QFileInfo::exists(side))
        return;
    makeWritable(side);
    const bool settled
        = QFileInfo::exists(databasePath) ? files.removeFile(side) : files.renameFile(side, databasePath);
    if (!settled)
        fail(Kind::FileStep, side, QStringLiteral("the side file of an earlier run cannot be cleared"));
}

void placeCopy(ContactFiles& files, const QString& from, const QString& target, const std::optional<QString>& password,
               const OpensCheck& opens, bool stampTimes)
{
    requireFile(from);
    TemporaryFile copy(target);
    // The size comparison catches a copy that reported success but came out shorter than its
    // source.
    if (!files.copyFile(from, copy.path()) || QFileInfo(copy.path()).size() != QFileInfo(from).size())
        fail(Kind::FileStep, target, QStringLiteral("cannot copy %1").arg(from));
    // The copy is opened, not the source, so what is checked is exactly what gets renamed; the
    // failure still names the source.
    if (password && !opens(copy.path(), *password))
        fail(Kind::DoesNotOpen, from);
    if (stampTimes)
        stampNow(copy.path());
    // Until this rename the target is untouched; on any failure before it, the TemporaryFile
    // removes the copy as it leaves scope.
    if (!files.renameFile(copy.path(), target))
        fail(Kind::FileStep, target, QStringLiteral("cannot replace it"));
}

bool replaceDatabaseFile(ContactFiles& files, const QString& newFile, const QString& databasePath,
                         const QString& password, const OpensCheck& opens)
{
    // The new file is checked before anything moves, so a file that does not open never displaces
    // the database.
    if (!opens(newFile, password))
        return false;
    const QString side = sideFilePath(databasePath);
    const bool hadDatabase = QFileInfo::exists(databasePath);
    // The old database moves aside first; a stop between this rename and the next leaves only the
    // side file, which settleSideFile puts back.
    if (hadDatabase && !files.renameFile(databasePath, side))
        return false;
    if (!files.renameFile(newFile, databasePath)) {
        if (hadDatabase)
            files.renameFile(side, databasePath);
        return false;
    }
    // A second check on the final path confirms that the file now in place opens, not just the one
    // before the rename.
    if (!opens(databasePath, password)) {
        if (hadDatabase)
            files.renameFile(side, databasePath);
        else
            files.removeFile(databasePath);
        return false;
    }
    // A side file that stays here is removed by settleSideFile on a later run, because the
    // database then exists.
    if (hadDatabase)
        files.removeFile(side);
    return true;
}

std::unique_ptr<ReceivedDatabase> openReceived(const QString& file, const QString& password,
                                               const QList<ExpectedTable>& tables)
{
    try {
        return std::make_unique<ReceivedDatabase>(file, password, tables);
    } catch (const ReceivedFileRefused& error) {
        // Only a content refusal becomes NotAContactFile; a file that does not open passes on as
        // ReceivedFileRefused.
        if (error.kind() != ReceivedFileRefused::Kind::NotExpected)
            throw;
        fail(Kind::NotAContactFile, error.file(), error.reason());
    }
}

ContactOutcome outcomeOf(const std::exception& error, const QString& path)
{
    // A ContactFailure already carries its outcome; DbError becomes Statement on the given path,
    // and anything else FileStep with the exception's text.
    if (const auto* failure = dynamic_cast<const ContactFailure*>(&error))
        return failure->outcome();
    if (const auto* refused = dynamic_cast<const ReceivedFileRefused*>(&error)) {
        const Kind kind
            = refused->kind() == ReceivedFileRefused::Kind::NotExpected ? Kind::NotAContactFile : Kind::DoesNotOpen;
        return ContactOutcome::failed(kind, refused->file(), refused->reason());
    }
    if (const auto* database = dynamic_cast<const DbError*>(&error))
        return ContactOutcome::failed(Kind::Statement, path, database->message());
    return ContactOutcome::failed(Kind::FileStep, path, QString::fromUtf8(error.what()));
}

} // namespace contact_files

} // namespace quorvel::data
