/*
 * Shared building blocks for the program's small dialogs. paintProgramEmblem draws the padlock
 * emblem into any rectangle; programPixmap and programIcon render it at concrete pixel sizes for
 * labels and window icons. applyDialogLook paints a dialog from the current Theme::colours() and
 * reconnects itself to scheme changes. The remaining helpers set up labels, buttons and layouts so
 * every dialog uses the same fonts, margins and button roles. makeSecondaryButton only sets the
 * "secondary" property, which takes effect through the style sheet that applyDialogLook installs,
 * so the dialog needs that look for secondary buttons to differ.
 */
#include "DialogLook.h"

#include "Theme.h"

#include <QBoxLayout>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

// Pixel sizes, applied through setFontPixelSize so the text does not follow the screen's point
// scaling.
constexpr int kHeadingFontSize = 18;
constexpr int kMessageFontSize = 13;
// OK and Cancel share this fixed size so the pair lines up regardless of the length of their
// captions.
constexpr QSize kOkCancelSize(100, 32);
constexpr int kDialogMargin = 16;

} // namespace

void paintProgramEmblem(QPainter& painter, const QRectF& area)
{
    // The emblem is a centred square: a 100×60 area gives side 60 and a box from x 20 to 80, so it
    // never stretches.
    const qreal side = std::min(area.width(), area.height());
    const QRectF box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::Blue);
    // All other proportions are fractions of `side`, so the padlock scales with the box and keeps
    // its shape at any size.
    painter.drawRoundedRect(box, side * 0.22, side * 0.22);

    // A padlock: white body, white shackle, accent keyhole.
    const QRectF body(box.left() + side * 0.25, box.top() + side * 0.45, side * 0.5, side * 0.36);
    QPen shackle(Qt::white, side * 0.08, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(shackle);
    painter.setBrush(Qt::NoBrush);
    const QRectF arc(box.left() + side * 0.34, box.top() + side * 0.2, side * 0.32, side * 0.4);
    // Qt angles are in sixteenths of a degree counted anticlockwise from three o'clock, so 0 to
    // 180·16 is the upper half of the ellipse, the shackle's bow.
    painter.drawArc(arc, 0, 180 * 16);
    // The legs run from the bow's ends down to the body's top. They are drawn before the body, so
    // the body painted afterwards covers their round caps.
    painter.drawLine(QPointF(arc.left(), arc.center().y()), QPointF(arc.left(), body.top()));
    painter.drawLine(QPointF(arc.right(), arc.center().y()), QPointF(arc.right(), body.top()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(body, side * 0.05, side * 0.05);
    painter.setBrush(Colors::Accent);
    const qreal hole = side * 0.09;
    // The keyhole is a circle set slightly above the body's centre, with a narrow rectangle
    // hanging below it.
    painter.drawEllipse(QPointF(body.center().x(), body.center().y() - hole * 0.3), hole, hole);
    painter.drawRect(QRectF(body.center().x() - hole * 0.35, body.center().y(), hole * 0.7, body.height() * 0.3));
    painter.restore();
}

QPixmap programPixmap(int size, qreal devicePixelRatio)
{
    // Rendered at physical pixels: size 32 at ratio 1.5 gives a 48-pixel square. The pixmap is
    // then tagged with the ratio so layouts still treat it as 32 units. qMax keeps a zero or tiny
    // result at one pixel, so the pixmap is never empty.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    // Transparent fill so the rounded corners show the ground behind them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintProgramEmblem(painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    // Each size is drawn separately at ratio 1, so the icon picks a crisp rendering for every
    // title bar or taskbar size instead of scaling one image.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(programPixmap(size));
    return icon;
}

void applyDialogLook(QWidget* dialog)
{
    // A dialog open while the scheme changes takes the new colours as well; connected once per dialog.
    if (!dialog->property("followsScheme").toBool()) {
        dialog->setProperty("followsScheme", true);
        QObject::connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, dialog,
                         [dialog] { applyDialogLook(dialog); });
    }
    const Theme::Colours& colours = Theme::colours();
    // Without auto-fill the Window colour of the palette would not be painted behind the dialog's
    // children.
    dialog->setAutoFillBackground(true);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, colours.surface);
    palette.setColor(QPalette::WindowText, colours.text);
    dialog->setPalette(palette);
    // Hover fills a button with the accent; the keyboard focus only rims it, so the two never look alike.
    dialog->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1;"
                                         " border-radius: 4px; padding: 0 12px; }"
                                         "QPushButton:focus { border-color: %2; }"
                                         "QPushButton:hover { background: %2; border-color: %2; }"
                                         "QPushButton[secondary=\"true\"] { background: %3; color: @ink; }"
                                         "QPushButton[secondary=\"true\"]:focus { border-color: %2; }"
                                         "QPushButton[secondary=\"true\"]:hover { background: %2; color: white;"
                                         " border-color: %2; }"
                                         // A button that cannot be pressed yet must not look like one that can.
                                         "QPushButton:disabled { background: %4; border-color: %4;"
                                         " color: white; }"
                                         "QPushButton[secondary=\"true\"]:disabled { background: %3; color: %5;"
                                         " border-color: %6; }"
                                         "QLineEdit { border: 1px solid %7; border-radius: 3px; padding: 4px;"
                                         " background: %8; color: %9; }"
                                         "QLineEdit:focus { border-color: %1; }")
                              .arg(colours.brand.name(), colours.accent.name(), colours.window.name(),
                                   colours.dialogDisabled.name(), colours.dialogSecondaryDisabledText.name(),
                                   colours.dialogSecondaryDisabledBorder.name(), colours.dialogFieldBorder.name(),
                                   colours.surface.name(), colours.text.name())
                              .replace(QStringLiteral("@ink"), colours.ink.name()));
}

void applyDialogFrame(QWidget* dialog, const QString& title)
{
    applyDialogLook(dialog);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(programIcon());
}

void makeSecondaryButton(QPushButton* button)
{
    button->setProperty("secondary", true);
}

void setPlainText(QLabel* label, const QString& text)
{
    QString plain = text;
    // Order matters: CR LF pairs are turned into one break first. If lone CRs were replaced first,
    // each pair would become two breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Plain text format keeps any '<' in user data from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(plain);
}

void setFontPixelSize(QWidget* widget, int pixelSize)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

void showProgramImage(QLabel* image, int size, qreal devicePixelRatio)
{
    image->setFixedSize(size, size);
    image->setPixmap(programPixmap(size, devicePixelRatio));
}

void setupDialogHeading(QLabel* heading)
{
    setFontPixelSize(heading, kHeadingFontSize);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
}

void setupMessageText(QLabel* text)
{
    setFontPixelSize(text, kMessageFontSize);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse selection lets the user copy a message. Keyboard focus is left out, so Tab does not
    // stop on the label.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label is as tall as its text; the room below it stays empty.
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void pairPasswordPrompt(QLabel* prompt, QLineEdit* box)
{
    prompt->setTextFormat(Qt::PlainText);
    // As the buddy, the box receives the focus when the prompt's mnemonic is pressed.
    prompt->setBuddy(box);
    box->setEchoMode(QLineEdit::Password);
}

void setupOkCancelButtons(QPushButton* ok, QPushButton* cancel)
{
    ok->setFixedSize(kOkCancelSize);
    cancel->setFixedSize(kOkCancelSize);
    // OK is the default button. Cancel is kept from becoming the default when it takes the focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    makeSecondaryButton(cancel);
}

QHBoxLayout* makeTrailingButtonRow(QPushButton* first, QPushButton* second)
{
    // Created without a parent; the caller owns it until adding it to a layout, which then takes
    // it over.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

QVBoxLayout* makeDialogColumn(QWidget* owner, int spacing)
{
    // Passing the owner installs this layout on it, so it becomes the widget's top-level layout.
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin);
    column->setSpacing(spacing);
    return column;
}

QLabel* makeOutputFolderLabel(const QString& name, QWidget* parent)
{
    // Hidden until showOutputFolder gives it a path, so an empty caption line never shows.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->hide();
    return label;
}

void showOutputFolder(QLabel* label, const QString& caption, const QString& folder)
{
    // With caption "Saved to" and folder "C:/out" this reads "Saved to: C:\out" on Windows.
    label->setText(caption + QStringLiteral(": ") + QDir::toNativeSeparators(folder));
    // The accessible name is copied from the final text so a screen reader announces the path as
    // shown.
    label->setAccessibleName(label->text());
    label->show();
}

} // namespace quorvel::ui
