#include "widgets/SlideStack.h"

#include "widgets/Accessibility.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <utility>

namespace quorvel::ui {

SlideStack::SlideStack(const QString& name, QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(name);
}

void SlideStack::slideTo(QWidget* page, bool reversed)
{
    // A slide still under way ends first: its animation must not outlive the picture it moves.
    finishSlide();
    if (!page || page == currentWidget())
        return;
    QWidget* old = currentWidget();
    const bool animate = m_animated && old && isVisible() && width() > 0;
    if (!animate) {
        setCurrentWidget(page);
        return;
    }

    // The outgoing page travels as a picture, so the real widgets keep their places in the stack.
    auto* picture = new QLabel(this);
    picture->setPixmap(old->grab());
    picture->setGeometry(old->geometry());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    setCurrentWidget(page);
    const int distance = reversed ? -width() : width();
    const QPoint home = page->pos();
    page->move(home + QPoint(distance, 0));
    picture->show();
    picture->raise();

    auto* group = new QParallelAnimationGroup(this);
    auto* incoming = new QPropertyAnimation(page, "pos", group);
    incoming->setDuration(kDurationMs);
    incoming->setStartValue(page->pos());
    incoming->setEndValue(home);
    incoming->setEasingCurve(QEasingCurve::OutCubic);
    auto* outgoing = new QPropertyAnimation(picture, "pos", group);
    outgoing->setDuration(kDurationMs);
    outgoing->setStartValue(picture->pos());
    outgoing->setEndValue(picture->pos() - QPoint(distance, 0));
    outgoing->setEasingCurve(QEasingCurve::OutCubic);
    m_slide = {group, page, home, picture};
    connect(group, &QAbstractAnimation::finished, this, &SlideStack::finishSlide);
    group->start();
}

void SlideStack::finishSlide()
{
    const Slide slide = std::exchange(m_slide, Slide());
    if (slide.animation) {
        slide.animation->disconnect(this);
        slide.animation->stop();
        // This may run inside the animation's own finished signal.
        slide.animation->deleteLater();
    }
    if (slide.page)
        slide.page->move(slide.home);
    delete slide.picture;
}

} // namespace quorvel::ui
