#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QApplication;
class QWidget;

namespace quorvel::ui::Theme {

// The application's colours as 32-bit ARGB values.
inline constexpr QRgb kBlue = 0xFF32588D;
inline constexpr QRgb kAccent = 0xFFE86625;
inline constexpr QRgb kLightGrey = 0xFFF5F5F5;
inline constexpr QRgb kLinkHover = 0xFF2D476F;
inline constexpr QRgb kDarkBlue = 0xFF192B62;
inline constexpr QRgb kText = 0xFF000000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// Page margins and the spacing between blocks, in device-independent pixels.
inline constexpr int kPageMargin = 16;
inline constexpr int kSpacing = 10;

// Style, font and palette for every window of the application.
void applyTo(QApplication& app);
// The style sheet of the main window and its drawers.
QString windowStyleSheet();

// A bundled SVG icon ("lock", "send", ...) drawn with every stroke in the given colour; empty for an unknown name.
QByteArray tintedSvg(const QString& name, const QColor& colour);
// The icon as a Qt icon, rendered sharp at any device pixel ratio.
QIcon tintedIcon(const QString& name, const QColor& colour);

// How a control reacts when the pointer (or the keyboard focus) enters and leaves it.
enum class Hover {
    Fill, // rectangles and rounded rectangles: solid accent fill on enter, no fill on leave
    IconColour, // icon buttons: the icon turns accent on enter and blue on leave
    Chooser, // password-chooser and send buttons: blue with white content on enter, light grey with blue content
    Link, // text links: dark blue with the hand cursor on enter, black with the default cursor on leave
    StorageLink, // folder links: icon and text accent on enter, blue on leave
    HandCursor, // only the hand cursor
};

// Installs the hover reaction on the control; its children named in `parts` (labels, icons) follow the colours.
void installHover(QWidget* control, Hover kind);

// Marks a field whose input is missing or wrong (red frame) until the user edits `edited` (a line or text edit; the
// marked widget itself when not given), so the eye finds what a message named.
void markInputProblem(QWidget* marked, QWidget* edited = nullptr);
void clearInputProblem(QWidget* marked);
bool hasInputProblem(const QWidget* marked);

} // namespace quorvel::ui::Theme
