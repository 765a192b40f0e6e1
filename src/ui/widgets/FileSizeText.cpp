/*
 * Builds a size label as the number, a blank and the unit. The unit name comes from the text
 * lookup for bytes through gigabytes, and from the platform's fixed symbol for larger units.
 */
#include "widgets/FileSizeText.h"

namespace quorvel::ui {
namespace {

QString unitText(platform::SizeUnit unit, const std::function<QString(TextId)>& text)
{
    switch (unit) {
    case platform::SizeUnit::Bytes:
        return text(TextId::UnitBytes);
    case platform::SizeUnit::Kilobytes:
        return text(TextId::UnitKilobytes);
    case platform::SizeUnit::Megabytes:
        return text(TextId::UnitMegabytes);
    case platform::SizeUnit::Gigabytes:
        return text(TextId::UnitGigabytes);
    default:
        // Units past gigabytes are not looked up in the program's texts; the platform's symbol is
        // used as it is.
        return platform::fixedUnitSymbol(unit);
    }
}

} // namespace

QString fileSizeText(const platform::FileSize& size, const std::function<QString(TextId)>& text)
{
    // For number "1,5" in kilobytes the result is "1,5 " followed by the text for
    // TextId::UnitKilobytes.
    return size.number + QLatin1Char(' ') + unitText(size.unit, text);
}

} // namespace quorvel::ui
