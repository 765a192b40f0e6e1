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
// with control characters, or one longer than MaxFileNameBytes). A name that
// looks like one of our temporaries (".quorvel-PID-XXXXXX.part") gets a "_" in
// front, so that it is never taken for one.
QString safeFileName(const QString& name);

// A name from outside as it may be shown in a message: control characters
// escaped (never sent raw to a terminal), and cut short when it is long.
QString shownName(const QString& name);

// A user ID made safe to stand in a file or folder name: separators and
// control characters become "_", "." and ".." are refused.
QString safeIdComponent(const QString& id);

// The package name for a day: date_own-peer_msg[counter].aes, or date_peer_msg[counter].aes for a sender without a
// user ID. An empty peer counts as NoSpecificUser.
QString packageFileName(const QDate& date, const QString& ownId, const QString& peerId, int counter);

// The name of a file that shares one contact: prefix_id_receiver.pwl ("Contact_anna_bob.pwl"); without an ID
// prefix_receiver.pwl. An empty receiver counts as NoSpecificUser.
QString sharedContactFileName(const QString& prefix, const QString& contactId, const QString& receiverId);

// The name of an exported contact database: DB_own_date_receiver.pwl, or DB_date_receiver.pwl for a user without a
// user ID. An empty receiver counts as NoSpecificUser.
QString databaseExportFileName(const QString& ownId, const QDate& date, const QString& receiverId);

// Names of the copies written by the text operations and of an "img" entry.
QString encryptedTextCopyName(const QDateTime& when); // 2022-03-07.142509plain.aes
QString decryptedTextCopyName(const QDateTime& when, const QString& suffix); // 2022-03-07-142509 + suffix
QString imageEntryFileName(const QDateTime& when); // img_20220307-142509.jpg

} // namespace quorvel
