/*
 * Decides light or dark from the desktop's stated preference, falling back to comparing a
 * palette's window and text lightness.
 */
#include "DesktopColourScheme.h"

#include <QPalette>

namespace quorvel::platform {

ColourScheme colourSchemeOfPalette(const QPalette& palette)
{
    const int window = palette.color(QPalette::Window).lightness();
    const int text = palette.color(QPalette::WindowText).lightness();
    // Window 40 and text 220 give Dark; equal lightness gives Light.
    return window < text ? ColourScheme::Dark : ColourScheme::Light;
}

ColourScheme resolveColourScheme(ColourScheme desktop, const QPalette& platformPalette)
{
    return desktop != ColourScheme::NoPreference ? desktop : colourSchemeOfPalette(platformPalette);
}

} // namespace quorvel::platform
