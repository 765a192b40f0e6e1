#include "DecryptPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTextEdit>

namespace quorvel::ui {

TDecryptPage::TDecryptPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Decrypt"));
    QVBoxLayout* layout = MakePageColumn(this);

    lbl_DecryptTitel = MakeTitle(QStringLiteral("lbl_DecryptTitel"), this);
    layout->addWidget(lbl_DecryptTitel);

    const TPasswordChooser chooser = MakePasswordChooser({.row = QStringLiteral("LY_DecPwChooser"),
                                                          .button = QStringLiteral("BTN_DecryptPw"),
                                                          .buttonIcon = QStringLiteral("P_PW2"),
                                                          .buttonLabel = QStringLiteral("lbl_Pwdecrypt"),
                                                          .info = QStringLiteral("lbl_DecryptPWInfo")},
                                                         this);
    LY_DecPwChooser = chooser.row;
    BTN_DecryptPw = chooser.button;
    P_PW2 = chooser.buttonIcon;
    lbl_Pwdecrypt = chooser.buttonLabel;
    lbl_DecryptPWInfo = chooser.info;
    layout->addWidget(LY_DecPwChooser);

    const TPasswordField field = MakePasswordField({.row = QStringLiteral("LY_DecPwField"),
                                                    .edit = QStringLiteral("ED_PWDECR"),
                                                    .sendButton = QStringLiteral("Button7"),
                                                    .sendIcon = QStringLiteral("P_Send2")},
                                                   this);
    LY_DecPwField = field.row;
    ED_PWDECR = field.edit;
    Button7 = field.sendButton;
    P_Send2 = field.sendIcon;
    layout->addWidget(LY_DecPwField);

    LY_SelectDecryptedContent = MakeBlock(QStringLiteral("LY_SelectDecryptedContent"), this, Qt::Horizontal);
    RoundRect7 = AddOutlinedButton(LY_SelectDecryptedContent, QStringLiteral("RoundRect7"), QStringLiteral("file-lock"),
                                   QStringLiteral("lbl_DecryptFile"));
    RoundRect6 = AddOutlinedButton(LY_SelectDecryptedContent, QStringLiteral("RoundRect6"),
                                   QStringLiteral("clipboard-paste"), QStringLiteral("lbl_decrypttext"));
    lbl_DecryptFile = RoundRect7->findChild<QLabel*>();
    lbl_decrypttext = RoundRect6->findChild<QLabel*>();
    static_cast<QHBoxLayout*>(LY_SelectDecryptedContent->layout())->addStretch(1);
    layout->addWidget(LY_SelectDecryptedContent);

    QScrollArea* scroll = MakeScrollArea(QStringLiteral("VertScrollBox2"), this);
    auto* content = new QWidget(scroll);
    QVBoxLayout* contentLayout = MakeBareColumn(content, Theme::kSpacing);
    LV_FileToDecrypt = new QListWidget(content);
    LV_FileToDecrypt->setObjectName(QStringLiteral("LV_FileToDecrypt"));
    LV_FileToDecrypt->setIconSize(QSize(kPackagePictureHeight, kPackagePictureHeight));
    LV_FileToDecrypt->setFixedHeight(kEmptyListHeight);
    LV_FileToDecrypt->hide();
    contentLayout->addWidget(LV_FileToDecrypt);
    MMO_TextToDecrypt = new QTextEdit(content);
    MMO_TextToDecrypt->setAcceptRichText(false);
    MMO_TextToDecrypt->setObjectName(QStringLiteral("MMO_TextToDecrypt"));
    MMO_TextToDecrypt->setLineWrapMode(QTextEdit::WidgetWidth);
    MMO_TextToDecrypt->setTabChangesFocus(true);
    // The memo grows with its text; the page scrolls instead.
    MMO_TextToDecrypt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MMO_TextToDecrypt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont memoFont = MMO_TextToDecrypt->font();
    memoFont.setPointSize(14);
    MMO_TextToDecrypt->setFont(memoFont);
    MMO_TextToDecrypt->setFixedHeight(kEmptyMemoHeight);
    contentLayout->addWidget(MMO_TextToDecrypt);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    Layout115 = new TActionRect(QStringLiteral("Layout115"), this);
    Layout115->setFocusPolicy(Qt::NoFocus);
    Layout115->setCursor(Qt::ArrowCursor);
    Layout115->setAcceptDrops(true);
    Layout115->setBorderColour(QColor(0xA9, 0xB6, 0xC8));
    Layout115->contentLayout()->addStretch(1);
    Path7 = Layout115->addIcon(QStringLiteral("Path7"), QStringLiteral("file-up"), 26);
    Path7->setColour(QColor(0xA9, 0xB6, 0xC8));
    Layout115->contentLayout()->addStretch(1);
    Layout115->setFixedHeight(48);
    layout->addWidget(Layout115);
}

void TDecryptPage::AddPackageToDecrypt(const QString& path)
{
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    // ".aes", ".a", ".ae" and no extension at all count as packages.
    const bool isPackage = suffix.isEmpty() || QStringLiteral("aes").startsWith(suffix, Qt::CaseInsensitive);
    LV_FileToDecrypt->show();
    auto* item = new QListWidgetItem(
        Theme::Icon(isPackage ? QStringLiteral("file-lock") : QStringLiteral("file"), QColor(Theme::kBlue)),
        file.fileName());
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    item->setSizeHint(QSize(0, kPackageItemHeight));
    LV_FileToDecrypt->addItem(item);
    resizePackageList();
}

QString TDecryptPage::PackageToDecrypt() const
{
    if (LV_FileToDecrypt->count() == 0)
        return {};
    return LV_FileToDecrypt->item(0)->data(Qt::UserRole).toString();
}

void TDecryptPage::resizePackageList()
{
    int height = 50;
    for (int row = 0; row < LV_FileToDecrypt->count(); ++row)
        height += LV_FileToDecrypt->item(row)->sizeHint().height();
    LV_FileToDecrypt->setFixedHeight(height);
}

} // namespace quorvel::ui
