#pragma once

#include <QPointer>
#include <QStackedWidget>

class QAbstractAnimation;

namespace quorvel::ui {

// A page control whose tabs are never shown; changing the page slides the new page in.
class SlideStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit SlideStack(const QString& name, QWidget* parent = nullptr);

    // The new page is current at once; the picture of the old one slides out (to the left, or to the right when
    // reversed) while the new one slides in.
    void slideTo(QWidget* page, bool reversed = false);
    void setAnimated(bool animated) { m_animated = animated; }
    static constexpr int kDurationMs = 220;
    // True while a slide is under way.
    bool isSliding() const { return !m_slide.animation.isNull(); }

private:
    // Ends the running slide at once: its page at its place, the picture of the old page gone. The animation stops
    // before the picture it moves is deleted, so no animation ever runs on a deleted widget.
    void finishSlide();

    struct Slide
    {
        QPointer<QAbstractAnimation> animation;
        QPointer<QWidget> page;
        QPoint home;
        QPointer<QWidget> picture;
    };
    Slide m_slide;
    bool m_animated = true;
};

} // namespace quorvel::ui
