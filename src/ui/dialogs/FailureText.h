#pragma once

#include "TextIds.h"

#include <QString>

#include <exception>
#include <functional>

namespace quorvel::ui {

// The words for an exception that reached a handler. The program's own errors were written for the user (what
// failed, where and why) and are shown as they are; memory running out is said in the language; anything else (a
// library's or the language runtime's own text) is never shown, only that the step could not be completed.
QString failureText(const std::exception& error, const std::function<QString(TextId)>& text);

} // namespace quorvel::ui
