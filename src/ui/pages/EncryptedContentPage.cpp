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
    QVBoxLayout* layout = MakePageColumn(this);

    auto* header = new QHBoxLayout();
    lbl_EncryptedContentTitle = MakeTitle(QStringLiteral("lbl_EncryptedContentTitle"), this);
    RoundRect8 = MakeOutlinedButton(QStringLiteral("RoundRect8"), QStringLiteral("folder-open"),
                                    QStringLiteral("lbl_openInExplorer"), this);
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
