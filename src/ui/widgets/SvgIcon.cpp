/*
 * Draws a named SVG icon in one colour at the widget's fixed square size. reload asks
 * Theme::tintedSvg for the icon's markup with the colour filled in, builds a renderer from it and
 * schedules a repaint. paintEvent stretches the result over the whole widget and draws nothing
 * while the markup is not valid. The constructor runs reload; each setter runs it only when its
 * value changed.
 */
#include "widgets/SvgIcon.h"

#include "widgets/Accessibility.h"
#include "widgets/Theme.h"

#include <QPainter>
#include <QSvgRenderer>

#include <utility>

namespace quorvel::ui {

SvgIcon::SvgIcon(const QString& iconName, const QColor& colour, int size, QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_colour(colour)
    , m_size(size)
{
    setFixedSize(size, size);
    // Clicks and hovers pass through to the button that holds the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    reload();
}

SvgIcon::~SvgIcon() = default;

void SvgIcon::setIconName(const QString& iconName)
{
    if (iconName == m_iconName)
        return;
    m_iconName = iconName;
    reload();
}

void SvgIcon::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    reload();
}

QSize SvgIcon::sizeHint() const
{
    return {m_size, m_size};
}

void SvgIcon::reload()
{
    m_renderer = std::make_unique<QSvgRenderer>(Theme::tintedSvg(m_iconName, m_colour));
    update();
}

void SvgIcon::paintEvent(QPaintEvent*)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}

} // namespace quorvel::ui
