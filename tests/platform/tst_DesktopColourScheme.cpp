/*
 * Tests that map the desktop's colour-scheme value to ColourScheme, whether the number arrives
 * bare or wrapped in one or more D-Bus variants. They also check how a stated preference is
 * combined with the palette, and that an unreachable bus yields no preference.
 */
#include "DesktopColourScheme.h"

#include <QDBusVariant>
#include <QPalette>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

using quorvel::platform::ColourScheme;
namespace platform = quorvel::platform;

// Only the window and text colours are set, which is enough for resolveColourScheme to tell the
// dark and light cases apart.
QPalette paletteWith(const QColor& window, const QColor& text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// The portal's read() answers with the number inside one variant more than its change signal does.
TEST(DesktopColourSchemeTest, DesktopValuesAsSchemes)
{
    struct Case
    {
        const char* what;
        QVariant value;
        ColourScheme expected;
    };
    // Numbers are given as unsigned values; the string "1" maps to NoPreference, so only a number
    // counts.
    const QVariant dark = QVariant::fromValue(1u);
    const Case cases[] = {
        {"1 prefers dark", dark, ColourScheme::Dark},
        {"2 prefers light", QVariant::fromValue(2u), ColourScheme::Light},
        {"0 has no preference", QVariant::fromValue(0u), ColourScheme::NoPreference},
        {"an unknown number", QVariant::fromValue(7u), ColourScheme::NoPreference},
        {"wrapped once", QVariant::fromValue(QDBusVariant(dark)), ColourScheme::Dark},
        {"wrapped twice", QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(dark)))),
         ColourScheme::Dark},
        {"a word, not a number", QVariant(QStringLiteral("1")), ColourScheme::NoPreference},
        {"no value", QVariant(), ColourScheme::NoPreference},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::colourSchemeFromDesktopValue(c.value), c.expected) << c.what;
}

// A stated preference wins; without one the palette the platform gave decides.
TEST(DesktopColourSchemeTest, PaletteDecidesWhenTheDesktopDoesNotSay)
{
    const QPalette light = paletteWith(QColor(0xEF, 0xEF, 0xEF), Qt::black);
    const QPalette dark = paletteWith(QColor(0x2A, 0x2A, 0x2A), QColor(0xF0, 0xF0, 0xF0));
    // The palette is consulted only for NoPreference; a stated Dark or Light wins even against the
    // opposite palette.
    EXPECT_EQ(platform::resolveColourScheme(ColourScheme::NoPreference, dark), ColourScheme::Dark);
    EXPECT_EQ(platform::resolveColourScheme(ColourScheme::NoPreference, light), ColourScheme::Light);
    EXPECT_EQ(platform::resolveColourScheme(ColourScheme::Dark, light), ColourScheme::Dark);
    EXPECT_EQ(platform::resolveColourScheme(ColourScheme::Light, dark), ColourScheme::Light);
}

// No bus to ask: no preference, at once, and the palette decides.
TEST(DesktopColourSchemeTest, NoBusMeansThePaletteDecides)
{
    QTemporaryDir dir;
    // The bus address points at a socket that does not exist in an empty temporary folder.
    const QString nowhere = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"));
    const ColourScheme desktop = platform::DesktopColourScheme::read(300, nowhere);
    EXPECT_EQ(desktop, ColourScheme::NoPreference);
    EXPECT_EQ(platform::resolveColourScheme(desktop, paletteWith(QColor(0x20, 0x20, 0x20), Qt::white)),
              ColourScheme::Dark);
}

} // namespace
