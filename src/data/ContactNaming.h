#pragma once

#include <QString>

namespace quorvel::data {

// How a person or group is named where people read it: "Ada Lovelace (ada_l)", or "Ada Lovelace" when there is no
// user ID, never an empty pair of brackets.
QString contactCaption(const QString& firstName, const QString& lastName, const QString& userId);

// A user ID made from the names for somebody who has none yet: lower case, words joined by "_", only characters a
// user ID may hold ("Ada Lovelace" gives "ada_lovelace", "Jean-Luc O'Neil" gives "jean-luc_o_neil"). Empty when the
// names leave nothing usable.
QString proposedUserId(const QString& firstName, const QString& lastName);

// A user ID as a contact or the user may have it: none at all (blank counts as none) or a valid one.
bool isAcceptableUserId(const QString& userId);

// The user ID to keep: a blank one becomes empty, any other stays as typed.
QString storedUserId(const QString& userId);

} // namespace quorvel::data
