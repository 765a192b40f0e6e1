/*
 * Turns a screen into a file drop target with an event filter on the screen and on each control
 * passed to alsoOn. Drag enter and move events that offer accepted local files are claimed as
 * copies and show the DropHighlight. Other drags hide it and pass on. A drop hides the highlight,
 * checks the URLs again and hands them to the Take callback.
 */
#include "widgets/FileDropArea.h"

#include "widgets/DropHighlight.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace quorvel::ui {

FileDropArea::FileDropArea(QWidget* screen, const QString& highlightName, Accepts accepts, Take take)
    : QObject(screen)
    , m_screen(screen)
    , m_highlight(new DropHighlight(highlightName, screen))
    , m_accepts(std::move(accepts))
    , m_take(std::move(take))
{
    // Controls without drops of their own pass a drag on to the screen.
    screen->setAcceptDrops(true);
    screen->installEventFilter(this);
}

void FileDropArea::alsoOn(QWidget* control)
{
    control->installEventFilter(this);
}

bool FileDropArea::offersFiles(const QDropEvent* event) const
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local file among the URLs is enough; the whole list, web URLs included, then goes to the
    // Accepts callback.
    const bool local = std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    return local && m_accepts(urls);
}

void FileDropArea::showHighlight(bool shown)
{
    if (shown)
        m_highlight->cover();
    else
        m_highlight->hide();
}

bool FileDropArea::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Anything else (a dragged text over a text field) is left to the control below.
        if (!offersFiles(drag)) {
            showHighlight(false);
            return false;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        showHighlight(true);
        // Returning true consumes the event, so a text field under the drag never inserts the
        // paths as text.
        return true;
    }
    case QEvent::DragLeave:
        showHighlight(false);
        // Not consumed, so the control under the pointer still sees that the drag left.
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The highlight is hidden before the check, so it disappears whether or not the drop is
        // taken.
        showHighlight(false);
        if (!offersFiles(drop))
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_take(drop->mimeData()->urls());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quorvel::ui
