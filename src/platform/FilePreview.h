#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstddef>
#include <span>

namespace quorvel::platform {

// Pictures of files for the lists and the file information dialog: 32-bit ARGB images.

inline constexpr int ThumbnailSize = 600; // thumbnails fit in a square of this size, aspect kept
inline constexpr int TypeIconSize = 256;
inline constexpr int BadgeThreshold = 150; // thumbnails larger than this in both directions get the type badge

// The thumbnail with the type badge when the file has one, otherwise the type icon. Returns whether `picture` was
// filled; it stays as it was otherwise.
bool loadFilePreview(const QString& path, QImage& picture);

// A thumbnail of the file's content (at most ThumbnailSize square), with the type icon drawn as a badge into its
// bottom-right corner when it is larger than BadgeThreshold in both directions. On failure `picture` is untouched.
bool loadThumbnailWithBadge(const QString& path, QImage& picture);

// The icon of the file's type, TypeIconSize square, from the desktop's icon theme or the bundled icons.
bool loadTypeIcon(const QString& path, QImage& picture);

// The colour the bundled one-colour type icons are drawn in: black unless set, a light one for a dark window.
void setTypeIconInk(const QColor& ink);

// Draws `icon` scaled into the square from (width - 50, height - 50) to (width - 2, height - 2) of `thumbnail`.
void drawTypeBadge(QImage& thumbnail, const QImage& icon);

// Pixel rows as a device-independent bitmap hands them over: bottom-up, blue-green-red(-alpha) byte order, rows of
// 24-bit pixels padded to a multiple of 4 bytes.
struct BottomUpBitmap
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::span<const std::byte> bits;
};

// Converts 32-bit rows unchanged (alpha kept) and 24-bit rows with alpha 255. Other depths, a wrong size or a
// buffer too short for the rows give false and leave `target` untouched.
bool convertBottomUpBitmap(const BottomUpBitmap& source, QImage& target);

} // namespace quorvel::platform
