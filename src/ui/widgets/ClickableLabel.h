#pragma once

#include <QLabel>

namespace quorvel::ui {

// A label that can be clicked and reached with the keyboard (a folder link, a web address).
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& name, QWidget* parent = nullptr);

public slots:
    // Presses the label as the mouse, the keyboard and assistive technology do; nothing while it is disabled.
    void click();

signals:
    void clicked();
    void hoverChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quorvel::ui
