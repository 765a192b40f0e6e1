#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <optional>

class QApplication;
class QWidget;

namespace quorvel::ui::Theme {

// The program's own colours, the same in every scheme.
inline constexpr QRgb kBlue = 0xFF32588D;
inline constexpr QRgb kAccent = 0xFFE86625;

// Which colour set the window is drawn with.
enum class Scheme { Light, Dark };

// The colours of one scheme, by what they are used for. The brand blue (toolbar, status bar, buttons) and the accent
// are the same in both; everything drawn on the page's ground changes with it.
struct Colours
{
    QColor brand; // toolbar, status bar, start menu and push buttons, always with white on it
    QColor accent; // hover fills and highlights
    QColor window; // the page's ground
    QColor surface; // cards, fields, lists, drawers and dialogs
    QColor readOnly; // a field that cannot be edited
    QColor alternate; // every second row of a list
    QColor text;
    QColor hint; // secondary text: hints, details
    QColor subtle; // the third line of a list row
    QColor ink; // blue text and icons on the page: headings, links, icon buttons
    QColor linkHover;
    QColor cardBorder;
    QColor fieldBorder;
    QColor disabled; // a push button that cannot be pressed
    QColor muted; // the frames and icons of drop zones
    QColor problem; // the frame of a field whose input is missing or wrong
    QColor problemFill; // behind such a field
    QColor errorText; // an error message in a dialog
    QColor verifiedText;
    QColor verifiedFill;
    QColor notVerifiedText;
    QColor notVerifiedFill;
    QColor strength[5]; // very weak to very strong
    // The small dialogs: a button that cannot be pressed yet, a secondary one, the frame of their fields.
    QColor dialogDisabled;
    QColor dialogSecondaryDisabledText;
    QColor dialogSecondaryDisabledBorder;
    QColor dialogFieldBorder;
};

const Colours& colours(Scheme scheme);
// The colours of the current scheme.
const Colours& colours();
Scheme scheme();

// Tells when the scheme changed, after the palette changed and every painted control took the new colours; pages
// with style sheets of their own rebuild them then.
class SchemeNotifier : public QObject
{
    Q_OBJECT

signals:
    void schemeChanged();
};
SchemeNotifier& notifier();

// Switches the application to the scheme: the palette, the colours stored in icons and action buttons, the hover
// reactions, then schemeChanged(). Nothing happens when it is already the current one, unless `force`.
void setScheme(Scheme scheme, bool force = false);
// The user's choice: a fixed scheme, or none to follow the desktop.
void applyAppearance(std::optional<Scheme> forced);
// The scheme the desktop prefers: what it last reported, else asked once (the palette decides when it does not
// say). A report while the user follows the desktop switches at once.
Scheme desktopScheme();
void setDesktopScheme(Scheme desktop);

// The colour with the same use in the current scheme as `colour` has in `from`; a colour with no use there (white on
// the toolbar, the accent) stays as it is.
QColor translated(const QColor& colour, Scheme from);

// Page margins and the spacing between blocks, in device-independent pixels.
inline constexpr int kPageMargin = 16;
inline constexpr int kSpacing = 10;

// Style, font and palette for every window of the application, in the scheme the desktop prefers.
void applyTo(QApplication& app);
// The style sheet of the main window and its drawers, in the current scheme.
QString windowStyleSheet();
// A style sheet with the colour names (@text, @ink, @surface, @problem …, as the members of Colours) replaced by the
// current scheme's colours.
QString fillColours(QString css);

// A bundled SVG icon ("lock", "send", ...) drawn with every stroke in the given colour; empty for an unknown name.
QByteArray tintedSvg(const QString& name, const QColor& colour);
// The icon as a Qt icon, rendered sharp at any device pixel ratio; it follows later scheme changes.
QIcon tintedIcon(const QString& name, const QColor& colour);

// How a control reacts when the pointer (or the keyboard focus) enters and leaves it.
enum class Hover {
    Fill, // rectangles and rounded rectangles: solid accent fill on enter, no fill on leave
    IconColour, // icon buttons: the icon turns accent on enter and blue on leave
    Chooser, // password-chooser and send buttons: blue with white content on enter, the ground with blue content
    Link, // text links: link-hover blue with the hand cursor on enter, text colour with the default cursor on leave
    StorageLink, // folder links: icon and text accent on enter, blue on leave
    HandCursor, // only the hand cursor
};

// Installs the hover reaction on the control; its children named in `parts` (labels, icons) follow the colours, also
// when the scheme changes.
void installHover(QWidget* control, Hover kind);

// Marks a field whose input is missing or wrong (red frame) until the user edits `edited` (a line or text edit; the
// marked widget itself when not given), so the eye finds what a message named.
void markInputProblem(QWidget* marked, QWidget* edited = nullptr);
void clearInputProblem(QWidget* marked);
bool hasInputProblem(const QWidget* marked);

} // namespace quorvel::ui::Theme
