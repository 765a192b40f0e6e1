/*
 * Derives every package and text folder from the documents root and the peer, and hands the engine
 * requests with those folders already filled in. ArchiveCopy keeps its state in one heap object
 * shared with its background thread. begin starts the copy at most once. keep waits for it,
 * commits it under the package's name and then finishes. drop, or the destructor, only finishes.
 * finish runs once: it joins the thread, releases the file and folder objects, and, unless the
 * copy was committed, removes the folders the copy itself created.
 */
#include "PackageFolders.h"

#include "FileNames.h"
#include "OutputFolder.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <thread>

namespace quorvel::data {
namespace {

const QString PlainTextFolder = QStringLiteral("Plaintextmsg");

QString joined(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The folders of path that do not exist yet, outermost first.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    // Walks up from the cleaned path until it reaches an existing folder; for "/a/b/c" with only
    // "/a" present this gives "/a/b", "/a/b/c". The parent of a root is the root itself, so the
    // loop stops there.
    for (QString folder = QDir::cleanPath(path); !folder.isEmpty() && !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

} // namespace

PackageFolders::PackageFolders(const QString& documentsRoot)
    : m_documentsRoot(documentsRoot)
{
}

QString PackageFolders::peerFolder(const QString& parent, const QString& peer)
{
    // An empty peer becomes NoSpecificUser before it is made safe, so "no peer" and the literal ID
    // share one folder.
    return joined(parent, safeIdComponent(peer.isEmpty() ? NoSpecificUser : peer));
}

QString PackageFolders::sentPackages(const QString& peer) const
{
    return peerFolder(joined(m_documentsRoot, QStringLiteral("Encrypted")), peer);
}

QString PackageFolders::sentTextCopies(const QString& peer) const
{
    return joined(peerFolder(joined(m_documentsRoot, QStringLiteral("Encrypted/Encrypted")), peer), PlainTextFolder);
}

QString PackageFolders::newDecryptedFolder(const QString& peer, const QDateTime& now) const
{
    // The stamp has minute resolution, so two packages opened in the same minute would collide;
    // when STAMP exists the loop tries STAMP-1, STAMP-2 and so on until a free name is found.
    const QString stamp = joined(peerFolder(joined(m_documentsRoot, QStringLiteral("Decrypted")), peer),
                                 now.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    QString folder = stamp;
    for (int counter = 1; QFileInfo::exists(folder); ++counter)
        folder = stamp + QLatin1Char('-') + QString::number(counter);
    return folder;
}

QString PackageFolders::receivedTextMessages(const QString& peer) const
{
    return joined(peerFolder(joined(m_documentsRoot, QStringLiteral("Decrypted")), peer), PlainTextFolder);
}

QString PackageFolders::receivedPackages(const QString& peer) const
{
    return peerFolder(joined(m_documentsRoot, QStringLiteral("Incoming")), peer);
}

QString PackageFolders::receivedTexts(const QString& peer) const
{
    return joined(receivedPackages(peer), PlainTextFolder);
}

PackageNamer PackageFolders::packageNamer(const QString& ownId, const QString& peer)
{
    // ownId and peer are captured by value, and the date is read on each call, not when the namer
    // is made.
    return [ownId, peer](int counter) { return packageFileName(QDate::currentDate(), ownId, peer, counter); };
}

EncryptTextRequest PackageFolders::encryptText(const QString& peer) const
{
    EncryptTextRequest request;
    request.copyFolder = sentTextCopies(peer);
    return request;
}

EncryptFilesRequest PackageFolders::encryptFiles(const QString& ownId, const QString& peer) const
{
    EncryptFilesRequest request;
    request.packageFolder = sentPackages(peer);
    request.packageName = packageNamer(ownId, peer);
    return request;
}

DecryptTextRequest PackageFolders::decryptText(const QString& peer) const
{
    DecryptTextRequest request;
    request.messageCopyFolder = receivedTextMessages(peer);
    request.textCopyFolder = receivedTexts(peer);
    return request;
}

DecryptFileRequest PackageFolders::decryptFile(const QString& package, const QString& outputFolder,
                                               const QString& peer) const
{
    DecryptFileRequest request;
    request.package = package;
    request.outputFolder = outputFolder;
    // The archive is shared, so the request can outlive this object; it copies the package into
    // Incoming/PEER under the package's own file name.
    request.archive = std::make_shared<ArchiveCopy>(receivedPackages(peer), package);
    return request;
}

struct ArchiveCopy::State
{
    QString folderPath;
    QString packagePath;
    QString name;
    // Shared by begin and wait. wait's empty call marks the flag if begin never ran, so a later
    // begin starts no thread. If begin is running at that moment, call_once blocks until the
    // thread has been assigned.
    std::once_flag started;
    std::thread thread;
    QStringList madeFolders;
    std::unique_ptr<platform::OutputFolder> folder;
    std::unique_ptr<platform::OutputFile> file;
    // committed is set only by keep; finished makes a second finish a no-op.
    bool committed = false;
    bool finished = false;

    void wait()
    {
        std::call_once(started, [] {});
        if (thread.joinable())
            thread.join();
    }

    void make()
    {
        try {
            // The missing folders are recorded before they are made, so finish removes only
            // folders this copy created.
            madeFolders = missingFolders(folderPath);
            platform::makeFolders(folderPath, platform::FolderAccess::OwnerOnly);
            folder = std::make_unique<platform::OutputFolder>(folderPath);
            // A file of that name already exists: nothing is copied and file stays null, so keep
            // commits nothing.
            if (folder->exists(name))
                return;
            file = folder->createFile();
            file->copyFrom(packagePath);
            file->finish();
        } catch (const std::exception&) {
            // Any failure drops the partial file; the recorded folders are still removed by
            // finish.
            file.reset();
        }
    }

    // Everything but a committed copy goes, and the folders made for it when they are empty: nothing of anybody
    // else's goes.
    void finish()
    {
        if (finished)
            return;
        finished = true;
        wait();
        // The file is released before the folder object it was created in.
        file.reset();
        folder.reset();
        if (!committed) {
            // Innermost first, so a parent becomes empty once its child is gone. rmdir removes
            // only empty folders, so a folder that holds anything else stays.
            for (auto made = madeFolders.crbegin(); made != madeFolders.crend(); ++made)
                QDir().rmdir(*made);
        }
    }
};

ArchiveCopy::ArchiveCopy(const QString& folderPath, const QString& packagePath)
    : m_state(std::make_unique<State>())
{
    m_state->folderPath = folderPath;
    m_state->packagePath = packagePath;
    m_state->name = QFileInfo(packagePath).fileName();
}

// After keep or drop this does nothing, because finish has already run.
ArchiveCopy::~ArchiveCopy()
{
    m_state->finish();
}

void ArchiveCopy::begin()
{
    State& state = *m_state;
    // The thread refers to State by reference. That stays valid because the object cannot be
    // copied and its destructor joins the thread before State goes.
    std::call_once(state.started, [&state] { state.thread = std::thread([&state] { state.make(); }); });
}

void ArchiveCopy::keep()
{
    // A copy that was never started is started here and waited for, so keep also works without an
    // earlier begin.
    begin();
    m_state->wait();
    try {
        // Commits only a finished copy, never over an existing name; if commit throws, committed
        // stays false.
        m_state->committed = m_state->file && m_state->file->commit(m_state->name, platform::CommitMode::NeverReplace);
    } catch (const std::exception&) {
    }
    m_state->finish();
}

void ArchiveCopy::drop()
{
    // Waits for a running copy, then removes it and the folders made for it, since nothing was
    // committed.
    m_state->finish();
}

} // namespace quorvel::data
