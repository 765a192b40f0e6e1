#pragma once

#include "TextIds.h"

#include <QImage>
#include <QString>

#include <functional>

class QListWidget;
class QListWidgetItem;

namespace quorvel::ui {

class IDialogs;
enum class FileInfoChoice;
using TextLookup = std::function<QString(TextId number)>;

// Lists of files shown as pictures (attachments, decrypted files, packages): each item holds the full path as its
// data, the file name (or a detail line) as its text and a picture above it.
namespace FileList {

inline constexpr int kPictureHeight = 180;
inline constexpr int kTextHeight = 50;
inline constexpr int kIconSize = 112;

// Enter or Space on the current item emits itemClicked, so the list works without a mouse.
void activateItemsByKeys(QListWidget* list);
// Sets the list up to show its items as pictures over their text, one below the other.
void prepare(QListWidget* list);
// Appends an item; the picture is reduced to `pictureWidth` when it is wider and to kPictureHeight when higher.
QListWidgetItem* addFile(QListWidget* list, const QString& path, const QString& text, const QImage& picture,
                         int pictureWidth);
// The file's own preview: its thumbnail with the type badge, else its type icon.
QImage previewOf(const QString& path);
// Makes the list as high as its items plus `extra`.
void fitHeight(QListWidget* list, int extra);
// The full path an item stands for.
QString pathOf(const QListWidgetItem* item);
QStringList pathsOf(const QListWidget* list);

// The file information dialog for one file; Open, Properties and Browse are carried out here, and the choice is
// returned so that the list can act on Remove.
FileInfoChoice showFileInformation(IDialogs& dialogs, const TextLookup& text, const QString& path, bool canRemove);

} // namespace FileList
} // namespace quorvel::ui
