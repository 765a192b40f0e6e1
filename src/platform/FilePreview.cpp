/*
 * Produces a picture of a file: a desktop thumbnail, badged with the type icon in its corner when
 * large enough, or else the type icon alone. Type icons come from the desktop's theme, except for
 * the program's own types, which always use the bundled SVGs. loadFilePreview tries the thumbnail
 * first and falls back to the icon; each leaves the output image untouched unless it succeeds.
 * convertBottomUpBitmap separately turns raw bottom-up BGR(A) rows into an ARGB32 image.
 */
#include "FilePreview.h"

#include "BundledIcons.h"
#include "PreviewSource.h"

#include <QMimeDatabase>
#include <QPainter>

namespace quorvel::platform {

namespace {

// The badge spans width - 50 to width - 2: a 600 by 400 thumbnail gets it from (550, 350) to (598,
// 398).
constexpr int BadgeOffset = 50; // from the right and bottom edge to the badge's top-left corner
constexpr int BadgeSize = 48;

bool isOwnFileType(BundledIcon icon)
{
    return icon == BundledIcon::Package || icon == BundledIcon::ContactList || icon == BundledIcon::CompanyList;
}

bool needsBadge(const QImage& thumbnail)
{
    // Strictly greater in both directions: a 150 by 600 thumbnail gets no badge.
    return thumbnail.width() > BadgeThreshold && thumbnail.height() > BadgeThreshold;
}

} // namespace

void setTypeIconInk(const QColor& ink)
{
    setBundledIconInk(ink);
}

bool loadFilePreview(const QString& path, QImage& picture)
{
    return loadThumbnailWithBadge(path, picture) || loadTypeIcon(path, picture);
}

bool loadThumbnailWithBadge(const QString& path, QImage& picture)
{
    const auto thumbnail = detail::desktopThumbnail(path, ThumbnailSize);
    if (!thumbnail || thumbnail->isNull())
        return false;
    QImage work = thumbnail->convertToFormat(QImage::Format_ARGB32);
    if (needsBadge(work)) {
        QImage icon;
        // A badge that cannot be drawn fails the whole thumbnail, so loadFilePreview falls back to
        // the type icon alone.
        if (!loadTypeIcon(path, icon))
            return false;
        drawTypeBadge(work, icon);
    }
    picture = work;
    return true;
}

bool loadTypeIcon(const QString& path, QImage& picture)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const BundledIcon bundled = bundledIconFor(type, path);
    // The program's own files always show its own icons, registered or not.
    if (!isOwnFileType(bundled)) {
        if (const auto themed = detail::desktopTypeIcon(type, TypeIconSize); themed && !themed->isNull()) {
            picture = themed->convertToFormat(QImage::Format_ARGB32);
            return true;
        }
    }
    const QImage icon = renderBundledIcon(bundled, TypeIconSize);
    if (icon.isNull())
        return false;
    picture = icon;
    return true;
}

void drawTypeBadge(QImage& thumbnail, const QImage& icon)
{
    const QRectF square(thumbnail.width() - BadgeOffset, thumbnail.height() - BadgeOffset, BadgeSize, BadgeSize);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(1.0);
    painter.drawImage(square, icon, QRectF(icon.rect()));
}

bool convertBottomUpBitmap(const BottomUpBitmap& source, QImage& target)
{
    if (source.width <= 0 || source.height <= 0)
        return false;
    const qsizetype width = source.width;
    const qsizetype height = source.height;
    qsizetype bytesPerPixel = 0;
    qsizetype stride = 0;
    if (source.bitsPerPixel == 32) {
        bytesPerPixel = 4;
        stride = width * 4;
    } else if (source.bitsPerPixel == 24) {
        bytesPerPixel = 3;
        // Example: width 5 gives 15 bytes, rounded up to 16.
        stride = (width * 3 + 3) / 4 * 4; // rows padded to whole 32-bit words
    } else {
        return false;
    }
    // Checked before any pixel is read; width and height are qsizetype so stride * height is not
    // computed in int.
    if (qsizetype(source.bits.size()) < stride * height)
        return false;

    QImage image(source.width, source.height, QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    const auto* bits = reinterpret_cast<const uchar*>(source.bits.data());
    for (qsizetype y = 0; y < height; ++y) {
        const uchar* row = bits + (height - 1 - y) * stride; // the first row handed over is the bottom one
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qsizetype x = 0; x < width; ++x) {
            const uchar* pixel = row + x * bytesPerPixel;
            const int alpha = bytesPerPixel == 4 ? pixel[3] : 255;
            // Bytes arrive blue, green, red, so they are reordered into qRgba's red, green, blue.
            out[x] = qRgba(pixel[2], pixel[1], pixel[0], alpha);
        }
    }
    target = image;
    return true;
}

} // namespace quorvel::platform
