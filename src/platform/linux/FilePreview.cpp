/*
 * Makes preview images for files and file types, each fitted into a square of maxSize or size.
 * desktopThumbnail first decodes the file itself as an image. When that fails, it looks in the
 * freedesktop thumbnail cache for an entry that still matches the file's URI and modification
 * time. desktopTypeIcon renders a MIME type's theme icon, centred in a transparent square. nullopt
 * means nothing usable was found.
 */
#include "PreviewSource.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeType>
#include <QPainter>
#include <QUrl>

namespace quorvel::platform::detail {

namespace {

// The freedesktop thumbnail cache, largest first.
const char* const CacheSizes[] = {"xx-large", "x-large", "large", "normal"};

QString cacheFolder()
{
    // XDG_CACHE_HOME counts only when set and absolute; otherwise ~/.cache is used.
    const QString value = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath()) + QStringLiteral("/.cache");
}

QImage fitted(const QImage& image, int maxSize)
{
    // Images already inside the square come back untouched, so nothing is ever enlarged.
    if (image.width() <= maxSize && image.height() <= maxSize)
        return image;
    return image.scaled(maxSize, maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> readImage(const QString& path, int maxSize)
{
    QImageReader reader(path);
    reader.setAutoTransform(true); // photos turned as the camera recorded it
    if (!reader.canRead())
        return std::nullopt;
    // Scaling happens before the turn, which keeps the result inside the square either way.
    const QSize size = reader.size();
    // The decoder scales while reading; for example 4000x3000 with maxSize 256 reads as 256x192. A
    // size the format does not report skips this, and fitted scales afterwards.
    if (size.isValid() && (size.width() > maxSize || size.height() > maxSize))
        reader.setScaledSize(size.scaled(maxSize, maxSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // fitted still bounds the result when the reader did not honour the scaled size.
    return fitted(image, maxSize);
}

// A cached thumbnail counts only while it describes the file as it is now.
std::optional<QImage> cachedThumbnail(const QString& path, int maxSize)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    // The cache file name is the hex MD5 of the encoded file URI, plus .png.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
    // Whole seconds, in the form Thumb::MTime is compared against.
    const QString modified = QString::number(info.lastModified().toSecsSinceEpoch());
    // Largest first, so the first valid entry gives the best source for downscaling.
    for (const char* size : CacheSizes) {
        const QImage thumbnail(cacheFolder() + "/thumbnails/" + size + '/' + name);
        if (thumbnail.isNull() || thumbnail.text(QStringLiteral("Thumb::URI")) != QString::fromUtf8(uri)
            || thumbnail.text(QStringLiteral("Thumb::MTime")) != modified)
            continue;
        return fitted(thumbnail, maxSize);
    }
    return std::nullopt;
}

QImage centredInSquare(const QPixmap& pixmap, int size)
{
    // A premultiplied, transparent square, so the margins around a non-square icon stay clear.
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    const QImage image = pixmap.toImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    // Centres the icon; for example size 32 and a 32x20 image draw at (0, 6).
    painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
    painter.end();
    return square;
}

} // namespace

std::optional<QImage> desktopThumbnail(const QString& path, int maxSize)
{
    if (auto image = readImage(path, maxSize))
        return image;
    return cachedThumbnail(path, maxSize);
}

std::optional<QImage> desktopTypeIcon(const QMimeType& type, int size)
{
    if (!type.isValid())
        return std::nullopt;
    // The specific icon is tried before the generic one; empty names and names missing from the
    // theme are skipped.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name))
            continue;
        const QPixmap pixmap = QIcon::fromTheme(name).pixmap(QSize(size, size));
        if (!pixmap.isNull())
            return centredInSquare(pixmap, size);
    }
    return std::nullopt;
}

} // namespace quorvel::platform::detail
