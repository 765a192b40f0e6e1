/*
 * Turns a contact outcome into a message built from language texts, filling in the file and the
 * reason where the text has places for them. It also shows the one outcome a list rebuild can
 * carry.
 */
#include "contacts/ContactOutcomeText.h"

#include "dialogs/IDialogs.h"

namespace quorvel::ui {
namespace {

} // namespace

QString contactOutcomeText(const data::ContactOutcome& outcome, const TextLookup& text)
{
    using Kind = data::ContactOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Done:
        return QString();
    case Kind::NotLoggedIn:
        return text(TextId::ContactDatabaseNotOpen);
    case Kind::FileMissing:
        // The path fills %1; in the two-argument cases below, the reason fills %2.
        return text(TextId::ContactFileNotFound).arg(outcome.path);
    case Kind::DoesNotOpen:
        return text(TextId::ContactFileDoesNotOpen).arg(outcome.path);
    case Kind::NotAContactFile:
        // Built by hand: the heading, then a line with the path, a colon and the reason.
        return text(TextId::NotAContactFile) + QLatin1Char('\n') + outcome.path + QStringLiteral(": ") + outcome.reason;
    case Kind::PasswordRequired:
        return text(TextId::ContactPasswordRequired);
    case Kind::FileStep:
        return text(TextId::ContactFileNotWritten).arg(outcome.path, outcome.reason);
    case Kind::Statement:
        return text(TextId::ContactDatabaseError).arg(outcome.path, outcome.reason);
    case Kind::CompanyListUnreadable:
        return text(TextId::Error) + QStringLiteral("\n\n") + text(TextId::CompanyDbNotLoaded) + QLatin1Char('\n')
            + text(TextId::IncorrectDbDeleted);
    }
    // A kind outside the listed ones gives empty text.
    return QString();
}

bool reportRebuild(const data::ListRebuild& rebuild, IDialogs& dialogs, const TextLookup& text)
{
    // Only a dropped company list is shown. A rebuild that failed in another way shows nothing
    // here and is reported only through the return value.
    if (rebuild.droppedCompanyList)
        dialogs.showPlainMessage(contactOutcomeText(*rebuild.droppedCompanyList, text));
    return rebuild.ok();
}

} // namespace quorvel::ui
