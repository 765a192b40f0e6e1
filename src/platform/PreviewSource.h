#pragma once

// What the desktop itself offers for file pictures (internal to the platform layer).

#include <QImage>
#include <QString>

#include <optional>

class QMimeType;

namespace quorvel::platform::detail {

// A picture of the file's content fitted into a square of `maxSize` (never enlarged); nothing when there is none.
std::optional<QImage> desktopThumbnail(const QString& path, int maxSize);

// The icon theme's picture of the type, `size` square; nothing when the theme has none.
std::optional<QImage> desktopTypeIcon(const QMimeType& type, int size);

} // namespace quorvel::platform::detail
