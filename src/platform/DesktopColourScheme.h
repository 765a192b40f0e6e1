#pragma once

#include <QObject>

#include <memory>

class QPalette;
class QVariant;

namespace quorvel::platform {

enum class ColourScheme {
    NoPreference, // the desktop does not say, or did not answer
    Light,
    Dark,
};

// The colour scheme the desktop prefers: read once with a short timeout, then reported whenever the user changes it
// in the desktop's settings. A desktop without such a setting leaves the decision to the palette it gives.
class DesktopColourScheme : public QObject
{
    Q_OBJECT

public:
    explicit DesktopColourScheme(QObject* parent = nullptr);
    ~DesktopColourScheme() override;

    // What the desktop prefers now; NoPreference when no desktop settings service answers within the timeout. The
    // session bus unless a bus address is given.
    static ColourScheme read(int timeoutMs = 300, const QString& busAddress = {});
    // Starts listening for the desktop's changes; false when there is nobody to listen to.
    bool watch();

signals:
    void changed(quorvel::platform::ColourScheme scheme);

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};

// The desktop's answer (a number, possibly wrapped in variants): 1 prefers dark, 2 prefers light, anything else none.
ColourScheme colourSchemeFromDesktopValue(const QVariant& value);
// Dark when the palette's window is darker than its text.
ColourScheme colourSchemeOfPalette(const QPalette& palette);
// The desktop's preference when it states one, else what the palette the platform gave looks like; never
// NoPreference.
ColourScheme resolveColourScheme(ColourScheme desktop, const QPalette& platformPalette);

} // namespace quorvel::platform
