/*
 * Shows what a decryption produced: the decrypted message in a read-only memo sized to its text,
 * and, for a package, a list of the written files with a button that opens the folder of the first
 * one. The memo hides itself whenever its text is blank, and updateFileList keeps the browse
 * button and the list visible only while the list has entries. The seal line remembers its last
 * status, so applyTexts can write it again in a new language.
 */
#include "decrypt/DecryptResultPage.h"

#include "FileUtils.h"
#include "PackageEngine.h"
#include "dialogs/IDialogs.h"
#include "widgets/DialogLook.h"
#include "widgets/FileList.h"
#include "widgets/MemoSizing.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>

namespace quorvel::ui {

DecryptResultPage::DecryptResultPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("decryptedContentPage"));
    QVBoxLayout* layout = makePageColumn(this);

    auto* header = new QHBoxLayout();
    m_decryptedTitleLabel = makeTitle(QStringLiteral("decryptedTitleLabel"), this);
    m_browseDecryptedButton
        = makeOutlinedButton(QStringLiteral("browseDecryptedButton"), QStringLiteral("folder-search"),
                             QStringLiteral("browseDecryptedLabel"), this);
    m_browseDecryptedLabel = m_browseDecryptedButton->findChild<QLabel*>();
    // Hidden until updateFileList finds at least one file.
    m_browseDecryptedButton->hide();
    header->addWidget(m_decryptedTitleLabel, 1);
    header->addWidget(m_browseDecryptedButton);
    layout->addLayout(header);

    m_sealStatusLabel = makeLabel(QStringLiteral("sealStatusLabel"), this);
    m_sealStatusLabel->setWordWrap(true);
    m_sealStatusLabel->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Hidden until showSealStatus receives Verified or NotVerified.
    m_sealStatusLabel->hide();
    layout->addWidget(m_sealStatusLabel);

    m_outputFolderLabel = makeOutputFolderLabel(QStringLiteral("decryptedFolderLabel"), this);
    layout->addWidget(m_outputFolderLabel);

    m_decryptedScrollArea = makeScrollArea(QStringLiteral("decryptedScrollArea"), this);
    auto* content = new QWidget(m_decryptedScrollArea);
    QVBoxLayout* contentLayout = makeBareColumn(content, 0);
    m_decryptedMessage = new QTextEdit(content);
    m_decryptedMessage->setAcceptRichText(false);
    m_decryptedMessage->setObjectName(QStringLiteral("decryptedMessage"));
    m_decryptedMessage->setReadOnly(true);
    m_decryptedMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_decryptedMessage->setLineWrapMode(QTextEdit::WidgetWidth);
    // The memo never scrolls itself; fitMemo sizes it, and the surrounding scroll area scrolls.
    m_decryptedMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_decryptedMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_decryptedMessage->setTabChangesFocus(true);
    QFont memoFont = m_decryptedMessage->font();
    memoFont.setPointSize(14);
    m_decryptedMessage->setFont(memoFont);
    m_decryptedMessage->setMinimumHeight(42);
    contentLayout->addWidget(m_decryptedMessage);
    m_decryptedFilesGap = new QWidget(content);
    m_decryptedFilesGap->setObjectName(QStringLiteral("decryptedFilesGap"));
    m_decryptedFilesGap->setFixedHeight(16);
    contentLayout->addWidget(m_decryptedFilesGap);
    m_decryptedFiles = new QListWidget(content);
    m_decryptedFiles->setObjectName(QStringLiteral("decryptedFiles"));
    FileList::prepare(m_decryptedFiles);
    // Zero height while empty, so the list takes no room under the message.
    m_decryptedFiles->setFixedHeight(0);
    contentLayout->addWidget(m_decryptedFiles);
    contentLayout->addStretch(1);
    m_decryptedScrollArea->setWidget(content);
    layout->addWidget(m_decryptedScrollArea, 1);

    connect(m_decryptedMessage, &QTextEdit::textChanged, this, &DecryptResultPage::onMessageChanged);
    connect(m_decryptedFiles, &QListWidget::itemClicked, this, &DecryptResultPage::onFileClicked);
    connect(m_browseDecryptedButton, &ActionButton::clicked, this, &DecryptResultPage::browseDecryptedFiles);
}

void DecryptResultPage::showSealStatus(SealStatus status)
{
    m_sealStatus = status;
    const bool verified = status == SealStatus::Verified;
    // Any other status, such as NotChecked, the starting value, hides the line instead of showing
    // a mark.
    if (!verified && status != SealStatus::NotVerified) {
        m_sealStatusLabel->hide();
        return;
    }
    // A check mark for a sealed package, a warning sign for one that cannot be told from a changed one.
    const QString mark = verified ? QStringLiteral("\u2714 ") : QStringLiteral("\u26A0 ");
    m_sealStatusLabel->setText(mark
                               + m_context.languageText(verified ? TextId::SealVerified : TextId::SealNotVerified));
    // The role property selects the style rule; unpolish and polish make the style read the
    // changed property again.
    m_sealStatusLabel->setProperty("role",
                                   verified ? QStringLiteral("sealVerified") : QStringLiteral("sealNotVerified"));
    m_sealStatusLabel->style()->unpolish(m_sealStatusLabel);
    m_sealStatusLabel->style()->polish(m_sealStatusLabel);
    m_sealStatusLabel->show();
}

void DecryptResultPage::hideBrowseButton()
{
    m_browseDecryptedButton->hide();
}

void DecryptResultPage::applyTexts()
{
    showLanguageText(m_decryptedTitleLabel, m_context.languageText(TextId::DecryptedContent));
    showLanguageText(m_browseDecryptedLabel, m_context.languageText(TextId::Browse));
    // Re-running showSealStatus with the stored status writes the line again in the new language.
    showSealStatus(m_sealStatus);
    m_decryptedMessage->setAccessibleName(m_context.languageText(TextId::DecryptedContent));
    m_decryptedFiles->setAccessibleName(m_context.languageText(TextId::DecryptedFiles));
}

void DecryptResultPage::showDecryptedMessage(const QString& message)
{
    m_decryptedMessage->setPlainText(message);
    // A text result has no output folder, and updateFileList below hides the emptied list and the
    // browse button.
    m_outputFolderLabel->hide();
    m_decryptedFiles->hide();
    m_decryptedFiles->clear();
    updateFileList();
    onMessageChanged();
}

void DecryptResultPage::showDecryptedPackage(const QString& message, const QStringList& outputFiles)
{
    m_decryptedFiles->clear();
    m_decryptedMessage->clear();
    // Hidden first; onMessageChanged at the end shows the memo only if the package carried a
    // non-blank message.
    m_decryptedMessage->hide();
    if (!message.isEmpty())
        m_decryptedMessage->setPlainText(message);
    // Pictures are 40 px narrower than the memo but never below FileList::kPictureHeight; a 640 px
    // memo gives 600.
    const int pictureWidth = qMax(FileList::kPictureHeight, m_decryptedMessage->width() - 40);
    for (const QString& path : outputFiles) {
        // The message file stays out of the list; its message arrives as the separate argument.
        if (QFileInfo(path).fileName() == PackageEngine::MessageFileName)
            continue;
        FileList::addFile(m_decryptedFiles, path, QFileInfo(path).fileName(), FileList::previewOf(path), pictureWidth);
    }
    // The folder of the first file is shown as the place where the files were saved.
    if (!outputFiles.isEmpty())
        showOutputFolder(m_outputFolderLabel, m_context.languageText(TextId::SavedIn),
                         QFileInfo(outputFiles.first()).absolutePath());
    updateFileList();
    onMessageChanged();
}

void DecryptResultPage::onMessageChanged()
{
    // Blank or whitespace-only text hides the memo entirely instead of leaving an empty box.
    if (m_decryptedMessage->toPlainText().trimmed().isEmpty()) {
        m_decryptedMessage->hide();
        return;
    }
    m_decryptedMessage->show();
    fitMemo(m_decryptedMessage, m_decryptedScrollArea);
}

void DecryptResultPage::updateFileList()
{
    const bool hasFiles = m_decryptedFiles->count() > 0;
    m_browseDecryptedButton->setVisible(hasFiles);
    m_decryptedFiles->setVisible(hasFiles);
    // With files, the list is sized to its rows so that the outer scroll area does the scrolling.
    if (hasFiles)
        FileList::fitHeight(m_decryptedFiles, 50);
    else
        m_decryptedFiles->setFixedHeight(0);
}

void DecryptResultPage::onFileClicked(QListWidgetItem* item)
{
    // A null item is ignored, but the selection is cleared either way so that no row stays
    // highlighted.
    if (item)
        FileList::showFileInformation(
            m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); },
            FileList::pathOf(item), false);
    m_decryptedFiles->clearSelection();
}

void DecryptResultPage::browseDecryptedFiles()
{
    // Without files there is nothing to browse to.
    if (m_decryptedFiles->count() == 0)
        return;
    // The first file is handed to the file manager; when nothing opens, the user is told through
    // tellNothingOpened.
    const QString path = FileList::pathOf(m_decryptedFiles->item(0));
    platform::showInExplorer(
        path,
        tellNothingOpened(
            m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); }, path));
}

void DecryptResultPage::reset()
{
    m_outputFolderLabel->hide();
    emptyMemo(m_decryptedMessage);
    m_decryptedFiles->clear();
    m_decryptedFiles->setFixedHeight(0);
    // adjustSize lets the scroll content shrink back after a long message or file list.
    if (QWidget* content = m_decryptedScrollArea->widget())
        content->adjustSize();
}

} // namespace quorvel::ui
