#pragma once

#include <QWidget>

namespace quorvel::ui {

// A frame in the accent colour over the whole of its parent, shown while files are dragged over it. It lets every
// click and drag pass through to the controls below.
class DropHighlight : public QWidget
{
    Q_OBJECT

public:
    explicit DropHighlight(const QString& name, QWidget* parent);

    // Covers the parent, on top of its other children.
    void cover();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel::ui
