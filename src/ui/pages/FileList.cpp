/*
 * Helpers for a QListWidget used as a single column of file tiles, each a scaled picture over a
 * name, with the file's path kept in Qt::UserRole and in the tooltip. Prepare sets the view up
 * once and Add appends tiles. FitHeight then fixes the list's height to the sum of its tiles,
 * which matters because Prepare turns both scroll bars off. PathOf and Paths read the stored paths
 * back, Preview loads a picture for a path, and ShowFileInformation runs the file dialog and
 * carries out its platform actions.
 */
#include "FileList.h"

#include "Dialogs.h"
#include "filepreview.h"
#include "fileutils.h"

#include <QListWidget>
#include <QPixmap>

namespace quorvel::ui::FileList {

void Prepare(QListWidget* list)
{
    // Icon mode flowing top to bottom without wrapping keeps the tiles in one column.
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

QListWidgetItem* Add(QListWidget* list, const QString& path, const QString& text, const QImage& picture,
                     int pictureWidth)
{
    // Tiles are at least 120 pixels wide: a picture width of 80 gives 120, and a width of 200
    // gives 200.
    const int width = qMax(120, pictureWidth);
    QPixmap pixmap;
    if (!picture.isNull()) {
        QImage scaled = picture;
        // Only pictures larger than the tile are shrunk, keeping their aspect ratio; smaller ones
        // keep their size, and a null picture leaves an empty icon.
        if (scaled.width() > width || scaled.height() > kPictureHeight)
            scaled = scaled.scaled(width, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap = QPixmap::fromImage(scaled);
    }
    // The icon size belongs to the whole list, so the width of the latest tile applies to all
    // icons.
    list->setIconSize(QSize(width, kPictureHeight));
    auto* item = new QListWidgetItem(QIcon(pixmap), text);
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setSizeHint(QSize(width + 16, kPictureHeight + kTextHeight));
    list->addItem(item);
    return item;
}

QImage Preview(const QString& path)
{
    QImage picture;
    platform::LoadFilePreview(path, picture);
    return picture;
}

void FitHeight(QListWidget* list, int extra)
{
    int height = extra;
    // Each row adds its size hint plus twice the spacing: with Prepare's spacing of 4, three rows
    // of height h and extra 10 give 10 + 3 × (h + 8).
    for (int row = 0; row < list->count(); ++row)
        height += list->item(row)->sizeHint().height() + 2 * list->spacing();
    list->setFixedHeight(height);
}

QString PathOf(const QListWidgetItem* item)
{
    // A null item gives an empty path.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QStringList Paths(const QListWidget* list)
{
    QStringList paths;
    for (int row = 0; row < list->count(); ++row)
        paths << PathOf(list->item(row));
    return paths;
}

FileInfoChoice ShowFileInformation(IDialogs& dialogs, const QString& path, bool canRemove)
{
    const FileInfoChoice choice = dialogs.AskFileInfo(FileInfoRequest {path, canRemove});
    switch (choice) {
    case FileInfoChoice::Open:
        platform::OpenWithShell(path);
        break;
    case FileInfoChoice::Properties:
        platform::ShowFileProperties(path);
        break;
    case FileInfoChoice::Browse:
        platform::ShowInExplorer(path);
        break;
    case FileInfoChoice::Remove:
    // Remove is only returned; taking the file off the list is up to the caller.
    case FileInfoChoice::Cancel:
        break;
    }
    return choice;
}

} // namespace quorvel::ui::FileList
