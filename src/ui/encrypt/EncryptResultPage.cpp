/*
 * Shows the result of an encryption in one of two modes: a package file listed with its name and
 * size under the folder it was saved in, or armoured text in a read-only editor. showPackage and
 * showArmouredText each hide the other mode's widgets and retarget the single action button,
 * giving it a new label and icon. revealOrCopy picks its action from the file list: an entry means
 * reveal it in the file manager, an empty list means copy the text. The editor's height follows
 * its content through onEncryptedTextChanged, and reset empties both modes.
 */
#include "encrypt/EncryptResultPage.h"

#include "FileUtils.h"
#include "dialogs/FailureText.h"
#include "dialogs/IDialogs.h"
#include "dialogs/OpenerPageSaver.h"
#include "widgets/DialogLook.h"
#include "widgets/FileList.h"
#include "widgets/FileSizeText.h"
#include "widgets/MemoSizing.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollArea>
#include <QTextEdit>

namespace quorvel::ui {

EncryptResultPage::EncryptResultPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("encryptedContentPage"));
    QVBoxLayout* layout = makePageColumn(this);

    auto* header = new QHBoxLayout();
    m_encryptedTitleLabel = makeTitle(QStringLiteral("encryptedTitleLabel"), this);
    m_revealOrCopyButton = makeOutlinedButton(QStringLiteral("revealOrCopyButton"), QStringLiteral("folder-open"),
                                              QStringLiteral("revealOrCopyLabel"), this);
    // The button's label is reached as a QLabel child of the button, so later label changes in
    // showPackage, showArmouredText and revealOrCopy all go through this pointer.
    m_revealOrCopyLabel = m_revealOrCopyButton->findChild<QLabel*>();
    // For a contact without the program: the web page that opens what was made here.
    m_saveOpenerPageButton = makeOutlinedButton(QStringLiteral("saveOpenerPageButton"), QStringLiteral("globe"),
                                                QStringLiteral("saveOpenerPageLabel"), this);
    // Visibility is decided once, here, from OpenerPageSaver::isOffered; nothing later in this
    // page changes it.
    m_saveOpenerPageButton->setVisible(OpenerPageSaver::isOffered());
    // Stretch factor 1 lets the title take the spare width, which pushes both buttons to the right
    // end of the header.
    header->addWidget(m_encryptedTitleLabel, 1);
    header->addWidget(m_saveOpenerPageButton);
    header->addWidget(m_revealOrCopyButton);
    layout->addLayout(header);
    m_outputFolderLabel = makeOutputFolderLabel(QStringLiteral("encryptedFolderLabel"), this);
    layout->addWidget(m_outputFolderLabel);

    m_encryptedScrollArea = makeScrollArea(QStringLiteral("encryptedScrollArea"), this);
    auto* content = new QWidget(m_encryptedScrollArea);
    QVBoxLayout* contentLayout = makeBareColumn(content, Theme::kSpacing);
    m_encryptedText = new QTextEdit(content);
    m_encryptedText->setAcceptRichText(false);
    m_encryptedText->setObjectName(QStringLiteral("encryptedText"));
    m_encryptedText->setReadOnly(true);
    m_encryptedText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_encryptedText->setLineWrapMode(QTextEdit::WidgetWidth);
    // The armour is one line without blanks: it may break anywhere.
    m_encryptedText->setWordWrapMode(QTextOption::WrapAnywhere);
    m_encryptedText->setTabChangesFocus(true);
    m_encryptedText->setMinimumHeight(50);
    // Starts at the same fixed 50 pixels that onEncryptedTextChanged restores for empty text;
    // fitMemo replaces it once there is content.
    m_encryptedText->setFixedHeight(50);
    contentLayout->addWidget(m_encryptedText);
    m_encryptedFiles = new QListWidget(content);
    m_encryptedFiles->setObjectName(QStringLiteral("encryptedFiles"));
    FileList::prepare(m_encryptedFiles);
    // The list waits hidden at kEmptyListHeight (30); only showPackage shows it and lets FileList
    // fit its height.
    m_encryptedFiles->setFixedHeight(kEmptyListHeight);
    m_encryptedFiles->hide();
    contentLayout->addWidget(m_encryptedFiles);
    // The stretch keeps the editor and the list at the top of the scroll area instead of spreading
    // them over its height.
    contentLayout->addStretch(1);
    m_encryptedScrollArea->setWidget(content);
    layout->addWidget(m_encryptedScrollArea, 1);

    connect(m_revealOrCopyButton, &ActionButton::clicked, this, &EncryptResultPage::revealOrCopy);
    connect(m_saveOpenerPageButton, &ActionButton::clicked, this, [this] { OpenerPageSaver::save(m_context); });
    connect(m_encryptedFiles, &QListWidget::itemClicked, this, &EncryptResultPage::onPackageClicked);
    // Every text change, including clear() and setPlainText(), refits the editor's height.
    connect(m_encryptedText, &QTextEdit::textChanged, this, &EncryptResultPage::onEncryptedTextChanged);
}

void EncryptResultPage::applyTexts()
{
    showLanguageText(m_encryptedTitleLabel, m_context.languageText(TextId::EncryptedContent));
    showLanguageText(m_revealOrCopyLabel, m_context.languageText(TextId::ShowInFileManager));
    showLanguageText(m_saveOpenerPageButton->findChild<QLabel*>(), m_context.languageText(TextId::SaveOpenerPage));
    m_encryptedText->setAccessibleName(m_context.languageText(TextId::EncryptedContent));
    m_encryptedFiles->setAccessibleName(m_context.languageText(TextId::EncryptedFiles));
}

void EncryptResultPage::showPackage(const QString& packagePath)
{
    m_revealOrCopyButton->show();
    // Restores the label even if a copy had changed it to the Copied text.
    m_revealOrCopyLabel->setText(m_context.languageText(TextId::Browse));
    if (auto* icon = m_revealOrCopyButton->findChild<SvgIcon*>())
        icon->setIconName(QStringLiteral("folder-open"));
    // A package result shows nothing of an earlier text result.
    m_encryptedText->clear();
    m_encryptedText->hide();
    // Only the new package is listed, which revealOrCopy relies on when it reveals item(0).
    m_encryptedFiles->clear();
    showOutputFolder(m_outputFolderLabel, m_context.languageText(TextId::SavedIn),
                     QFileInfo(packagePath).absolutePath());
    // The row's detail starts as the bare file name; the size text is appended only when measuring
    // succeeds.
    QString detail = QFileInfo(packagePath).fileName();
    try {
        const std::optional<platform::FileSize> size = platform::measureFileSize(packagePath);
        // A missing file gives an info message, and the package is still listed under its name
        // alone.
        if (!size) {
            m_context.userDialogs().showInfo(m_context.languageText(TextId::FileNotFound));
        } else {
            // A size can come back together with a read error; its class and message are shown as
            // two info messages, and the size text is still appended.
            if (!size->readErrorClass.isEmpty()) {
                m_context.userDialogs().showInfo(QStringLiteral("Exception class name = ") + size->readErrorClass);
                m_context.userDialogs().showInfo(QStringLiteral("Exception message = ") + size->readErrorMessage);
            }
            detail += QLatin1Char(' ') + fileSizeText(*size, [this](TextId id) { return m_context.languageText(id); });
        }
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(
            failureText(error, [this](TextId id) { return m_context.languageText(id); }));
    }
    // The row icon is the file-lock icon tinted in the theme's ink colour, rendered as a kIconSize
    // square.
    const QImage picture = Theme::tintedIcon(QStringLiteral("file-lock"), Theme::colours().ink)
                               .pixmap(FileList::kIconSize, FileList::kIconSize)
                               .toImage();
    m_encryptedFiles->show();
    FileList::addFile(m_encryptedFiles, packagePath, detail, picture, FileList::kIconSize);
    FileList::fitHeight(m_encryptedFiles, 50);
}

void EncryptResultPage::showArmouredText(const QString& armouredText)
{
    m_revealOrCopyButton->show();
    m_revealOrCopyLabel->setText(m_context.languageText(TextId::Copy));
    if (auto* icon = m_revealOrCopyButton->findChild<SvgIcon*>())
        icon->setIconName(QStringLiteral("copy"));
    // Text mode hides the list and the folder label, and puts the list back to its empty height so
    // a later package result starts from the same state as after construction.
    m_encryptedFiles->clear();
    m_encryptedFiles->setFixedHeight(kEmptyListHeight);
    m_encryptedFiles->hide();
    m_outputFolderLabel->hide();
    m_encryptedText->setPlainText(armouredText);
    // An empty result neither shows the editor nor fits it, so the editor keeps whatever
    // visibility it had before.
    if (!m_encryptedText->toPlainText().isEmpty()) {
        m_encryptedText->show();
        // setPlainText has already raised textChanged; fitting runs again now that the editor is
        // shown.
        onEncryptedTextChanged();
    }
}

void EncryptResultPage::revealOrCopy()
{
    // An empty list means the page holds text, or nothing, and the editor's whole text is copied,
    // even when it is empty.
    if (m_encryptedFiles->count() == 0) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(m_encryptedText->toPlainText());
            // Says that the click did something; the next result sets the button's own text again.
            m_revealOrCopyLabel->setText(m_context.languageText(TextId::Copied));
        }
        return;
    }
    revealInFileManager(FileList::pathOf(m_encryptedFiles->item(0)));
}

void EncryptResultPage::revealInFileManager(const QString& path)
{
    // The path goes both to the file manager call and into the message built by tellNothingOpened
    // for when nothing opens.
    platform::showInExplorer(
        path,
        tellNothingOpened(
            m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); }, path));
}

void EncryptResultPage::onPackageClicked(QListWidgetItem* item)
{
    if (item)
        revealInFileManager(FileList::pathOf(item));
    // Clearing the selection stops the row from staying highlighted after the click.
    m_encryptedFiles->clearSelection();
}

void EncryptResultPage::onEncryptedTextChanged()
{
    if (m_encryptedText->toPlainText().isEmpty()) {
        m_encryptedText->setFixedHeight(50);
        return;
    }
    // fitMemo sizes the editor against the scroll area; update() repaints it at its new height.
    fitMemo(m_encryptedText, m_encryptedScrollArea);
    m_encryptedText->update();
}

void EncryptResultPage::reset()
{
    // The action button and its label are left alone; the next showPackage or showArmouredText
    // sets them.
    m_outputFolderLabel->hide();
    emptyMemo(m_encryptedText);
    m_encryptedFiles->setFixedHeight(kEmptyListHeight);
    m_encryptedFiles->hide();
    m_encryptedFiles->clear();
}

} // namespace quorvel::ui
