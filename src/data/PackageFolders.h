#pragma once

#include "PackageEngine.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace quorvel::data {

// Where packages and texts are kept below the documents folder, and what new packages are called. A peer is a user
// ID; an empty one stands for nobody in particular ("nsu"). Each folder is named after the peer, made safe for a
// file name.
//
//   Encrypted/PEER/date_OWN-PEER_msg[N].aes        packages sent
//   Encrypted/Encrypted/PEER/Plaintextmsg/         copies of the texts sent (the place they have always had)
//   Decrypted/PEER/yyyy-MM-dd-HHmm[-N]/            what one opened package held
//   Decrypted/PEER/Plaintextmsg/                   the messages of opened texts
//   Incoming/PEER/                                 copies of opened packages
//   Incoming/PEER/Plaintextmsg/                    copies of opened texts
class PackageFolders
{
public:
    explicit PackageFolders(const QString& documentsRoot);

    QString sentPackages(const QString& peer) const;
    QString sentTextCopies(const QString& peer) const;
    // A folder for one package to be opened now, that does not exist yet.
    QString newDecryptedFolder(const QString& peer, const QDateTime& now) const;
    QString receivedTextMessages(const QString& peer) const;
    QString receivedPackages(const QString& peer) const;
    QString receivedTexts(const QString& peer) const;

    // The folder PEER below parent.
    static QString peerFolder(const QString& parent, const QString& peer);
    // date_OWN-PEER_msg[N].aes for the day the package is stored.
    static PackageNamer packageNamer(const QString& ownId, const QString& peer);

    // The requests with their folders filled in; the caller adds the password and the content.
    EncryptTextRequest encryptText(const QString& peer) const;
    EncryptFilesRequest encryptFiles(const QString& ownId, const QString& peer) const;
    DecryptTextRequest decryptText(const QString& peer) const;
    // Opening package into outputFolder, its copy kept in Incoming/PEER.
    DecryptFileRequest decryptFile(const QString& package, const QString& outputFolder, const QString& peer) const;

private:
    QString m_documentsRoot;
};

// The copy of an opened package kept in the archive folder. It is made while the package is being opened, as soon
// as the package has shown itself genuine, so that copying and its way to the disk overlap with decrypting; the
// file system makes it where it can (a clone, or inside the kernel). It only gets its name when the whole opening
// succeeded, never replaces a file of that name, and otherwise leaves nothing behind, not even the folders made for
// it.
class ArchiveCopy : public PackageArchive
{
public:
    ArchiveCopy(const QString& folderPath, const QString& packagePath);
    ~ArchiveCopy() override;
    ArchiveCopy(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(const ArchiveCopy&) = delete;

    // Starts the copy on a thread of its own; from any thread, once.
    void begin() override;
    void keep() override;
    void drop() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace quorvel::data
