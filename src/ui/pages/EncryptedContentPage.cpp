/*
 * Shows the result of an encryption on one page: either a package file as a single list entry with
 * its size, or armoured text in a read-only memo. ShowPackage and ShowArmouredText each clear and
 * hide the other kind of result and retarget the header button's caption and icon. RoundRect8Click
 * then picks its action from whether the file list has any entry: with none it copies the memo
 * text, otherwise it reveals the first file. The memo's height follows its text through the
 * textChanged connection made in the constructor.
 */
#include "EncryptedContentPage.h"

#include "Dialogs.h"
#include "FileList.h"
#include "MemoSizing.h"
#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "FileUtils.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollArea>
#include <QTextEdit>

namespace quorvel::ui {

TEncryptedContentPage::TEncryptedContentPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_encrypted_content"));
    QVBoxLayout* layout = MakePageColumn(this);

    auto* header = new QHBoxLayout();
    lbl_EncryptedContentTitle = MakeTitle(QStringLiteral("lbl_EncryptedContentTitle"), this);
    RoundRect8 = MakeOutlinedButton(QStringLiteral("RoundRect8"), QStringLiteral("folder-open"),
                                    QStringLiteral("lbl_openInExplorer"), this);
    // The caption label is the first QLabel found among the button's children, so later setText
    // calls on it change the button's caption.
    lbl_openInExplorer = RoundRect8->findChild<QLabel*>();
    header->addWidget(lbl_EncryptedContentTitle, 1);
    header->addWidget(RoundRect8);
    layout->addLayout(header);

    VertScrollBox4 = MakeScrollArea(QStringLiteral("VertScrollBox4"), this);
    auto* content = new QWidget(VertScrollBox4);
    QVBoxLayout* contentLayout = MakeBareColumn(content, Theme::kSpacing);
    MMo_EncryptedText = new QTextEdit(content);
    MMo_EncryptedText->setAcceptRichText(false);
    MMo_EncryptedText->setObjectName(QStringLiteral("MMo_EncryptedText"));
    MMo_EncryptedText->setReadOnly(true);
    MMo_EncryptedText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MMo_EncryptedText->setLineWrapMode(QTextEdit::WidgetWidth);
    // The armour is one line without blanks: it may break anywhere.
    MMo_EncryptedText->setWordWrapMode(QTextOption::WrapAnywhere);
    MMo_EncryptedText->setTabChangesFocus(true);
    MMo_EncryptedText->setMinimumHeight(50);
    // The memo starts at 50 px; MMo_EncryptedTextChangeTracking returns it to this height whenever
    // its text becomes empty.
    MMo_EncryptedText->setFixedHeight(50);
    contentLayout->addWidget(MMo_EncryptedText);
    LV_EncryptedFiles = new QListWidget(content);
    LV_EncryptedFiles->setObjectName(QStringLiteral("LV_EncryptedFiles"));
    FileList::Prepare(LV_EncryptedFiles);
    LV_EncryptedFiles->setFixedHeight(kEmptyListHeight);
    // The list stays hidden at kEmptyListHeight until ShowPackage fills it.
    LV_EncryptedFiles->hide();
    contentLayout->addWidget(LV_EncryptedFiles);
    contentLayout->addStretch(1);
    VertScrollBox4->setWidget(content);
    layout->addWidget(VertScrollBox4, 1);

    connect(RoundRect8, &TActionRect::clicked, this, &TEncryptedContentPage::RoundRect8Click);
    connect(LV_EncryptedFiles, &QListWidget::itemClicked, this, &TEncryptedContentPage::LV_EncryptedFilesItemClick);
    // Every text change, including setPlainText in ShowArmouredText, refits the memo height.
    connect(MMo_EncryptedText, &QTextEdit::textChanged, this, &TEncryptedContentPage::MMo_EncryptedTextChangeTracking);
}

void TEncryptedContentPage::ApplyLanguage()
{
    MMo_EncryptedText->setAccessibleName(m_context.Text(190));
    LV_EncryptedFiles->setAccessibleName(m_context.Text(87));
}

void TEncryptedContentPage::ShowPackage(const QString& packagePath)
{
    RoundRect8->show();
    lbl_openInExplorer->setText(m_context.Text(193));
    if (auto* icon = RoundRect8->findChild<TSvgIcon*>())
        icon->setIconName(QStringLiteral("folder-open"));
    // A package result shows nothing of an earlier text result.
    MMo_EncryptedText->clear();
    MMo_EncryptedText->hide();
    LV_EncryptedFiles->clear();
    // The callbacks let FormatFileSize fetch language texts and show info messages through this
    // window's dialogs.
    const platform::UserTexts texts {[this](int number) { return m_context.Text(number); },
                                     [this](const QString& message) { m_context.Dialogs().ShowInfo(message); }};
    QString detail = QFileInfo(packagePath).fileName();
    // A failure while formatting the size only loses the size: the error is shown as a plain
    // message and the entry is still added with the bare file name.
    try {
        if (const std::optional<QString> size = platform::FormatFileSize(packagePath, texts))
            detail += QLatin1Char(' ') + *size;
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
    const QImage picture = Theme::Icon(QStringLiteral("file-lock"), QColor(Theme::kBlue))
                               .pixmap(FileList::kIconSize, FileList::kIconSize)
                               .toImage();
    LV_EncryptedFiles->show();
    FileList::Add(LV_EncryptedFiles, packagePath, detail, picture, FileList::kIconSize);
    FileList::FitHeight(LV_EncryptedFiles, 50);
}

void TEncryptedContentPage::ShowArmouredText(const QString& armouredText)
{
    RoundRect8->show();
    lbl_openInExplorer->setText(m_context.Text(199));
    if (auto* icon = RoundRect8->findChild<TSvgIcon*>())
        icon->setIconName(QStringLiteral("copy"));
    LV_EncryptedFiles->clear();
    LV_EncryptedFiles->setFixedHeight(kEmptyListHeight);
    LV_EncryptedFiles->hide();
    MMo_EncryptedText->setPlainText(armouredText);
    // With empty armoured text the memo stays hidden, so a text result after a package result then
    // shows nothing.
    if (!MMo_EncryptedText->toPlainText().isEmpty()) {
        MMo_EncryptedText->show();
        // Fits the memo again now that it is visible; the fit triggered by setPlainText ran while
        // it could still be hidden.
        MMo_EncryptedTextChangeTracking();
    }
}

void TEncryptedContentPage::RoundRect8Click()
{
    // An empty list means a text result, because ShowArmouredText clears the list. If neither
    // result has been shown yet, the empty memo text is copied.
    if (LV_EncryptedFiles->count() == 0) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(MMo_EncryptedText->toPlainText());
        return;
    }
    // A package result has exactly one entry, added by ShowPackage, so item 0 is the package.
    platform::ShowInExplorer(FileList::PathOf(LV_EncryptedFiles->item(0)));
}

void TEncryptedContentPage::LV_EncryptedFilesItemClick(QListWidgetItem* item)
{
    if (item)
        platform::ShowInExplorer(FileList::PathOf(item));
    // The selection is cleared on every click, so the entry never stays highlighted.
    LV_EncryptedFiles->clearSelection();
}

void TEncryptedContentPage::MMo_EncryptedTextChangeTracking()
{
    if (MMo_EncryptedText->toPlainText().isEmpty()) {
        MMo_EncryptedText->setFixedHeight(50);
        return;
    }
    // Sizes the memo to its text within the scroll area's viewport.
    FitMemo(MMo_EncryptedText, VertScrollBox4);
    MMo_EncryptedText->update();
}

} // namespace quorvel::ui
