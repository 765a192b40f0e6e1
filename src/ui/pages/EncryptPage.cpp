#include "EncryptPage.h"

#include "Dialogs.h"
#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextEdit>

#include <exception>

namespace quorvel::ui {

TEncryptPage::TEncryptPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Encrypt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpacing);

    lbl_Encrypttitle = MakeTitle(QStringLiteral("lbl_Encrypttitle"), this);
    layout->addWidget(lbl_Encrypttitle);

    LY_EncPwChooser = MakeBlock(QStringLiteral("LY_EncPwChooser"), this, Qt::Horizontal);
    BTN_Enc_Password = MakeIconTextButton(QStringLiteral("BTN_Enc_Password"), QStringLiteral("key-round"),
                                          QStringLiteral("lbl_Pwencrypt"), LY_EncPwChooser);
    lbl_Pwencrypt = BTN_Enc_Password->findChild<QLabel*>(QStringLiteral("lbl_Pwencrypt"));
    Path6 = BTN_Enc_Password->findChild<TSvgIcon*>();
    Path6->setObjectName(QStringLiteral("Path6"));
    BTN_Enc_Password->setMinimumWidth(160);
    Theme::InstallHover(BTN_Enc_Password, Theme::Hover::Chooser);
    lbl_UID_Encrypt = MakeLabel(QStringLiteral("lbl_UID_Encrypt"), LY_EncPwChooser);
    LY_EncPwChooser->layout()->addWidget(BTN_Enc_Password);
    LY_EncPwChooser->layout()->addWidget(lbl_UID_Encrypt);
    static_cast<QHBoxLayout*>(LY_EncPwChooser->layout())->setStretch(1, 1);
    layout->addWidget(LY_EncPwChooser);

    LY_EncPwField = MakeBlock(QStringLiteral("LY_EncPwField"), this, Qt::Horizontal);
    EdPW_Encrypt = new QLineEdit(LY_EncPwField);
    EdPW_Encrypt->setObjectName(QStringLiteral("EdPW_Encrypt"));
    EdPW_Encrypt->setEchoMode(QLineEdit::Password);
    Button5 = new TActionRect(QStringLiteral("Button5"), LY_EncPwField);
    P_Send1 = Button5->addIcon(QStringLiteral("P_Send1"), QStringLiteral("send"), 22);
    Button5->setFixedSize(64, 38);
    Theme::InstallHover(Button5, Theme::Hover::Chooser);
    LY_EncPwField->layout()->addWidget(EdPW_Encrypt);
    LY_EncPwField->layout()->addWidget(Button5);
    layout->addWidget(LY_EncPwField);

    auto* actions = MakeBlock(QStringLiteral("LY_EncryptActions"), this, Qt::Horizontal);
    const auto addAction = [actions](const QString& name, const QString& icon, const QString& labelName) {
        TActionRect* button = MakeIconTextButton(name, icon, labelName, actions, QColor(Theme::kBlue));
        button->setBorderColour(QColor(Theme::kBlue));
        Theme::InstallHover(button, Theme::Hover::Fill);
        actions->layout()->addWidget(button);
        return button;
    };
    RoundRect4 = addAction(QStringLiteral("RoundRect4"), QStringLiteral("type"), QStringLiteral("lbl_EncryptText"));
    RoundRect5
        = addAction(QStringLiteral("RoundRect5"), QStringLiteral("paperclip"), QStringLiteral("lbl_EncryptFile"));
    RoundRect15 = addAction(QStringLiteral("RoundRect15"), QStringLiteral("mic"), QStringLiteral("Label3"));
    RoundRect3
        = addAction(QStringLiteral("RoundRect3"), QStringLiteral("eraser"), QStringLiteral("lbl_encryptClearAll"));
    lbl_EncryptText = RoundRect4->findChild<QLabel*>();
    lbl_EncryptFile = RoundRect5->findChild<QLabel*>();
    Label3 = RoundRect15->findChild<QLabel*>();
    Label3->setText(QStringLiteral("Audio"));
    lbl_encryptClearAll = RoundRect3->findChild<QLabel*>();
    static_cast<QHBoxLayout*>(actions->layout())->addStretch(1);
    layout->addWidget(actions);

    VertScrollBox1 = new QScrollArea(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(VertScrollBox1);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(Theme::kSpacing);
    Rectangle45 = new QFrame(content);
    Rectangle45->setObjectName(QStringLiteral("Rectangle45"));
    Rectangle45->setProperty("role", QStringLiteral("card"));
    auto* memoLayout = new QVBoxLayout(Rectangle45);
    memoLayout->setContentsMargins(5, 5, 5, 5);
    Memo1 = new QTextEdit(Rectangle45);
    Memo1->setAcceptRichText(false);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setProperty("role", QStringLiteral("memo"));
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    QFont memoFont = Memo1->font();
    memoFont.setPointSize(14);
    Memo1->setFont(memoFont);
    Memo1->setFixedHeight(kEmptyMemoHeight);
    Rectangle45->setFixedHeight(kEmptyBackgroundHeight);
    memoLayout->addWidget(Memo1);
    contentLayout->addWidget(Rectangle45);
    lv_attachments = new QListWidget(content);
    lv_attachments->setObjectName(QStringLiteral("lv_attachments"));
    lv_attachments->setFixedHeight(kEmptyListHeight);
    lv_attachments->hide();
    contentLayout->addWidget(lv_attachments);
    contentLayout->addStretch(1);
    VertScrollBox1->setWidget(content);
    layout->addWidget(VertScrollBox1, 1);

    Layout113 = new TActionRect(QStringLiteral("Layout113"), this);
    Layout113->setFocusPolicy(Qt::NoFocus);
    Layout113->setCursor(Qt::ArrowCursor);
    Layout113->setAcceptDrops(true);
    Layout113->setBorderColour(QColor(0xA9, 0xB6, 0xC8));
    Layout113->setProperty("role", QStringLiteral("dropzone"));
    Layout113->contentLayout()->addStretch(1);
    Path4 = Layout113->addIcon(QStringLiteral("Path4"), QStringLiteral("file-up"), 26);
    Path4->setColour(QColor(0xA9, 0xB6, 0xC8));
    Layout113->contentLayout()->addStretch(1);
    Layout113->setFixedHeight(48);
    layout->addWidget(Layout113);

    connect(RoundRect3, &TActionRect::clicked, this, &TEncryptPage::RoundRect3Click);
}

void TEncryptPage::RoundRect3Click()
{
    // The change handlers of the memo and the list must not react to the emptying.
    const QSignalBlocker memoBlocker(Memo1);
    const QSignalBlocker listBlocker(lv_attachments);
    try {
        Memo1->clear();
        Memo1->setFixedHeight(kEmptyMemoHeight);
        Rectangle45->setFixedHeight(kEmptyBackgroundHeight);
        if (lv_attachments->count() > 0)
            lv_attachments->clear();
        lv_attachments->setFixedHeight(kEmptyListHeight);
        lv_attachments->hide();
        EdPW_Encrypt->clear();
        lbl_UID_Encrypt->setText(m_context.Text(74) + QStringLiteral(" (nsu)"));
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
}

} // namespace quorvel::ui
