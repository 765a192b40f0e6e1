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
    QVBoxLayout* layout = MakePageColumn(this);

    lbl_Encrypttitle = MakeTitle(QStringLiteral("lbl_Encrypttitle"), this);
    layout->addWidget(lbl_Encrypttitle);

    const TPasswordChooser chooser = MakePasswordChooser({.row = QStringLiteral("LY_EncPwChooser"),
                                                          .button = QStringLiteral("BTN_Enc_Password"),
                                                          .buttonIcon = QStringLiteral("Path6"),
                                                          .buttonLabel = QStringLiteral("lbl_Pwencrypt"),
                                                          .info = QStringLiteral("lbl_UID_Encrypt")},
                                                         this);
    LY_EncPwChooser = chooser.row;
    BTN_Enc_Password = chooser.button;
    Path6 = chooser.buttonIcon;
    lbl_Pwencrypt = chooser.buttonLabel;
    lbl_UID_Encrypt = chooser.info;
    layout->addWidget(LY_EncPwChooser);

    const TPasswordField field = MakePasswordField({.row = QStringLiteral("LY_EncPwField"),
                                                    .edit = QStringLiteral("EdPW_Encrypt"),
                                                    .sendButton = QStringLiteral("Button5"),
                                                    .sendIcon = QStringLiteral("P_Send1")},
                                                   this);
    LY_EncPwField = field.row;
    EdPW_Encrypt = field.edit;
    Button5 = field.sendButton;
    P_Send1 = field.sendIcon;
    layout->addWidget(LY_EncPwField);

    auto* actions = MakeBlock(QStringLiteral("LY_EncryptActions"), this, Qt::Horizontal);
    const auto addAction = [actions](const QString& name, const QString& icon, const QString& labelName) {
        return AddOutlinedButton(actions, name, icon, labelName);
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

    VertScrollBox1 = MakeScrollArea(QStringLiteral("VertScrollBox1"), this);
    auto* content = new QWidget(VertScrollBox1);
    QVBoxLayout* contentLayout = MakeBareColumn(content, Theme::kSpacing);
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
