/*
 * Builds the frameless, fixed-size info dialog. The program image and a heading sit above one
 * wrapped message, with a centred OK button below that Enter presses and that ends the dialog with
 * ModalResult::OK. SetText replaces the message and SetOkText the button caption. Because the
 * window has no system frame, paintEvent draws a one-pixel border itself.
 */
#include "infodialog.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kIconSize = 40;
constexpr int kHeadingFontSize = 18;
// Fixed size of the OK button, width by height in pixels.
constexpr QSize kButtonSize(114, 32);
constexpr int kMargin = 12;

} // namespace

// The frameless flag removes the system frame, which is why paintEvent draws a border.
TF_Info::TF_Info(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(new QLabel(this))
    , Label1(new QLabel(QStringLiteral("quorvel"), this))
    , lbl_MsgText(new QLabel(this))
    , Bt_MsgOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("F_Info"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    lbl_MsgText->setObjectName(QStringLiteral("lbl_MsgText"));
    Bt_MsgOK->setObjectName(QStringLiteral("Bt_MsgOK"));
    ApplyDialogFrame(this, QStringLiteral("quorvel"));
    // The size is fixed, so the user cannot resize the dialog.
    setFixedSize(kClientWidth, kClientHeight);

    ShowProgramImage(Image1, kIconSize, devicePixelRatioF());
    SetFontPixelSize(Label1, kHeadingFontSize);
    Label1->setTextFormat(Qt::PlainText);

    SetupMessageText(lbl_MsgText);

    Bt_MsgOK->setFixedSize(kButtonSize);
    // As the default button, OK is pressed by Enter from anywhere in the dialog.
    Bt_MsgOK->setDefault(true);
    connect(Bt_MsgOK, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(Image1);
    heading->addWidget(Label1, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);
    column->addLayout(heading);
    column->addWidget(lbl_MsgText);
    // The stretch takes up the free height and keeps the button at the bottom edge.
    column->addStretch(1);
    column->addWidget(Bt_MsgOK, 0, Qt::AlignHCenter);
    Bt_MsgOK->setFocus(Qt::OtherFocusReason);
}

void TF_Info::SetText(const QString& text)
{
    SetPlainText(lbl_MsgText, text);
}

void TF_Info::SetOkText(const QString& text)
{
    Bt_MsgOK->setText(text);
}

void TF_Info::paintEvent(QPaintEvent* event)
{
    // The base painting runs first, so the border is drawn on top of the background.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Colors::InfoFrame, 1));
    painter.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one keeps the right and bottom lines inside the widget: a 372 ×
    // 249 dialog is outlined from (0,0) to (371,248).
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorvel::ui
