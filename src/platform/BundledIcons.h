#pragma once

// The file-type icons shipped inside the program (internal to the platform layer).

#include <QImage>
#include <QString>

class QMimeType;

namespace quorvel::platform {

enum class BundledIcon { Generic, Image, Audio, Video, Text, Archive, Pdf, Package, ContactList, CompanyList };

// The resource path of an icon (an SVG file).
QString bundledIconPath(BundledIcon icon);

// The icon of a registered file type by its icon index: 1 package, 2 contact list, 3 company list.
BundledIcon bundledIconForIndex(int iconIndex);

// The icon that fits a file of this type; the program's own file types are told by their extension.
BundledIcon bundledIconFor(const QMimeType& type, const QString& fileName);

// The icon drawn into a transparent square of `size` pixels, its strokes in the ink (black by default).
QImage renderBundledIcon(BundledIcon icon, int size);
void setBundledIconInk(const QColor& ink);

} // namespace quorvel::platform
