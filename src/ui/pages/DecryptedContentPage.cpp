/*
 * Shows a decryption's result: the plaintext in a read-only memo that grows to fit its content
 * inside a scroll box, and, for a package, the output files in a list with previews.
 * ShowDecryptedMessage serves text decryptions and empties the list; ShowDecryptedPackage fills
 * the list from the output files and shows the message text when there is one. After either, the
 * two change handlers decide what is visible: the memo only with non-blank text, and the list and
 * the browse button only with at least one file. Clicking a file shows its information, and the
 * browse button opens the folder view at the first file.
 */
#include "DecryptedContentPage.h"

#include "Dialogs.h"
#include "FileList.h"
#include "MemoSizing.h"
#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "PackageEngine.h"
#include "FileUtils.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollArea>
#include <QTextEdit>

namespace quorvel::ui {

TDecryptedContentPage::TDecryptedContentPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_decrypted_content"));
    QVBoxLayout* layout = MakePageColumn(this);

    auto* header = new QHBoxLayout();
    LBL_DecryptedContentTitle = MakeTitle(QStringLiteral("LBL_DecryptedContentTitle"), this);
    RoundRect13 = MakeOutlinedButton(QStringLiteral("RoundRect13"), QStringLiteral("folder-search"),
                                     QStringLiteral("lbl_BrowseDecrypted"), this);
    lbl_BrowseDecrypted = RoundRect13->findChild<QLabel*>();
    // The browse button starts hidden; LV_DecryptedFilesChange shows it only while files are
    // listed.
    RoundRect13->hide();
    header->addWidget(LBL_DecryptedContentTitle, 1);
    header->addWidget(RoundRect13);
    layout->addLayout(header);

    VertScrollBox3 = MakeScrollArea(QStringLiteral("VertScrollBox3"), this);
    auto* content = new QWidget(VertScrollBox3);
    QVBoxLayout* contentLayout = MakeBareColumn(content, 0);
    MMo_DecryptedText = new QTextEdit(content);
    MMo_DecryptedText->setAcceptRichText(false);
    MMo_DecryptedText->setObjectName(QStringLiteral("MMo_DecryptedText"));
    MMo_DecryptedText->setReadOnly(true);
    // The memo is read-only with selectable text, so the result can be copied but not edited.
    MMo_DecryptedText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MMo_DecryptedText->setLineWrapMode(QTextEdit::WidgetWidth);
    MMo_DecryptedText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MMo_DecryptedText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MMo_DecryptedText->setTabChangesFocus(true);
    QFont memoFont = MMo_DecryptedText->font();
    memoFont.setPointSize(14);
    MMo_DecryptedText->setFont(memoFont);
    MMo_DecryptedText->setMinimumHeight(42);
    contentLayout->addWidget(MMo_DecryptedText);
    // Layout90 is a fixed 16-pixel gap between the text and the file list.
    Layout90 = new QWidget(content);
    Layout90->setObjectName(QStringLiteral("Layout90"));
    Layout90->setFixedHeight(16);
    contentLayout->addWidget(Layout90);
    LV_DecryptedFiles = new QListWidget(content);
    LV_DecryptedFiles->setObjectName(QStringLiteral("LV_DecryptedFiles"));
    FileList::Prepare(LV_DecryptedFiles);
    // At height 0 the empty list takes no room until files arrive.
    LV_DecryptedFiles->setFixedHeight(0);
    contentLayout->addWidget(LV_DecryptedFiles);
    contentLayout->addStretch(1);
    VertScrollBox3->setWidget(content);
    layout->addWidget(VertScrollBox3, 1);

    connect(MMo_DecryptedText, &QTextEdit::textChanged, this, &TDecryptedContentPage::MMo_DecryptedTextChangeTracking);
    connect(LV_DecryptedFiles, &QListWidget::itemClicked, this, &TDecryptedContentPage::LV_DecryptedFilesItemClick);
    connect(RoundRect13, &TActionRect::clicked, this, &TDecryptedContentPage::RoundRect13Click);
}

void TDecryptedContentPage::ApplyLanguage()
{
    MMo_DecryptedText->setAccessibleName(m_context.Text(41));
    LV_DecryptedFiles->setAccessibleName(m_context.Text(88));
}

void TDecryptedContentPage::ShowDecryptedMessage(const QString& message)
{
    MMo_DecryptedText->setPlainText(message);
    // The list is hidden and cleared so that no files from an earlier package stay on show; the
    // change handlers then settle visibility and heights.
    LV_DecryptedFiles->hide();
    LV_DecryptedFiles->clear();
    LV_DecryptedFilesChange();
    MMo_DecryptedTextChangeTracking();
}

void TDecryptedContentPage::ShowDecryptedPackage(const QString& message, const QStringList& outputFiles)
{
    LV_DecryptedFiles->clear();
    MMo_DecryptedText->clear();
    // The memo is hidden first, so it stays hidden when the message is empty;
    // MMo_DecryptedTextChangeTracking shows it again for non-blank text.
    MMo_DecryptedText->hide();
    if (!message.isEmpty())
        MMo_DecryptedText->setPlainText(message);
    // Previews get the memo's width less 40, but at least FileList::kPictureHeight; the memo is
    // hidden at this point, so its width is the one from its last layout.
    const int pictureWidth = qMax(FileList::kPictureHeight, MMo_DecryptedText->width() - 40);
    for (const QString& path : outputFiles) {
        // A file named PackageEngine::MessageFileName is left out of the list, whatever folder it
        // is in.
        if (QFileInfo(path).fileName() == PackageEngine::MessageFileName)
            continue;
        FileList::Add(LV_DecryptedFiles, path, QFileInfo(path).fileName(), FileList::Preview(path), pictureWidth);
    }
    LV_DecryptedFilesChange();
    MMo_DecryptedTextChangeTracking();
}

void TDecryptedContentPage::MMo_DecryptedTextChangeTracking()
{
    // Whitespace-only text counts as blank and hides the memo.
    if (MMo_DecryptedText->toPlainText().trimmed().isEmpty()) {
        MMo_DecryptedText->hide();
        return;
    }
    MMo_DecryptedText->show();
    FitMemo(MMo_DecryptedText, VertScrollBox3);
}

void TDecryptedContentPage::LV_DecryptedFilesChange()
{
    const bool hasFiles = LV_DecryptedFiles->count() > 0;
    RoundRect13->setVisible(hasFiles);
    LV_DecryptedFiles->setVisible(hasFiles);
    if (hasFiles)
        FileList::FitHeight(LV_DecryptedFiles, 50);
    else
        LV_DecryptedFiles->setFixedHeight(0);
}

void TDecryptedContentPage::LV_DecryptedFilesItemClick(QListWidgetItem* item)
{
    if (item)
        FileList::ShowFileInformation(m_context.Dialogs(), FileList::PathOf(item), false);
    // The selection is cleared after each click so that no row stays highlighted.
    LV_DecryptedFiles->clearSelection();
}

void TDecryptedContentPage::RoundRect13Click()
{
    // Only the first listed file is shown in the file manager; with no files, the button does
    // nothing.
    if (LV_DecryptedFiles->count() > 0)
        platform::ShowInExplorer(FileList::PathOf(LV_DecryptedFiles->item(0)));
}

} // namespace quorvel::ui
