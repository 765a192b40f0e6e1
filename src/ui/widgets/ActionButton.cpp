/*
 * Implements a frame that paints its own fills and behaves as a push button. Mouse, keyboard and
 * the accessibility press all end in click(), which emits clicked only while enabled. Pointer
 * hover and keyboard focus are kept as two flags whose combination drives hoverChanged. The colour
 * setters only store values and repaint, leaving the hover reaction to whoever listens to that
 * signal and sets or clears the fill.
 */
#include "widgets/ActionButton.h"

#include "widgets/Accessibility.h"
#include "widgets/SvgIcon.h"
#include "widgets/Theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace quorvel::ui {

ActionButton::ActionButton(const QString& name, QWidget* parent, bool rounded)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_rounded(rounded)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_layout->setContentsMargins(12, 8, 12, 8);
    m_layout->setSpacing(8);
    // Registers the accessibility factory that presents this frame as a button; repeated calls are
    // harmless.
    installAccessibleControls();
}

void ActionButton::click()
{
    if (isEnabled())
        emit clicked();
}

void ActionButton::setFill(const QColor& colour)
{
    m_fill = colour;
    update();
}

void ActionButton::setBaseFill(const QColor& colour)
{
    m_baseFill = colour;
    update();
}

void ActionButton::setBorderColour(const QColor& colour)
{
    m_border = colour;
    update();
}

void ActionButton::setContentColour(const QColor& colour)
{
    m_content = colour;
    for (SvgIcon* icon : findChildren<SvgIcon*>())
        icon->setColour(colour);
    // Labels get the colour through a style sheet, which replaces any style sheet set on them
    // before; only children that exist at this moment are recoloured.
    for (QLabel* label : findChildren<QLabel*>())
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

SvgIcon* ActionButton::addIcon(const QString& objectName, const QString& iconName, int size)
{
    const QLabel* anyLabel = findChild<QLabel*>();
    // A new icon takes the colour from the first label's palette that is found, else the theme's
    // ink; it is not taken from contentColour.
    const QColor colour = anyLabel ? anyLabel->palette().color(QPalette::WindowText) : Theme::colours().ink;
    auto* icon = new SvgIcon(iconName, colour, size, this);
    icon->setObjectName(objectName);
    m_layout->addWidget(icon, 0, Qt::AlignVCenter);
    return icon;
}

QLabel* ActionButton::addLabel(const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    // Mouse events pass through the label, so presses and releases reach the button itself.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    m_layout->addWidget(label, 1, Qt::AlignVCenter);
    return label;
}

void ActionButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a one-pixel border on whole pixels instead of blurring it across
    // two.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_rounded ? 8.0 : 0.0;
    const auto fillWith = [&](const QColor& colour) {
        if (!colour.isValid())
            return;
        painter.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(area, radius, radius);
    };
    // The resting fill is drawn first and the hover fill over it, each with the border when one is
    // set; invalid colours are skipped.
    fillWith(m_baseFill);
    fillWith(m_fill);
    // With no fill at all, a valid border is still drawn as an outline.
    if (!m_baseFill.isValid() && !m_fill.isValid() && m_border.isValid()) {
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, radius, radius);
    }
    QFrame::paintEvent(event);
}

void ActionButton::updateHover(bool hovered, bool focused)
{
    const bool before = isHovered();
    m_hovered = hovered;
    m_focused = focused;
    // Signals only a change of the combined state: a pointer leaving while keyboard focus remains
    // emits nothing.
    if (before != isHovered())
        emit hoverChanged(isHovered());
}

void ActionButton::enterEvent(QEnterEvent* event)
{
    updateHover(true, m_focused);
    QFrame::enterEvent(event);
}

void ActionButton::leaveEvent(QEvent* event)
{
    updateHover(false, m_focused);
    QFrame::leaveEvent(event);
}

void ActionButton::focusInEvent(QFocusEvent* event)
{
    // Only keyboard focus shows the highlight; a click keeps the pointer's own reaction.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    updateHover(m_hovered, byKeyboard);
    QFrame::focusInEvent(event);
}

void ActionButton::focusOutEvent(QFocusEvent* event)
{
    updateHover(m_hovered, false);
    QFrame::focusOutEvent(event);
}

void ActionButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ActionButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A click needs a left press that began on this button and a release inside it, so dragging
    // off before releasing cancels it.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        click();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ActionButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        click();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void ActionButton::changeEvent(QEvent* event)
{
    // A disabled button shows no leftover highlight.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        updateHover(false, false);
    QFrame::changeEvent(event);
}

} // namespace quorvel::ui
