#pragma once

#include "PackageEngine.h"
#include "TextIds.h"

#include <QString>

#include <functional>

namespace quorvel::ui {

class IWindowContext;

// The window's words for a failed engine operation, from language texts by number.
using TextLookup = std::function<QString(TextId number)>;

// What went wrong and where, below the headline; empty when there is nothing to add to it.
QString packageFailureDetail(const PackageFailure& failure, const TextLookup& text);
// The whole message: "Error occurred during decryption" (68) or "… encryption" (69), then the detail.
QString packageFailureMessage(PackageOperation operation, const PackageFailure& failure, const TextLookup& text);

// The same in the window's language.
QString packageFailureDetail(const PackageFailure& failure, const IWindowContext& context);
QString packageFailureMessage(PackageOperation operation, const PackageFailure& failure, const IWindowContext& context);

} // namespace quorvel::ui
