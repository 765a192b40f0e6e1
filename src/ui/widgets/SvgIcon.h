#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace quorvel::ui {

// A bundled SVG icon drawn at the widget's size in one colour, so it stays sharp at any scale.
class SvgIcon : public QWidget
{
    Q_OBJECT

public:
    SvgIcon(const QString& iconName, const QColor& colour, int size, QWidget* parent = nullptr);
    ~SvgIcon() override;

    QString iconName() const { return m_iconName; }
    void setIconName(const QString& iconName);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reload();

    QString m_iconName;
    QColor m_colour;
    int m_size;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace quorvel::ui
