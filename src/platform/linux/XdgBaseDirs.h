#pragma once

#include <QString>

namespace quorvel::platform::xdg {

// The user's home folder, cleaned.
QString homeFolder();
// A folder of the XDG base-directory rules: the variable's value when it is
// an absolute path, else the fallback under the home folder.
QString baseFolder(const char* variable, const QString& fallbackUnderHome);

} // namespace quorvel::platform::xdg
