#include "DocumentsMove.h"

#include "OutputFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace quorvel::data {
namespace {

// The folder with every link resolved, so that one folder reached by two ways is seen as one. A new folder may
// not exist yet: its nearest existing parent is resolved and the rest kept as written.
QString cleanRoot(const QString& root)
{
    if (root.isEmpty())
        return {};
    QString existing = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        missing.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((resolved.isEmpty() ? existing : resolved) + QLatin1Char('/')
                           + missing.join(QLatin1Char('/')));
}

bool inside(const QString& folder, const QString& root)
{
    return folder == root || folder.startsWith(root + QLatin1Char('/'));
}

} // namespace

DocumentsMove::DocumentsMove(QString oldRoot, QString newRoot)
    : m_oldRoot(cleanRoot(oldRoot))
    , m_newRoot(cleanRoot(newRoot))
{
}

const QStringList& DocumentsMove::keptFolders()
{
    static const QStringList folders
        = {QStringLiteral("Backup"), QStringLiteral("Decrypted"), QStringLiteral("Encrypted"),
           QStringLiteral("ExportDB"), QStringLiteral("Incoming")};
    return folders;
}

bool DocumentsMove::possible() const
{
    return !m_oldRoot.isEmpty() && !m_newRoot.isEmpty() && !inside(m_newRoot, m_oldRoot)
        && !inside(m_oldRoot, m_newRoot);
}

QStringList DocumentsMove::filesToMove() const
{
    QStringList files;
    if (!possible())
        return files;
    for (const QString& folder : keptFolders()) {
        const QString path = QDir(m_oldRoot).filePath(folder);
        // A kept folder that is a link leads elsewhere: what lies there is not ours to move.
        if (QFileInfo(path).isSymLink())
            continue;
        QDirIterator it(path, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

QStringList DocumentsMove::linkedFolders() const
{
    QStringList links;
    for (const QString& folder : keptFolders()) {
        const QFileInfo path(QDir(m_oldRoot).filePath(folder));
        if (path.isSymLink())
            links << path.filePath() + QStringLiteral(" → ") + path.symLinkTarget();
    }
    return links;
}

int DocumentsMove::countFiles() const
{
    return static_cast<int>(filesToMove().size());
}

DocumentsMove::Outcome DocumentsMove::run() const
{
    Outcome outcome;
    for (const QString& source : filesToMove())
        moveFile(source, outcome);
    for (const QString& link : linkedFolders())
        outcome.failures << link + QStringLiteral(": a link to another folder; what it holds stays there");
    // Folders left empty go; the kept folders themselves stay, as the program made them.
    for (const QString& folder : keptFolders()) {
        if (QFileInfo(QDir(m_oldRoot).filePath(folder)).isSymLink())
            continue;
        QDirIterator it(QDir(m_oldRoot).filePath(folder), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        QStringList below;
        while (it.hasNext())
            below.prepend(it.next());
        for (const QString& empty : std::as_const(below))
            QDir().rmdir(empty);
    }
    return outcome;
}

void DocumentsMove::moveFile(const QString& source, Outcome& outcome) const
{
    const QString relative = QDir(m_oldRoot).relativeFilePath(source);
    const QFileInfo target(QDir(m_newRoot).filePath(relative));
    try {
        platform::makeFolders(target.absolutePath());
        platform::OutputFolder folder(target.absolutePath());
        std::unique_ptr<platform::OutputFile> copy = folder.createFile();
        copy->copyFrom(source);
        if (!copy->commit(folder.freeName(target.fileName()), platform::CommitMode::NeverReplace))
            throw platform::FileWriteError(QStringLiteral("cannot name"), target.filePath(), EEXIST);
    } catch (const platform::FileWriteError& error) {
        outcome.failures << error.message();
        return;
    }
    // The copy is complete on the disk; only now may the original go.
    QFile original(source);
    if (!original.remove()) {
        outcome.failures << source + QStringLiteral(": ") + original.errorString();
        return;
    }
    ++outcome.moved;
}

} // namespace quorvel::data
