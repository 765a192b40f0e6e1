#include "DecryptedContentPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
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
    MMo_DecryptedText->setLineWrapMode(QTextEdit::WidgetWidth);
    MMo_DecryptedText->setTabChangesFocus(true);
    QFont memoFont = MMo_DecryptedText->font();
    memoFont.setPointSize(14);
    MMo_DecryptedText->setFont(memoFont);
    MMo_DecryptedText->setMinimumHeight(42);
    contentLayout->addWidget(MMo_DecryptedText);
    Layout90 = new QWidget(content);
    Layout90->setObjectName(QStringLiteral("Layout90"));
    Layout90->setFixedHeight(16);
    contentLayout->addWidget(Layout90);
    LV_DecryptedFiles = new QListWidget(content);
    LV_DecryptedFiles->setObjectName(QStringLiteral("LV_DecryptedFiles"));
    LV_DecryptedFiles->setFixedHeight(0);
    contentLayout->addWidget(LV_DecryptedFiles);
    contentLayout->addStretch(1);
    VertScrollBox3->setWidget(content);
    layout->addWidget(VertScrollBox3, 1);
}

} // namespace quorvel::ui
