#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quorvel::ui {

// The program's own colours, the same in every scheme (the others come from Theme::colours()).
namespace Colors {
inline const QColor Blue = QColor(0x32, 0x58, 0x8D);
inline const QColor Accent = QColor(0xE8, 0x66, 0x25);
inline const QColor InfoFrame = QColor(0x19, 0x2B, 0x62);
} // namespace Colors

// What closed a dialog: QDialog::exec() returns the value its button closed it with, 0 for the window's own close.
namespace ModalResult {
constexpr int None = 0;
constexpr int OK = 1;
constexpr int Cancel = 2;
} // namespace ModalResult

// The window of the small tool dialogs: a title bar with only the close button.
inline constexpr Qt::WindowFlags kToolDialogFlags
    = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// The program's emblem, drawn for the size and pixel ratio asked for, so it stays sharp on every screen.
QPixmap programPixmap(int size, qreal devicePixelRatio = 1.0);
void paintProgramEmblem(QPainter& painter, const QRectF& area);
QIcon programIcon();

// The shared look of the small dialogs: the scheme's card ground, blue buttons that turn to the accent under the
// mouse, secondary buttons on the page's ground; it follows later scheme changes.
void applyDialogLook(QWidget* dialog);
void makeSecondaryButton(QPushButton* button);
// The dialog look together with the window's title and the program's icon.
void applyDialogFrame(QWidget* dialog, const QString& title);

// A label that shows its text as typed: no rich text, CR LF line breaks as single breaks.
void setPlainText(QLabel* label, const QString& text);

// A label under a result page's title that says where the output was saved; selectable, so the path can be copied.
QLabel* makeOutputFolderLabel(const QString& name, QWidget* parent);
// Shows "<caption>: <folder>" in such a label, with the platform's separators.
void showOutputFolder(QLabel* label, const QString& caption, const QString& folder);
void setFontPixelSize(QWidget* widget, int pixelSize);

// --- building blocks the small dialogs share ---
// The program's emblem in a square label of `size`, drawn for the dialog's pixel ratio.
void showProgramImage(QLabel* image, int size, qreal devicePixelRatio);
// A large wrapping heading shown as typed.
void setupDialogHeading(QLabel* heading);
// The text of a message: wrapping, selectable, shown as typed and no taller than the text.
void setupMessageText(QLabel* text);
// A prompt shown as typed that hands its mnemonic to a masked password box.
void pairPasswordPrompt(QLabel* prompt, QLineEdit* box);
// OK and Cancel of equal fixed size; Cancel looks secondary, and Enter presses OK even while Cancel has the focus.
void setupOkCancelButtons(QPushButton* ok, QPushButton* cancel);
// A row that pushes its buttons to the right, in the order given.
QHBoxLayout* makeTrailingButtonRow(QPushButton* first, QPushButton* second);
// The main column of a dialog, 16 units from every edge.
QVBoxLayout* makeDialogColumn(QWidget* owner, int spacing);

} // namespace quorvel::ui
