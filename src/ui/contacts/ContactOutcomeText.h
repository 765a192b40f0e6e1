#pragma once

#include "ContactOutcome.h"
#include "TextIds.h"

#include <QString>

#include <functional>

namespace quorvel::ui {

class IDialogs;

// The language text with a number.
using TextLookup = std::function<QString(TextId number)>;

// The words for how a contact operation ended: what failed, on which file and why. Empty for Done.
QString contactOutcomeText(const data::ContactOutcome& outcome, const TextLookup& text);

// Shows what a rebuild of the working list had to say (a company list that did not open and was taken out of use)
// in the plain message box; returns whether the rebuild succeeded.
bool reportRebuild(const data::ListRebuild& rebuild, IDialogs& dialogs, const TextLookup& text);

} // namespace quorvel::ui
