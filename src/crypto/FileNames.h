#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

// Peer ID used in names and folders when no contact applies.
inline const QString NoSpecificUser = QStringLiteral("nsu");

// The longest file name (in UTF-8 bytes) the file systems we write to take.
constexpr qsizetype MaxFileNameBytes = 255;

// Reduces a name that comes from outside (a package's file list) to a bare
// file name: only its last component is kept, whatever separators it uses.
// Returns an empty string when nothing usable remains ("", ".", "..", a name
// with control characters, or one longer than MaxFileNameBytes).
QString SafeFileName(const QString& name);

// A name from outside as it may be shown in a message: control characters
// escaped (never sent raw to a terminal), and cut short when it is long.
QString ShownName(const QString& name);

// A user ID made safe to stand in a file or folder name: separators and
// control characters become "_", "." and ".." are refused.
QString SafeIdComponent(const QString& id);

// The package name for a day, without counter: date_own-peer_msg[counter].aes
QString PackageFileName(const QDate& date, const QString& ownId, const QString& peerId, int counter);

// Names of the copies written by the text operations and of an "img" entry.
QString EncryptedTextCopyName(const QDateTime& when); // 2022-03-07.142509plain.aes
QString DecryptedTextCopyName(const QDateTime& when, const QString& suffix); // 2022-03-07-142509 + suffix
QString ImageEntryFileName(const QDateTime& when); // img_20220307-142509.jpg

} // namespace quorvel
