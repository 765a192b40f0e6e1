/*
 * Shows a fixed-size, frameless info dialog: the program image and a heading over the text, with
 * OK at the bottom centre. setText and setOkText fill it after construction, and OK ends the modal
 * loop with ModalResult::OK. With no window frame, paintEvent draws a one-pixel border itself.
 */
#include "dialogs/InfoDialog.h"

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
constexpr QSize kButtonSize(114, 32);
constexpr int kMargin = 12;

} // namespace

InfoDialog::InfoDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_programIcon(new QLabel(this))
    , m_headingLabel(new QLabel(QStringLiteral("quorvel"), this))
    , m_textLabel(new QLabel(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("infoDialog"));
    m_programIcon->setObjectName(QStringLiteral("programIcon"));
    m_headingLabel->setObjectName(QStringLiteral("headingLabel"));
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    applyDialogFrame(this, QStringLiteral("quorvel"));
    setFixedSize(kClientWidth, kClientHeight);

    showProgramImage(m_programIcon, kIconSize, devicePixelRatioF());
    setFontPixelSize(m_headingLabel, kHeadingFontSize);
    m_headingLabel->setTextFormat(Qt::PlainText);

    setupMessageText(m_textLabel);

    m_okButton->setFixedSize(kButtonSize);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(m_programIcon);
    heading->addWidget(m_headingLabel, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);
    column->addLayout(heading);
    column->addWidget(m_textLabel);
    // The stretch keeps the text under the heading and pushes OK to the bottom.
    column->addStretch(1);
    column->addWidget(m_okButton, 0, Qt::AlignHCenter);
    m_okButton->setFocus(Qt::OtherFocusReason);
}

void InfoDialog::setText(const QString& text)
{
    setPlainText(m_textLabel, text);
}

void InfoDialog::setOkText(const QString& text)
{
    m_okButton->setText(text);
}

void InfoDialog::paintEvent(QPaintEvent* event)
{
    // The dialog's own painting comes first, so the border is drawn on top.
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Colors::InfoFrame, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen on rect() would put the right and bottom edges one pixel outside; shrinking
    // by one keeps all four inside, e.g. from (0,0) to (371,248) on a 372 × 249 dialog.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorvel::ui
