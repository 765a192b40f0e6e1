#include "contacts/ContactOutcomeText.h"

#include "dialogs/IDialogs.h"

namespace quorvel::ui {
namespace {

namespace Text {
constexpr int Error = 60;
constexpr int CompanyListNotLoaded = 242;
constexpr int IncorrectDatabaseDeleted = 243;
constexpr int NotAContactFile = 420;
constexpr int FileNotFound = 610;
constexpr int DoesNotOpen = 611;
constexpr int NotLoggedIn = 612;
constexpr int PasswordRequired = 613;
constexpr int FileNotWritten = 614;
constexpr int DatabaseError = 615;
} // namespace Text

} // namespace

QString contactOutcomeText(const data::ContactOutcome& outcome, const TextLookup& text)
{
    using Kind = data::ContactOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Done:
        return QString();
    case Kind::NotLoggedIn:
        return text(Text::NotLoggedIn);
    case Kind::FileMissing:
        return text(Text::FileNotFound).arg(outcome.path);
    case Kind::DoesNotOpen:
        return text(Text::DoesNotOpen).arg(outcome.path);
    case Kind::NotAContactFile:
        return text(Text::NotAContactFile) + QLatin1Char('\n') + outcome.path + QStringLiteral(": ") + outcome.reason;
    case Kind::PasswordRequired:
        return text(Text::PasswordRequired);
    case Kind::FileStep:
        return text(Text::FileNotWritten).arg(outcome.path, outcome.reason);
    case Kind::Statement:
        return text(Text::DatabaseError).arg(outcome.path, outcome.reason);
    case Kind::CompanyListUnreadable:
        return text(Text::Error) + QStringLiteral("\n\n") + text(Text::CompanyListNotLoaded) + QLatin1Char('\n')
            + text(Text::IncorrectDatabaseDeleted);
    }
    return QString();
}

bool reportRebuild(const data::ListRebuild& rebuild, IDialogs& dialogs, const TextLookup& text)
{
    if (rebuild.droppedCompanyList)
        dialogs.showPlainMessage(contactOutcomeText(*rebuild.droppedCompanyList, text));
    return rebuild.ok();
}

} // namespace quorvel::ui
