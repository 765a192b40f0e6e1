#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace quorvel::ui {

// A loading indicator of turning arcs in the program's colours, with the program's emblem in its middle if wanted. It
// only animates while started and shown; its phase follows the time since the start, so a busy event loop makes it jump
// rather than slow down.
class LoadingIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool animating READ isAnimating)

public:
    explicit LoadingIndicator(QWidget* parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const { return m_running; }

    // Turns of the outer arc since the start, 0 when never started.
    qreal phase() const;

    // An invalid colour leaves the parent's ground visible.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    // The program's emblem in the middle of the arcs.
    void setShowsProgramEmblem(bool shows);
    bool showsProgramEmblem() const { return m_showsEmblem; }
    void setArcColors(const QColor& outer, const QColor& middle);

    QSize sizeHint() const override { return {96, 96}; }
    QSize minimumSizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    QTimer m_frameTimer;
    QElapsedTimer m_clock;
    qint64 m_elapsedBeforePause = 0;
    bool m_running = false;
    QColor m_background;
    QColor m_outer;
    QColor m_middle;
    bool m_showsEmblem = false;
};

} // namespace quorvel::ui
