/*
 * Shows two wrapped lines of text over a loading indicator in a frameless tool window. The outer
 * widget is transparent and larger than the panel on every side, leaving room for the panel's drop
 * shadow. startWaiting refreshes the indicator's background, fills the lines, then shows and
 * raises the window, and showEvent centres it. stopWaiting stops the indicator and hides the
 * window. Close requests are ignored.
 */
#include "dialogs/WaitDialog.h"

#include "widgets/DialogLook.h"
#include "widgets/LoadingIndicator.h"
#include "widgets/Theme.h"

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

constexpr int kFirstLineFontSize = 22;
// A black shadow 3 units away towards the lower right, slightly soft, 60 % opaque.
constexpr qreal kShadowDistance = 3.0;
constexpr qreal kShadowDirectionDegrees = 45.0;
constexpr qreal kShadowBlur = 8.0;
constexpr qreal kShadowOpacity = 0.6;
// The margin holds the shadow's offset of about 2.1 units each way plus its blur of 8.
constexpr int kShadowMargin = 12;

} // namespace

WaitDialog::WaitDialog(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_panel(new QWidget(this))
    , m_firstLineLabel(new QLabel(m_panel))
    , m_secondLineLabel(new QLabel(m_panel))
    , m_loadingIndicator(new LoadingIndicator(m_panel))
{
    setObjectName(QStringLiteral("waitDialog"));
    m_panel->setObjectName(QStringLiteral("waitPanel"));
    m_firstLineLabel->setObjectName(QStringLiteral("firstLineLabel"));
    m_secondLineLabel->setObjectName(QStringLiteral("secondLineLabel"));
    m_loadingIndicator->setObjectName(QStringLiteral("loadingIndicator"));
    setWindowIcon(programIcon());
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    // The window is the panel plus a margin on both sides: 446 + 24 by 296 + 24, that is 470 by
    // 320.
    setFixedSize(kClientWidth + 2 * kShadowMargin, kClientHeight + 2 * kShadowMargin);

    m_panel->setGeometry(kShadowMargin, kShadowMargin, kClientWidth, kClientHeight);
    applyDialogLook(m_panel);
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    const qreal angle = qDegreesToRadians(kShadowDirectionDegrees);
    // Distance and direction become x and y offsets: 3 × cos 45° and 3 × sin 45°, both about 2.12.
    shadow->setOffset(kShadowDistance * std::cos(angle), kShadowDistance * std::sin(angle));
    shadow->setBlurRadius(kShadowBlur);
    // 255 × 0.6 gives an alpha of 153.
    shadow->setColor(QColor(0, 0, 0, qRound(255 * kShadowOpacity)));
    m_panel->setGraphicsEffect(shadow);

    for (QLabel* label : {m_firstLineLabel, m_secondLineLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The Maximum vertical policy keeps the labels at their text height, so the indicator,
        // added with stretch 1, takes the rest of the panel.
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }
    setFontPixelSize(m_firstLineLabel, kFirstLineFontSize);
    m_loadingIndicator->setBackgroundColor(Theme::colours().surface);
    m_loadingIndicator->setShowsProgramEmblem(true);
    m_loadingIndicator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QVBoxLayout* column = makeDialogColumn(m_panel, 6);
    column->addWidget(m_firstLineLabel);
    column->addWidget(m_secondLineLabel);
    column->addWidget(m_loadingIndicator, 1);
}

void WaitDialog::startWaiting(const QString& firstLine, const QString& secondLine)
{
    // The window lives as long as the program; the scheme may have changed since it was made.
    m_loadingIndicator->setBackgroundColor(Theme::colours().surface);
    m_loadingIndicator->setVisible(true);
    m_loadingIndicator->start();
    setPlainText(m_firstLineLabel, firstLine);
    setPlainText(m_secondLineLabel, secondLine);
    show();
    raise();
}

void WaitDialog::stopWaiting()
{
    m_loadingIndicator->stop();
    hide();
}

void WaitDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centreOnOwner();
}

void WaitDialog::centreOnOwner()
{
    // Centres on the parent's top-level window while it is visible, otherwise on the primary
    // screen's available area. With neither, the position stays as it is.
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
void WaitDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when the window system asks to close it. hide()
    // from stopWaiting and deletion by the owner still end it.
    event->ignore();
}

} // namespace quorvel::ui
