#include "EncryptedContentPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QTextEdit>

namespace quorvel::ui {

TEncryptedContentPage::TEncryptedContentPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_encrypted_content"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpacing);

    auto* header = new QHBoxLayout();
    lbl_EncryptedContentTitle = MakeTitle(QStringLiteral("lbl_EncryptedContentTitle"), this);
    RoundRect8 = MakeIconTextButton(QStringLiteral("RoundRect8"), QStringLiteral("folder-open"),
                                    QStringLiteral("lbl_openInExplorer"), this, QColor(Theme::kBlue));
    RoundRect8->setBorderColour(QColor(Theme::kBlue));
    Theme::InstallHover(RoundRect8, Theme::Hover::Fill);
    lbl_openInExplorer = RoundRect8->findChild<QLabel*>();
    header->addWidget(lbl_EncryptedContentTitle, 1);
    header->addWidget(RoundRect8);
    layout->addLayout(header);

    VertScrollBox4 = new QScrollArea(this);
    VertScrollBox4->setObjectName(QStringLiteral("VertScrollBox4"));
    VertScrollBox4->setWidgetResizable(true);
    VertScrollBox4->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(VertScrollBox4);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(Theme::kSpacing);
    MMo_EncryptedText = new QTextEdit(content);
    MMo_EncryptedText->setAcceptRichText(false);
    MMo_EncryptedText->setObjectName(QStringLiteral("MMo_EncryptedText"));
    MMo_EncryptedText->setReadOnly(true);
    MMo_EncryptedText->setLineWrapMode(QTextEdit::WidgetWidth);
    MMo_EncryptedText->setTabChangesFocus(true);
    MMo_EncryptedText->setMinimumHeight(50);
    contentLayout->addWidget(MMo_EncryptedText);
    LV_EncryptedFiles = new QListWidget(content);
    LV_EncryptedFiles->setObjectName(QStringLiteral("LV_EncryptedFiles"));
    LV_EncryptedFiles->setFixedHeight(kEmptyListHeight);
    LV_EncryptedFiles->hide();
    contentLayout->addWidget(LV_EncryptedFiles);
    contentLayout->addStretch(1);
    VertScrollBox4->setWidget(content);
    layout->addWidget(VertScrollBox4, 1);
}

} // namespace quorvel::ui
