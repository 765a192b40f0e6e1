/*
 * A spinner of two concentric arcs turning in opposite directions, optionally with the program
 * emblem in the middle. The angle comes from elapsed clock time, not from counted frames, so the
 * speed stays the same however often the 16 ms frame timer fires. stop() banks the elapsed time so
 * a later start() resumes where the arcs stopped. The frame timer runs only while the indicator is
 * both started and visible; show and hide events re-check that.
 */
#include "LoadingIndicator.h"

#include "DialogLook.h"

#include <QPainter>

#include <cmath>

namespace quorvel::ui {
namespace {

// About 60 repaints a second.
constexpr int kFrameIntervalMs = 16;
constexpr qreal kTurnsPerSecond = 0.8;

} // namespace

LoadingIndicator::LoadingIndicator(QWidget* parent)
    : QWidget(parent)
    , m_outer(Colors::Blue)
    , m_middle(Colors::Accent)
{
    m_frameTimer.setInterval(kFrameIntervalMs);
    // Each timeout only schedules a repaint; the arc positions are recomputed from the clock in
    // paintEvent.
    connect(&m_frameTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Not opaque, so without a background colour the parent shows through around the arcs.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void LoadingIndicator::start()
{
    // start() and stop() each return early when already in that state, so repeated calls neither
    // reset the clock nor add the same time twice.
    if (m_running)
        return;
    m_running = true;
    m_clock.start();
    updateTimer();
    update();
}

void LoadingIndicator::stop()
{
    if (!m_running)
        return;
    m_elapsedBeforePause += m_clock.elapsed();
    m_running = false;
    updateTimer();
    update();
}

qreal LoadingIndicator::phase() const
{
    const qint64 elapsed = m_elapsedBeforePause + (m_running ? m_clock.elapsed() : 0);
    // In turns: 2500 ms of running time at 0.8 turns a second gives 2.0 turns.
    return elapsed / 1000.0 * kTurnsPerSecond;
}

void LoadingIndicator::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void LoadingIndicator::setShowsProgramEmblem(bool shows)
{
    m_showsEmblem = shows;
    update();
}

void LoadingIndicator::setArcColors(const QColor& outer, const QColor& middle)
{
    m_outer = outer;
    m_middle = middle;
    update();
}

void LoadingIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void LoadingIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

// Frames are only worth drawing while someone can see them.
void LoadingIndicator::updateTimer()
{
    if (m_running && isVisible())
        m_frameTimer.start();
    else
        m_frameTimer.stop();
}

void LoadingIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour skips the fill and leaves the area transparent.
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);

    // Sized to 90% of the shorter edge. The pen is 6% of that but at least 2 units: a 100×100
    // widget gives side 90 and pen 5.4.
    const qreal side = std::min(width(), height()) * 0.9;
    const QPointF centre = QRectF(rect()).center();
    const qreal penWidth = std::max<qreal>(2.0, side * 0.06);
    const qreal turn = phase();

    // Angles in sixteenths of a degree; the outer arc turns clockwise, the inner one faster the other way.
    const auto drawArc = [&](qreal radius, const QColor& color, qreal startTurns, int spanDegrees) {
        QPen pen(color, penWidth, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
        // fmod keeps the start within one turn; for the negative outer turns it stays negative,
        // which Qt draws clockwise.
        const int start = int(std::fmod(startTurns, 1.0) * 360.0 * 16.0);
        painter.drawArc(box, start, spanDegrees * 16);
    };
    const qreal outerRadius = (side - penWidth) / 2;
    // For side 90 and pen 5.4 the outer radius is 42.3 and the inner one 42.3 − 9.72 = 32.58,
    // leaving a gap between the two pens.
    const qreal innerRadius = outerRadius - penWidth * 1.8;
    drawArc(outerRadius, m_outer, -turn, 270);
    // The inner arc turns 1.5 times as fast in the other direction and starts a quarter turn
    // ahead, so the two arcs do not line up at rest.
    drawArc(innerRadius, m_middle, turn * 1.5 + 0.25, 180);

    if (m_showsEmblem) {
        // The emblem fills 60% of the space inside the inner arc: (32.58 − 5.4) × 2 × 0.6 ≈ 32.6.
        // It is clamped at 0 for very small widgets.
        const qreal iconSide = std::max<qreal>(0, (innerRadius - penWidth) * 2 * 0.6);
        paintProgramEmblem(painter, QRectF(centre.x() - iconSide / 2, centre.y() - iconSide / 2, iconSide, iconSide));
    }
}

} // namespace quorvel::ui
