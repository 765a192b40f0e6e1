/*
 * A passive overlay that covers its parent with a translucent accent tint and a dashed rounded
 * frame. It ignores mouse input and focus, so dropping and clicking still reach the widgets below.
 * cover() fits it to the parent and raises it; hiding is left to the owner.
 */
#include "widgets/DropHighlight.h"

#include "widgets/Theme.h"

#include <QPainter>

namespace quorvel::ui {

DropHighlight::DropHighlight(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DropHighlight::cover()
{
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
    raise();
    show();
}

void DropHighlight::paintEvent(QPaintEvent*)
{
    constexpr int kFrame = 3;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = Theme::colours().accent;
    tint.setAlpha(28);
    QPen frame(Theme::colours().accent, kFrame);
    frame.setStyle(Qt::DashLine);
    painter.setPen(frame);
    painter.setBrush(tint);
    // Inset 3.5 units: the 1.5 of the 3-unit pen that lies outside the path, plus a 2-unit gap,
    // keep the dashed frame fully inside the widget.
    const qreal inset = kFrame / 2.0 + 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

} // namespace quorvel::ui
