/*
 * Wipes files and folder trees. Each file is overwritten in place beyond its length with fast
 * pseudo-random bytes, renamed to a random name in its folder and deleted. A folder is walked
 * through the platform listing: files are wiped, links are removed without being followed, and
 * sub-folders are recursed into. Only when nothing failed are its emptied sub-folders renamed and
 * removed, children before parents. The noise and the temporary names come from a per-thread
 * xoshiro generator seeded from std::random_device. Failures return false and add a reason line to
 * problems, except for a file that cannot be opened, which throws WipeOpenError.
 */
#include "SecureWipe.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "FileWipe.h"

#include <cstdint>
#include <random>

namespace quorvel {

namespace {

// Fast non-cryptographic generator (xoshiro256**): wiping needs noise, not
// secrecy, and must keep up with the disk.
class FastRandom
{
public:
    FastRandom()
    {
        std::random_device device;
        std::seed_seq seed {device(), device(), device(), device(), device(), device()};
        // seed_seq spreads the six device words over eight 32-bit words, which fill all four
        // 64-bit state words.
        seed.generate(reinterpret_cast<std::uint32_t*>(m_s), reinterpret_cast<std::uint32_t*>(m_s + 4));
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    int between(int low, int high)
    {
        // Inclusive at both ends: between(1000, 1999) yields one of 1000 values.
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }

    void fill(unsigned char* data, qint64 length)
    {
        // Each word gives 8 bytes, lowest byte first, and the last word is cut short. For example,
        // length 10 takes two words: 8 bytes, then 2.
        for (qint64 i = 0; i < length; i += 8) {
            const std::uint64_t value = next();
            for (int b = 0; b < 8 && i + b < length; ++b) {
                data[i + b] = static_cast<unsigned char>(value >> (8 * b));
            }
        }
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_s[4];
};

FastRandom& randomGenerator()
{
    // thread_local gives each thread its own state, so concurrent wipes need no lock.
    thread_local FastRandom generator;
    return generator;
}

QString temporaryFileName()
{
    return QString::number(randomGenerator().between(1000, 1999)) + QStringLiteral(".tmp");
}

QString temporaryFolderName()
{
    const QTime now = QTime::currentTime();
    // Minute, second and millisecond are appended unpadded: 20417 at 12:05:09.042 gives
    // tmp_204175942.
    return QStringLiteral("tmp_") + QString::number(randomGenerator().between(20000, 20999))
        + QString::number(now.minute()) + QString::number(now.second()) + QString::number(now.msec());
}

// Every sub-folder below root, parents before their children.
QStringList subfoldersOf(const QString& root)
{
    QStringList folders;
    const QFileInfoList children
        = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& child : children) {
        // Links to folders are not followed, so the list stays below root.
        if (child.isSymLink()) {
            continue;
        }
        folders.append(child.filePath());
        folders.append(subfoldersOf(child.filePath()));
    }
    return folders;
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

} // namespace

WipeOpenError::WipeOpenError(const QString& path)
    : std::runtime_error("Cannot open file \"" + path.toStdString() + "\"")
    , m_path(path)
{
}

qint64 Wipe::extendedLength(qint64 size)
{
    // The result is always more than one step beyond the size and never under 2097152. Size 0
    // gives 2097152, and size 3000000 gives (370 + 2) * 8096 = 3011712.
    return qMax((size / ExtensionStep + 2) * ExtensionStep, MinimumWipedLength);
}

bool wipeFile(const QString& path)
{
    return wipeFile(path, nullptr);
}

bool wipeFile(const QString& path, QStringList* problems)
{
    const auto report = [problems](const QString& problem) {
        if (problems) {
            problems->append(problem);
        }
        return false;
    };
    const platform::OverwriteOutcome outcome = platform::overwriteInPlace(
        path, &Wipe::extendedLength, [](unsigned char* block, qint64 length) { randomGenerator().fill(block, length); },
        Wipe::BlockSize);
    switch (outcome.result) {
    case platform::OverwriteResult::Overwritten:
        break;
    case platform::OverwriteResult::CannotOpen:
        // This is not a false return: the exception leaves a folder wipe at once.
        throw WipeOpenError(path);
    case platform::OverwriteResult::SharedData:
        // Overwriting would change the file under its other names, possibly outside the wiped tree.
        if (!QFile::remove(path)) {
            return report(QStringLiteral("%1: cannot remove it").arg(path));
        }
        return report(QStringLiteral("%1: not overwritten, since other hard links share its data; this name is "
                                     "removed, the data lives on under the others")
                          .arg(path));
    case platform::OverwriteResult::Failed:
        return report(
            QStringLiteral("%1: cannot overwrite it: %2").arg(path, platform::errorText(outcome.errorNumber)));
    }
    const QFileInfo info(path);
    const QString temporary = info.dir().filePath(temporaryFileName());
    // Anything already at the random name is removed so the rename can succeed. isSymLink catches
    // a link whose target is gone, which exists() reports as absent.
    if (QFileInfo(temporary).isSymLink() || QFileInfo::exists(temporary)) {
        if (!QFile::remove(temporary)) {
            return report(QStringLiteral("%1: cannot make room to rename %2").arg(temporary, path));
        }
    }
    // The data is already overwritten here; the name that finally gets deleted is the random one,
    // not the original.
    if (!QFile::rename(path, temporary)) {
        return report(QStringLiteral("%1: overwritten, but cannot rename it").arg(path));
    }
    QThread::msleep(10);
    if (!QFileInfo::exists(temporary) || !QFile::remove(temporary)) {
        return report(QStringLiteral("%1: overwritten, but cannot delete it").arg(temporary));
    }
    return true;
}

bool wipeFolder(const QString& path)
{
    return wipeFolder(path, nullptr);
}

namespace {

// Wipes every file below folder; counts what could not be wiped (with the reason in problems). A folder that
// cannot be read is a failure: the files in it would survive.
int wipeBelow(const QString& folder, QStringList* problems)
{
    const platform::FolderListing listing = platform::listFolder(folder);
    if (listing.errorNumber != 0) {
        if (problems) {
            problems->append(
                QStringLiteral("%1: cannot read the folder: %2").arg(folder, platform::errorText(listing.errorNumber)));
        }
        // One failure counts for the whole folder, however many files it holds.
        return 1;
    }
    int failures = 0;
    for (const QString& file : listing.files) {
        if (!wipeFile(file, problems)) {
            ++failures;
        }
    }
    // A link is removed as it is: overwriting through it would destroy whatever it points at, possibly outside
    // this folder; a linked folder is never entered.
    for (const QString& link : listing.links) {
        if (!QFile::remove(link)) {
            if (problems) {
                problems->append(QStringLiteral("%1: cannot remove the link").arg(link));
            }
            ++failures;
        }
    }
    // Sub-folders are wiped after this folder's own files and links, and each adds its own
    // failures.
    for (const QString& child : listing.folders) {
        failures += wipeBelow(child, problems);
    }
    return failures;
}

} // namespace

bool wipeFolder(const QString& path, QStringList* problems)
{
    if (wipeBelow(path, problems) > 0) {
        return false;
    }
    removeEmptySubfolders(path);
    return true;
}

int countFiles(const QString& path)
{
    return static_cast<int>(filesBelow(path).size());
}

void removeEmptySubfolders(const QString& path)
{
    // The list is taken once. Children follow their parents, so walking it backwards empties a
    // child before its parent is checked.
    const QStringList folders = subfoldersOf(path);
    const QString self = QFileInfo(path).absoluteFilePath();
    // Each pass retries folders that could not be removed before; one already gone fails the isDir
    // test and is skipped.
    for (int pass = 0; pass < Wipe::FolderPasses; ++pass) {
        for (qsizetype i = folders.size() - 1; i >= 0; --i) {
            const QFileInfo info(folders.at(i));
            if (!info.isDir() || info.absoluteFilePath() == self) {
                continue;
            }
            QDir folder(info.filePath());
            if (!folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                continue;
            }
            QDir parent = info.dir();
            QString temporary;
            // Names are drawn until one is free in the parent.
            do {
                temporary = temporaryFolderName();
            } while (parent.exists(temporary));
            if (parent.rename(info.fileName(), temporary)) {
                // The renamed, empty folder gets owner read, write and execute permissions before
                // rmdir; a failed rename leaves it as it was.
                QFile::setPermissions(parent.filePath(temporary),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                parent.rmdir(temporary);
            }
        }
    }
}

} // namespace quorvel
