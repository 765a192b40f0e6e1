#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>

class QBoxLayout;

namespace quorvel::ui {

class SvgIcon;

// A plain or rounded rectangle that acts as a button: clicked by the mouse, by Space or Enter when focused. Its
// fill is drawn by itself (none by default), so the hover reaction can set and clear it.
class ActionButton : public QFrame
{
    Q_OBJECT

public:
    explicit ActionButton(const QString& name, QWidget* parent = nullptr, bool rounded = true);

    bool rounded() const { return m_rounded; }
    QColor fill() const { return m_fill; }
    // An invalid colour means no fill.
    void setFill(const QColor& colour);
    void clearFill() { setFill(QColor()); }
    // Resting fill and border drawn under the hover fill.
    QColor baseFill() const { return m_baseFill; }
    void setBaseFill(const QColor& colour);
    QColor borderColour() const { return m_border; }
    void setBorderColour(const QColor& colour);
    // Text colour of the child labels and stroke colour of the child icons; invalid until set.
    QColor contentColour() const { return m_content; }
    void setContentColour(const QColor& colour);

    // The layout children are placed in.
    QBoxLayout* contentLayout() const { return m_layout; }
    // Adds an icon, respectively a label, to the content and returns it.
    SvgIcon* addIcon(const QString& objectName, const QString& iconName, int size);
    QLabel* addLabel(const QString& objectName, const QString& text = QString());

    bool isHovered() const { return m_hovered || m_focused; }

public slots:
    // Presses the button as the mouse, the keyboard and assistive technology do; nothing while it is disabled.
    void click();

signals:
    void clicked();
    // The pointer or the keyboard focus came in (true) or both left (false).
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateHover(bool hovered, bool focused);

    QBoxLayout* m_layout;
    QColor m_fill;
    QColor m_baseFill;
    QColor m_border;
    QColor m_content;
    bool m_rounded;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_focused = false;
};

} // namespace quorvel::ui
