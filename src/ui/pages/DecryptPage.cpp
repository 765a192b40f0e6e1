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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpacing);

    lbl_DecryptTitel = MakeTitle(QStringLiteral("lbl_DecryptTitel"), this);
    layout->addWidget(lbl_DecryptTitel);

    LY_DecPwChooser = MakeBlock(QStringLiteral("LY_DecPwChooser"), this, Qt::Horizontal);
    BTN_DecryptPw = MakeIconTextButton(QStringLiteral("BTN_DecryptPw"), QStringLiteral("key-round"),
                                       QStringLiteral("lbl_Pwdecrypt"), LY_DecPwChooser);
    lbl_Pwdecrypt = BTN_DecryptPw->findChild<QLabel*>(QStringLiteral("lbl_Pwdecrypt"));
    P_PW2 = BTN_DecryptPw->findChild<TSvgIcon*>();
    P_PW2->setObjectName(QStringLiteral("P_PW2"));
    BTN_DecryptPw->setMinimumWidth(160);
    Theme::InstallHover(BTN_DecryptPw, Theme::Hover::Chooser);
    lbl_DecryptPWInfo = MakeLabel(QStringLiteral("lbl_DecryptPWInfo"), LY_DecPwChooser);
    LY_DecPwChooser->layout()->addWidget(BTN_DecryptPw);
    LY_DecPwChooser->layout()->addWidget(lbl_DecryptPWInfo);
    static_cast<QHBoxLayout*>(LY_DecPwChooser->layout())->setStretch(1, 1);
    layout->addWidget(LY_DecPwChooser);

    LY_DecPwField = MakeBlock(QStringLiteral("LY_DecPwField"), this, Qt::Horizontal);
    ED_PWDECR = new QLineEdit(LY_DecPwField);
    ED_PWDECR->setObjectName(QStringLiteral("ED_PWDECR"));
    ED_PWDECR->setEchoMode(QLineEdit::Password);
    Button7 = new TActionRect(QStringLiteral("Button7"), LY_DecPwField);
    P_Send2 = Button7->addIcon(QStringLiteral("P_Send2"), QStringLiteral("send"), 22);
    Button7->setFixedSize(64, 38);
    Theme::InstallHover(Button7, Theme::Hover::Chooser);
    LY_DecPwField->layout()->addWidget(ED_PWDECR);
    LY_DecPwField->layout()->addWidget(Button7);
    layout->addWidget(LY_DecPwField);

    LY_SelectDecryptedContent = MakeBlock(QStringLiteral("LY_SelectDecryptedContent"), this, Qt::Horizontal);
    const auto addAction = [this](const QString& name, const QString& icon, const QString& labelName) {
        TActionRect* button
            = MakeIconTextButton(name, icon, labelName, LY_SelectDecryptedContent, QColor(Theme::kBlue));
        button->setBorderColour(QColor(Theme::kBlue));
        Theme::InstallHover(button, Theme::Hover::Fill);
        LY_SelectDecryptedContent->layout()->addWidget(button);
        return button;
    };
    RoundRect7
        = addAction(QStringLiteral("RoundRect7"), QStringLiteral("file-lock"), QStringLiteral("lbl_DecryptFile"));
    RoundRect6
        = addAction(QStringLiteral("RoundRect6"), QStringLiteral("clipboard-paste"), QStringLiteral("lbl_decrypttext"));
    lbl_DecryptFile = RoundRect7->findChild<QLabel*>();
    lbl_decrypttext = RoundRect6->findChild<QLabel*>();
    static_cast<QHBoxLayout*>(LY_SelectDecryptedContent->layout())->addStretch(1);
    layout->addWidget(LY_SelectDecryptedContent);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("VertScrollBox2"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(Theme::kSpacing);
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
