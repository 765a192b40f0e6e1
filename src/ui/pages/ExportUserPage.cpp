#include "ExportUserPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>

namespace quorvel::ui {
namespace {

QLineEdit* readOnlyEdit(const QString& name, QWidget* parent, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    parent->layout()->addWidget(edit);
    return edit;
}

} // namespace

TExportUserPage::TExportUserPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_ExportUser"));
    QScrollArea* scroll = MakeScrollingPage(this, QStringLiteral("ExportUserScroll"));
    auto* content = new QWidget(scroll);
    QVBoxLayout* layout = MakePageColumn(content);

    lbl_ShareContact = MakeTitle(QStringLiteral("lbl_ShareContact"), content);
    layout->addWidget(lbl_ShareContact);

    Ly_shareTitel = MakeBlock(QStringLiteral("Ly_shareTitel"), content, Qt::Horizontal);
    img_shareDBUser = new TSvgIcon(QStringLiteral("user"), QColor(Theme::kBlue), 32, Ly_shareTitel);
    img_shareDBUser->setObjectName(QStringLiteral("img_shareDBUser"));
    img_shareDBUser->setProperty("tag", 0);
    lbl_shareDB_titel = MakeHeading(QStringLiteral("lbl_shareDB_titel"), Ly_shareTitel);
    Ly_shareTitel->layout()->addWidget(img_shareDBUser);
    Ly_shareTitel->layout()->addWidget(lbl_shareDB_titel);
    static_cast<QHBoxLayout*>(Ly_shareTitel->layout())->setStretch(1, 1);
    layout->addWidget(Ly_shareTitel);

    const TPasswordChooser chooser = MakePasswordChooser({.row = QStringLiteral("LY_SharePwChooser"),
                                                          .button = QStringLiteral("BTN_PWShareContact"),
                                                          .buttonIcon = QStringLiteral("P_sharecontacts"),
                                                          .buttonLabel = QStringLiteral("lbl_PwshareContact"),
                                                          .info = QStringLiteral("lbl_ShareContact_Pwinfo")},
                                                         content);
    LY_SharePwChooser = chooser.row;
    BTN_PWShareContact = chooser.button;
    P_sharecontacts = chooser.buttonIcon;
    lbl_PwshareContact = chooser.buttonLabel;
    lbl_ShareContact_Pwinfo = chooser.info;
    layout->addWidget(LY_SharePwChooser);

    const TPasswordField field = MakePasswordField({.row = QStringLiteral("LY_SharePwField"),
                                                    .edit = QStringLiteral("ed_pw_shareContact"),
                                                    .sendButton = QStringLiteral("Button2"),
                                                    .sendIcon = QStringLiteral("P_Send3")},
                                                   content);
    LY_SharePwField = field.row;
    ed_pw_shareContact = field.edit;
    Button2 = field.sendButton;
    P_Send3 = field.sendIcon;
    layout->addWidget(LY_SharePwField);

    RectShareContacts = new QFrame(content);
    RectShareContacts->setObjectName(QStringLiteral("RectShareContacts"));
    RectShareContacts->setProperty("role", QStringLiteral("card"));
    auto* shareLayout = new QVBoxLayout(RectShareContacts);
    shareLayout->setContentsMargins(14, 12, 14, 12);
    Layout112 = MakeBlock(QStringLiteral("Layout112"), RectShareContacts, Qt::Horizontal);
    shareLayout->addWidget(Layout112);

    LY_User_toshare = MakeBlock(QStringLiteral("LY_User_toshare"), Layout112, Qt::Vertical);
    Ly_SelectedUserTitle = MakeBlock(QStringLiteral("Ly_SelectedUserTitle"), LY_User_toshare, Qt::Horizontal);
    lbl_contactToShare = MakeLabel(QStringLiteral("lbl_contactToShare"), Ly_SelectedUserTitle);
    lbl_contactToShare->setProperty("role", QStringLiteral("subheading"));
    Ly_SelectedUserTitle->layout()->addWidget(lbl_contactToShare);
    LY_User_toshare->layout()->addWidget(Ly_SelectedUserTitle);
    Ed_fn_f = readOnlyEdit(QStringLiteral("Ed_fn_f"), LY_User_toshare);
    Ed_ln_f = readOnlyEdit(QStringLiteral("Ed_ln_f"), LY_User_toshare);
    Ed_Cp_f = readOnlyEdit(QStringLiteral("Ed_Cp_f"), LY_User_toshare);
    ED_UID_f = readOnlyEdit(QStringLiteral("ED_UID_f"), LY_User_toshare);
    ED_pw_f = readOnlyEdit(QStringLiteral("ED_pw_f"), LY_User_toshare, true);
    static_cast<QVBoxLayout*>(LY_User_toshare->layout())->addStretch(1);
    Layout112->layout()->addWidget(LY_User_toshare);

    ly_exportcontact = MakeBlock(QStringLiteral("ly_exportcontact"), Layout112, Qt::Vertical);
    lbl_sharewith = MakeLabel(QStringLiteral("lbl_sharewith"), ly_exportcontact);
    lbl_sharewith->setProperty("role", QStringLiteral("subheading"));
    ly_exportcontact->layout()->addWidget(lbl_sharewith);
    LY_sharewithsingleuser = MakeBlock(QStringLiteral("LY_sharewithsingleuser"), ly_exportcontact, Qt::Vertical);
    Checkbox1 = new QRadioButton(LY_sharewithsingleuser);
    Checkbox1->setObjectName(QStringLiteral("Checkbox1"));
    Checkbox2 = new QRadioButton(LY_sharewithsingleuser);
    Checkbox2->setObjectName(QStringLiteral("Checkbox2"));
    LY_sharewithsingleuser->layout()->addWidget(Checkbox1);
    LY_sharewithsingleuser->layout()->addWidget(Checkbox2);
    ly_exportcontact->layout()->addWidget(LY_sharewithsingleuser);
    Ed_fn_t = readOnlyEdit(QStringLiteral("Ed_fn_t"), ly_exportcontact);
    Ed_ln_t = readOnlyEdit(QStringLiteral("Ed_ln_t"), ly_exportcontact);
    Ed_Cp_t = readOnlyEdit(QStringLiteral("Ed_Cp_t"), ly_exportcontact);
    ED_UID_t = readOnlyEdit(QStringLiteral("ED_UID_t"), ly_exportcontact);
    ED_pw_t = readOnlyEdit(QStringLiteral("ED_pw_t"), ly_exportcontact, true);
    LV_Preview = new TContactListView(QStringLiteral("LV_Preview"), false, ly_exportcontact);
    LV_Preview->setSelectionMode(QAbstractItemView::NoSelection);
    LV_Preview->setFixedHeight(60);
    ly_exportcontact->layout()->addWidget(LV_Preview);
    Layout112->layout()->addWidget(ly_exportcontact);
    // The contact being shared keeps half of the width.
    static_cast<QHBoxLayout*>(Layout112->layout())->setStretch(0, 1);
    static_cast<QHBoxLayout*>(Layout112->layout())->setStretch(1, 1);
    layout->addWidget(RectShareContacts);

    ly_sharedb = MakeBlock(QStringLiteral("ly_sharedb"), content, Qt::Vertical);
    ListView2 = new TContactListView(QStringLiteral("ListView2"), false, ly_sharedb);
    ListView2->setSelectionMode(QAbstractItemView::NoSelection);
    ListView2->setMinimumHeight(200);
    ly_sharedb->layout()->addWidget(ListView2);
    ly_sharedb->hide();
    layout->addWidget(ly_sharedb);
    layout->addStretch(1);

    scroll->setWidget(content);
}

} // namespace quorvel::ui
