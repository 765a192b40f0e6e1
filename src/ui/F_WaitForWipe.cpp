/*
 * A frameless, translucent tool window whose visible panel sits inside a transparent margin that
 * carries the panel's drop shadow. The panel holds two word-wrapped plain text lines above a
 * loading indicator that takes the remaining height. StartWaiting fills the lines and shows the
 * window, showEvent centres it on the owner's window or the primary screen, and closeEvent refuses
 * every close request, so only the owner can hide or delete it.
 */
#include "F_WaitForWipe.h"

#include "widgets/DialogLook.h"
#include "widgets/LoadingIndicator.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace quorvel::ui {
namespace {

// Pixel size of the first, larger line.
constexpr int kFirstLineFontSize = 22;
// A black shadow 3 units away towards the lower right, slightly soft, 60 % opaque.
constexpr qreal kShadowDistance = 3.0;
// At 45 degrees the offset is 3 * cos 45° ≈ 2.12 units both right and down.
constexpr qreal kShadowDirectionDegrees = 45.0;
constexpr qreal kShadowBlur = 8.0;
// Becomes alpha qRound(255 * 0.6) = 153 in the shadow colour.
constexpr qreal kShadowOpacity = 0.6;
// Transparent border on each side for the shadow: the window is 446 + 24 by 296 + 24 = 470 by 320.
constexpr int kShadowMargin = 12;

} // namespace

TF_Wait::TF_Wait(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , Panel(new QWidget(this))
    , Label1(new QLabel(Panel))
    , Label2(new QLabel(Panel))
    , ProgressIndicator(new LoadingIndicator(Panel))
{
    setObjectName(QStringLiteral("F_Wait"));
    Panel->setObjectName(QStringLiteral("WaitPanel"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressIndicator->setObjectName(QStringLiteral("ProgressIndicator"));
    setWindowIcon(ProgramIcon());
    // Application modality blocks input to the other windows even though show() returns at once,
    // so work can go on while the window is up.
    setWindowModality(Qt::ApplicationModal);
    // Without a translucent background the margin around the panel would be painted opaque instead
    // of showing the shadow.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kClientWidth + 2 * kShadowMargin, kClientHeight + 2 * kShadowMargin);

    Panel->setGeometry(kShadowMargin, kShadowMargin, kClientWidth, kClientHeight);
    ApplyDialogLook(Panel);
    auto* shadow = new QGraphicsDropShadowEffect(Panel);
    const qreal angle = qDegreesToRadians(kShadowDirectionDegrees);
    shadow->setOffset(kShadowDistance * std::cos(angle), kShadowDistance * std::sin(angle));
    shadow->setBlurRadius(kShadowBlur);
    shadow->setColor(QColor(0, 0, 0, qRound(255 * kShadowOpacity)));
    Panel->setGraphicsEffect(shadow);

    for (QLabel* label : {Label1, Label2}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A Maximum vertical policy keeps each label to its text height, so the indicator's
        // stretch of 1 takes the rest of the column.
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }
    SetFontPixelSize(Label1, kFirstLineFontSize);
    ProgressIndicator->setBackgroundColor(Qt::white);
    ProgressIndicator->setShowsProgramEmblem(true);
    ProgressIndicator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QVBoxLayout* column = MakeDialogColumn(Panel, 6);
    column->addWidget(Label1);
    column->addWidget(Label2);
    column->addWidget(ProgressIndicator, 1);
}

void TF_Wait::StartWaiting(const QString& firstLine, const QString& secondLine)
{
    ProgressIndicator->setVisible(true);
    ProgressIndicator->start();
    SetPlainText(Label1, firstLine);
    SetPlainText(Label2, secondLine);
    show();
    raise();
}

void TF_Wait::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centreOnOwner();
}

void TF_Wait::centreOnOwner()
{
    // The owner is the parent's top-level window; a hidden or missing owner falls back to the
    // primary screen's free area, and with neither the window stays where it is.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

// Only the owner ends the wait, by hiding or releasing the window.
void TF_Wait::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open against the close button or a system close command.
    event->ignore();
}

} // namespace quorvel::ui
