/*
 * Builds a readable caption and a proposed user ID from a person's names, and decides how a typed
 * user ID is accepted and stored. Throughout, a blank value means none.
 */
#include "ContactNaming.h"

#include "QuorvelSettings.h"

#include <QStringList>

namespace quorvel::data {

QString contactCaption(const QString& firstName, const QString& lastName, const QString& userId)
{
    QStringList names;
    // Blank parts are dropped, so ("", "Lovelace", "ada_l") gives "Lovelace (ada_l)" with no
    // leading space.
    for (const QString& part : {firstName.trimmed(), lastName.trimmed()}) {
        if (!part.isEmpty())
            names << part;
    }
    QString caption = names.join(QLatin1Char(' '));
    const QString id = userId.trimmed();
    if (!id.isEmpty())
        caption += (caption.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + id + QLatin1Char(')');
    return caption;
}

QString proposedUserId(const QString& firstName, const QString& lastName)
{
    // Letters, digits and "-" stay; everything else separates words.
    QString proposal;
    bool pendingSeparator = false;
    // The joining space makes the last name start a new word.
    for (const QChar c : firstName + QLatin1Char(' ') + lastName) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-')) {
            // Separators before the first kept character are ignored and runs of them give one
            // "_": "  Ada  Lovelace" gives "ada_lovelace".
            if (pendingSeparator && !proposal.isEmpty())
                proposal += QLatin1Char('_');
            proposal += c.toLower();
            pendingSeparator = false;
        } else {
            pendingSeparator = true;
        }
    }
    // The result still has to pass the settings' rule, else it is empty.
    return QuorvelSettings::isValidUserId(proposal) ? proposal : QString();
}

bool isAcceptableUserId(const QString& userId)
{
    return storedUserId(userId).isEmpty() || QuorvelSettings::isValidUserId(userId);
}

QString storedUserId(const QString& userId)
{
    // A non-blank ID is kept untrimmed.
    return userId.trimmed().isEmpty() ? QString() : userId;
}

} // namespace quorvel::data
