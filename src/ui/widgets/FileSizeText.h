#pragma once

#include "FileUtils.h"
#include "TextIds.h"

#include <QString>

#include <functional>

namespace quorvel::ui {

// A measured file size as the window writes it: the number, a blank and the unit ("1,5 KB"), the unit in the
// program's language up to gigabytes.
QString fileSizeText(const platform::FileSize& size, const std::function<QString(TextId)>& text);

} // namespace quorvel::ui
