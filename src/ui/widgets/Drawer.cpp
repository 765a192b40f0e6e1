/*
 * A panel that slides in from the host's left edge over a dimmed, clickable backdrop. The backdrop
 * and the drawer are both children of the host. showDrawer sizes them to the host, raises the
 * backdrop and then the drawer, starts a slide animation and moves focus inside. hideDrawer hides
 * both and emits hidden. An event filter on the host keeps both sized while the drawer is open.
 * Focus cycling and Escape confine the keyboard to the drawer until it closes.
 */
#include "widgets/Drawer.h"

#include "widgets/Accessibility.h"
#include "widgets/SlideStack.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <utility>

namespace quorvel::ui {

namespace {

class DrawerBackdrop : public QWidget
{
public:
    explicit DrawerBackdrop(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        // Only the translucent fill of paintEvent is drawn, so the host stays visible through the
        // dimmed backdrop.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Black at alpha 80 of 255 dims the window behind without hiding it.
        painter.fillRect(rect(), QColor(0, 0, 0, 80));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }
    // Accepting the press makes the backdrop the mouse grabber, so the release that closes the
    // drawer arrives here and the press never reaches the controls beneath.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_onClick;
};

} // namespace

Drawer::Drawer(const QString& name, QWidget* host)
    : QFrame(host)
    , m_host(host)
    , m_backdrop(new DrawerBackdrop(host, [this] { hideDrawer(); }))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(name);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(6);
    m_backdrop->hide();
    hide();
    // Resize events of the host reach eventFilter, which keeps the drawer and backdrop fitted
    // while open.
    host->installEventFilter(this);
}

void Drawer::setDrawerWidth(int width)
{
    // A negative width is stored as 0, which showDrawer treats as "never open".
    m_width = qMax(0, width);
    if (m_open)
        placeOnHost();
}

void Drawer::placeOnHost()
{
    m_backdrop->setGeometry(m_host->rect());
    // The drawer is never wider than the host: a width of 320 on a 250-wide host gives 250.
    setGeometry(0, 0, qMin(m_width, m_host->width()), m_host->height());
}

void Drawer::showDrawer()
{
    if (m_width <= 0)
        return;
    m_open = true;
    placeOnHost();
    m_backdrop->show();
    // Raising the backdrop first and the drawer second stacks the drawer above the backdrop and
    // both above the host's other children.
    m_backdrop->raise();
    show();
    raise();
    stopSliding();
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(SlideStack::kDurationMs);
    // The slide starts one full drawer width left of the host, fully out of sight, and ends flush
    // with the left edge.
    slide->setStartValue(QPoint(-width(), 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // The first control takes the focus so that keyboard users start inside the drawer; without
    // one, the drawer itself holds it so Escape still reaches keyPressEvent.
    if (QWidget* first = firstTabStop(this))
        first->setFocus(Qt::TabFocusReason);
    else
        setFocus();
}

void Drawer::hideDrawer()
{
    if (!m_open)
        return;
    m_open = false;
    stopSliding();
    m_backdrop->hide();
    hide();
    // Emitted only on a real open-to-closed change, since the early return skips a drawer that is
    // already closed.
    emit hidden();
}

bool Drawer::focusNextPrevChild(bool next)
{
    if (!m_open)
        return QFrame::focusNextPrevChild(next);
    const QList<QWidget*> stops = tabStops(this);
    if (stops.isEmpty())
        return false;
    const qsizetype count = stops.size();
    const qsizetype current = stops.indexOf(QApplication::focusWidget());
    // Wraps around: with 3 stops, Tab from index 2 goes to 0 and Shift+Tab from 0 goes to 2. Focus
    // outside the drawer (-1) goes to the first or last stop.
    const qsizetype target = current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// A drawer closed or opened again while it slides in stands at its place at once; two slides never pull at it.
void Drawer::stopSliding()
{
    // m_slide is a QPointer, so it is null once DeleteWhenStopped has deleted a finished slide.
    if (m_slide)
        m_slide->stop();
    move(0, 0);
}

bool Drawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_open)
        placeOnHost();
    // The resize event is not consumed; the host still handles it itself.
    return QFrame::eventFilter(watched, event);
}

void Drawer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hideDrawer();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace quorvel::ui
