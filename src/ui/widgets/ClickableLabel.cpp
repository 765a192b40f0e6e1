/*
 * Implements a label that acts as a button: a left-button release inside it, or Space, Return or
 * Enter while it has focus, calls click(), which emits clicked only when enabled. Unlike
 * ActionButton it tracks no press or focus, and hoverChanged follows the pointer alone.
 */
#include "widgets/ClickableLabel.h"

#include "widgets/Accessibility.h"

#include <QKeyEvent>

namespace quorvel::ui {

ClickableLabel::ClickableLabel(const QString& name, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    installAccessibleControls();
}

void ClickableLabel::click()
{
    if (isEnabled())
        emit clicked();
}

void ClickableLabel::enterEvent(QEnterEvent* event)
{
    emit hoverChanged(true);
    QLabel::enterEvent(event);
}

void ClickableLabel::leaveEvent(QEvent* event)
{
    emit hoverChanged(false);
    QLabel::leaveEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // No press is recorded, so only the release position decides.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace quorvel::ui
