/*
 * Maps file types to bundled one-colour SVG icons and rasterises them. bundledIconFor chooses an
 * icon from the extension and then the MIME type, and bundledIconForIndex chooses one from a
 * registration's icon index. bundledIconPath turns the choice into a resource path that
 * renderBundledIcon loads. Rendering substitutes the ink kept in a function-local static, which
 * setBundledIconInk replaces for every later render.
 */
#include "BundledIcons.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QMimeType>
#include <QPainter>
#include <QSvgRenderer>

namespace quorvel::platform {

QString bundledIconPath(BundledIcon icon)
{
    // Stays "generic" for a value no case names, so such a value still yields the generic icon's
    // path.
    const char* name = "generic";
    switch (icon) {
    case BundledIcon::Generic:
        name = "generic";
        break;
    case BundledIcon::Image:
        name = "image";
        break;
    case BundledIcon::Audio:
        name = "audio";
        break;
    case BundledIcon::Video:
        name = "video";
        break;
    case BundledIcon::Text:
        name = "text";
        break;
    case BundledIcon::Archive:
        name = "archive";
        break;
    case BundledIcon::Pdf:
        name = "pdf";
        break;
    case BundledIcon::Package:
        name = "package";
        break;
    case BundledIcon::ContactList:
        name = "contactlist";
        break;
    case BundledIcon::CompanyList:
        name = "companylist";
        break;
    }
    return QStringLiteral(":/quorvel/platform/icons/%1.svg").arg(QLatin1String(name));
}

BundledIcon bundledIconForIndex(int iconIndex)
{
    // Only 1 to 3, the iconIndex values of the registered file types, have icons of their own; 0,
    // negatives and anything above 3 give Generic.
    switch (iconIndex) {
    case 1:
        return BundledIcon::Package;
    case 2:
        return BundledIcon::ContactList;
    case 3:
        return BundledIcon::CompanyList;
    default:
        return BundledIcon::Generic;
    }
}

namespace {

bool isArchive(const QMimeType& type)
{
    static const char* const archives[] = {"application/zip",
                                           "application/x-tar",
                                           "application/gzip",
                                           "application/x-7z-compressed",
                                           "application/vnd.rar",
                                           "application/x-bzip2",
                                           "application/x-xz",
                                           "application/zstd",
                                           "application/x-compressed-tar",
                                           "application/x-archive"};
    // inherits also matches subtypes, so a type declared as a subclass of, say, application/zip
    // counts as an archive without being listed.
    for (const char* archive : archives) {
        if (type.inherits(QLatin1String(archive)))
            return true;
    }
    return type.genericIconName() == QLatin1String("package-x-generic");
}

} // namespace

BundledIcon bundledIconFor(const QMimeType& type, const QString& fileName)
{
    // Our own files are plain text to the MIME database unless registered, so their extension decides.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Example: "Notes.PWL" lowers to "pwl" and gives ContactList whatever MIME type was passed;
    // suffix() takes only the text after the last dot.
    if (suffix == QLatin1String("aes"))
        return BundledIcon::Package;
    if (suffix == QLatin1String("pwl"))
        return BundledIcon::ContactList;
    if (suffix == QLatin1String("cpwl"))
        return BundledIcon::CompanyList;

    if (!type.isValid())
        return BundledIcon::Generic;
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/")))
        return BundledIcon::Image;
    if (name.startsWith(QLatin1String("audio/")))
        return BundledIcon::Audio;
    if (name.startsWith(QLatin1String("video/")))
        return BundledIcon::Video;
    // Checked before the archive and text tests, so a PDF keeps its own icon even if its type also
    // inherits one of theirs.
    if (type.inherits(QStringLiteral("application/pdf")))
        return BundledIcon::Pdf;
    if (isArchive(type))
        return BundledIcon::Archive;
    if (type.inherits(QStringLiteral("text/plain")))
        return BundledIcon::Text;
    return BundledIcon::Generic;
}

namespace {

QColor& bundledIconInk()
{
    static QColor ink(Qt::black);
    return ink;
}

} // namespace

void setBundledIconInk(const QColor& ink)
{
    // An invalid colour resets the ink to black instead of being stored.
    bundledIconInk() = ink.isValid() ? ink : QColor(Qt::black);
}

QImage renderBundledIcon(BundledIcon icon, int size)
{
    QFile file(bundledIconPath(icon));
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // name() gives the ink as #rrggbb, written into every currentColor before parsing. A resource
    // that failed to open leaves an empty array, which the renderer rejects below.
    svg.replace("currentColor", bundledIconInk().name().toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    // Painted premultiplied, then handed back as straight ARGB32 like the other pictures of files.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace quorvel::platform
