#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel::data {

// Moves what the program keeps below one documents folder (packages, backups, exported contacts, received and
// decrypted files) below another when the user chooses a new one. Each file is written anew through the output
// folder, complete under its final name, before its original goes; a name already taken in the new place gets a
// free one, so nothing there is replaced. Links and hidden files (temporaries) are left where they are.
class DocumentsMove
{
public:
    struct Outcome
    {
        int moved = 0;
        // "path: reason" for each file that stays where it was.
        QStringList failures;
    };

    DocumentsMove(QString oldRoot, QString newRoot);

    // False when the folders are the same (also when reached through a link) or one lies inside the other: moving
    // would take files into themselves.
    bool possible() const;
    // The files waiting in the old folders.
    int countFiles() const;
    // Runs on any thread; each file is its own step, so one that fails leaves the others to be moved.
    Outcome run() const;

    // The folders below the documents root that hold the user's files.
    static const QStringList& keptFolders();

private:
    QStringList filesToMove() const;
    // Kept folders that are links, as "link → target".
    QStringList linkedFolders() const;
    void moveFile(const QString& source, Outcome& outcome) const;

    QString m_oldRoot;
    QString m_newRoot;
};

} // namespace quorvel::data
