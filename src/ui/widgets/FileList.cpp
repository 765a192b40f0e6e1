/*
 * Helpers for QListWidgets that show files as pictures above their names. prepare configures the
 * list and makes Enter and Space act as clicks. addFile appends an item and then re-derives the
 * icon size and every item's size hint from all items, so rows stay uniform. fitHeight sizes the
 * list to its rows. showFileInformation asks the dialog layer for a choice and carries out the
 * shell actions.
 */
#include "widgets/FileList.h"

#include "FilePreview.h"
#include "FileUtils.h"
#include "dialogs/IDialogs.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>

namespace quorvel::ui::FileList {
namespace {

// Each item records the height of its own picture under this role, so the shared row height can be
// recomputed from all items after every addition.
constexpr int kPictureHeightRole = Qt::UserRole + 1;

// Enter or Space on the current item acts like a click, so the lists work without a mouse.
class KeyActivation : public QObject
{
public:
    // Parented to the list, so the filter is deleted together with it.
    explicit KeyActivation(QListWidget* list)
        : QObject(list)
        , m_list(list)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        if (QListWidgetItem* item = m_list->currentItem())
            emit m_list->itemClicked(item);
        // The key is swallowed even when no item is current, so Space does not fall through to the
        // list's own handling.
        return true;
    }

private:
    QListWidget* m_list;
};

} // namespace

void activateItemsByKeys(QListWidget* list)
{
    new KeyActivation(list);
}

void prepare(QListWidget* list)
{
    activateItemsByKeys(list);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSpacing(4);
}

QListWidgetItem* addFile(QListWidget* list, const QString& path, const QString& text, const QImage& picture,
                         int pictureWidth)
{
    // The picture area is at least 120 units wide.
    const int width = qMax(120, pictureWidth);
    QPixmap pixmap;
    if (!picture.isNull()) {
        QImage scaled = picture;
        if (scaled.width() > width || scaled.height() > kPictureHeight)
            scaled = scaled.scaled(width, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap = QPixmap::fromImage(scaled);
    }
    auto* item = new QListWidgetItem(QIcon(pixmap), text);
    item->setData(Qt::UserRole, path);
    // An item without a picture counts as an icon-sized picture, 112 high.
    item->setData(kPictureHeightRole, pixmap.isNull() ? kIconSize : pixmap.height());
    item->setToolTip(path);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    list->addItem(item);

    // The rows are as high as the highest picture, so that small type icons do not stand in large empty boxes.
    int pictureHeight = 0;
    for (int row = 0; row < list->count(); ++row)
        pictureHeight = qMax(pictureHeight, list->item(row)->data(kPictureHeightRole).toInt());
    // The icon size is recomputed for the whole list, so a tall thumbnail added later raises every
    // row to its height.
    list->setIconSize(QSize(width, pictureHeight));
    // The room left after spacing on both sides and a small margin, but never less than the
    // minimum item width.
    const int available = qMax(width + 16, list->viewport()->width() - 2 * list->spacing() - 4);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* each = list->item(row);
        // Wide enough for the name on one line where the list allows it.
        const int textWidth = list->fontMetrics().horizontalAdvance(each->text()) + 24;
        // With width 120 and a name 300 units wide, textWidth is 324. In a 250-wide viewport the
        // available width is 250 − 8 − 4 = 238, so the item is 238 wide.
        each->setSizeHint(QSize(qBound(width + 16, textWidth, available), pictureHeight + kTextHeight));
    }
    return item;
}

QImage previewOf(const QString& path)
{
    QImage picture;
    if (platform::loadThumbnailWithBadge(path, picture))
        return picture;
    // A type icon says no more at full size; it stays modest beside real thumbnails.
    if (platform::loadTypeIcon(path, picture))
        return picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A null image here makes addFile store no picture and count the item as icon-sized.
    return {};
}

void fitHeight(QListWidget* list, int extra)
{
    int height = extra;
    for (int row = 0; row < list->count(); ++row)
        height += list->item(row)->sizeHint().height() + 2 * list->spacing();
    list->setFixedHeight(height);
}

QString pathOf(const QListWidgetItem* item)
{
    // A null item yields an empty string.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QStringList pathsOf(const QListWidget* list)
{
    QStringList paths;
    for (int row = 0; row < list->count(); ++row)
        paths << pathOf(list->item(row));
    return paths;
}

FileInfoChoice showFileInformation(IDialogs& dialogs, const TextLookup& text, const QString& path, bool canRemove)
{
    const FileInfoChoice choice = dialogs.askFileInfo(FileInfoRequest {path, canRemove});
    // Built once and handed to whichever platform action the choice selects.
    const auto nothingOpened = tellNothingOpened(dialogs, text, path);
    switch (choice) {
    case FileInfoChoice::Open:
        platform::openWithShell(path, nothingOpened);
        break;
    case FileInfoChoice::Properties:
        platform::showFileProperties(path, nothingOpened);
        break;
    case FileInfoChoice::Browse:
        platform::showInExplorer(path, nothingOpened);
        break;
    case FileInfoChoice::Remove:
    // Nothing is done here for these; the caller acts on Remove with the returned choice.
    case FileInfoChoice::Cancel:
        break;
    }
    return choice;
}

} // namespace quorvel::ui::FileList
