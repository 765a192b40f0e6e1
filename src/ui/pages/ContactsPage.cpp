#include "ContactsPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace quorvel::ui {
namespace {

QLineEdit* makeEdit(const QString& name, QWidget* parent, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

TClickLabel* makeHelpLabel(const QString& name, QWidget* parent)
{
    auto* label = new TClickLabel(name, parent);
    label->setText(QStringLiteral("?"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(28, 28);
    label->setProperty("role", QStringLiteral("help"));
    Theme::InstallHover(label, Theme::Hover::HandCursor);
    return label;
}

TActionRect* makeFieldIcon(const QString& name, const QString& icon, QWidget* parent)
{
    TActionRect* button = MakeIconButton(name, icon, parent);
    Theme::InstallHover(button, Theme::Hover::IconColour);
    return button;
}

// The grid of a block of label and field rows; the labels share a column at least 140 wide.
QGridLayout* makeFieldGrid(QWidget* block)
{
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 140);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

TContactsPage::TContactsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Contacts"));
    QVBoxLayout* layout = MakePageColumn(this);

    auto* header = new QHBoxLayout();
    lbl_ContactsTitle = MakeTitle(QStringLiteral("lbl_ContactsTitle"), this);
    header->addWidget(lbl_ContactsTitle, 1);
    P_ImportUsers = new TActionRect(QStringLiteral("P_ImportUsers"), this);
    P_ImportUsers->setFocusPolicy(Qt::NoFocus);
    P_ImportUsers->setCursor(Qt::ArrowCursor);
    P_ImportUsers->setAcceptDrops(true);
    P_ImportUsers->setBorderColour(QColor(0xA9, 0xB6, 0xC8));
    P_ImportUsers->addIcon(QStringLiteral("P_ImportUsers_Icon"), QStringLiteral("import"), 22)
        ->setColour(QColor(0xA9, 0xB6, 0xC8));
    P_ImportUsers->setFixedSize(64, 40);
    header->addWidget(P_ImportUsers);
    layout->addLayout(header);

    Rectangle19 = MakeBlock(QStringLiteral("Rectangle19"), this, Qt::Horizontal);
    const auto addBarButton = [this](const QString& name, const QString& icon, const QString& labelName) {
        return AddOutlinedButton(Rectangle19, name, icon, labelName);
    };
    AddNeContact
        = addBarButton(QStringLiteral("AddNeContact"), QStringLiteral("user-plus"), QStringLiteral("lbl_AddContact"));
    RoundRect12
        = addBarButton(QStringLiteral("RoundRect12"), QStringLiteral("user-pen"), QStringLiteral("lbl_EditContact"));
    RoundRect10
        = addBarButton(QStringLiteral("RoundRect10"), QStringLiteral("wrench"), QStringLiteral("lbl_contactTools"));
    lbl_AddContact = AddNeContact->findChild<QLabel*>();
    lbl_EditContact = RoundRect12->findChild<QLabel*>();
    lbl_contactTools = RoundRect10->findChild<QLabel*>();
    static_cast<QHBoxLayout*>(Rectangle19->layout())->setStretch(1, 1);
    layout->addWidget(Rectangle19);

    TabContacts = new TSlideStack(QStringLiteral("TabContacts"), this);
    TabContacts->addWidget(buildListPage());
    TabContacts->addWidget(buildEditPage());
    TabContacts->addWidget(buildMembersPage());
    layout->addWidget(TabContacts, 1);
}

QWidget* TContactsPage::buildListPage()
{
    Tab_Contact_List = new QWidget(this);
    Tab_Contact_List->setObjectName(QStringLiteral("Tab_Contact_List"));
    auto* layout = new QVBoxLayout(Tab_Contact_List);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new TContactListView(QStringLiteral("ListView1"), true, Tab_Contact_List);
    layout->addWidget(ListView1);
    return Tab_Contact_List;
}

QWidget* TContactsPage::buildEditPage()
{
    Tab_Contact_edit = new QWidget(this);
    Tab_Contact_edit->setObjectName(QStringLiteral("Tab_Contact_edit"));
    QScrollArea* scroll = MakeScrollingPage(Tab_Contact_edit, QStringLiteral("ContactEditScroll"));
    auto* form = new QFrame(scroll);
    form->setObjectName(QStringLiteral("LY_ContactForm"));
    form->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(Theme::kSpacing);

    auto* typeRow = new QGridLayout();
    lbl_contacttype = MakeLabel(QStringLiteral("lbl_contacttype"), form);
    cb_usertype = new QComboBox(form);
    cb_usertype->setObjectName(QStringLiteral("cb_usertype"));
    typeRow->addWidget(lbl_contacttype, 0, 0);
    typeRow->addWidget(cb_usertype, 0, 1);
    typeRow->setColumnMinimumWidth(0, 140);
    typeRow->setColumnStretch(1, 1);
    layout->addLayout(typeRow);

    // Label, edit and the small buttons after the edit, one row per field.
    const auto addRow
        = [](QGridLayout* grid, int row, QLabel* label, QLineEdit* edit, std::initializer_list<QWidget*> extras) {
              grid->addWidget(label, row, 0);
              grid->addWidget(edit, row, 1);
              int column = 2;
              for (QWidget* extra : extras)
                  grid->addWidget(extra, row, column++);
          };

    LY_SingleUser = new QWidget(form);
    LY_SingleUser->setObjectName(QStringLiteral("LY_SingleUser"));
    QGridLayout* single = makeFieldGrid(LY_SingleUser);
    lbl_firstname = MakeLabel(QStringLiteral("lbl_firstname"), LY_SingleUser);
    ed_firstname = makeEdit(QStringLiteral("ed_firstname"), LY_SingleUser);
    lbl_lastname = MakeLabel(QStringLiteral("lbl_lastname"), LY_SingleUser);
    Ed_Lastname = makeEdit(QStringLiteral("Ed_Lastname"), LY_SingleUser);
    lbl_company = MakeLabel(QStringLiteral("lbl_company"), LY_SingleUser);
    ED_Company = makeEdit(QStringLiteral("ED_Company"), LY_SingleUser);
    Lbl_UIDC = MakeLabel(QStringLiteral("Lbl_UIDC"), LY_SingleUser);
    EDUserIDSingle = makeEdit(QStringLiteral("EDUserIDSingle"), LY_SingleUser);
    Label5 = makeHelpLabel(QStringLiteral("Label5"), LY_SingleUser);
    lbl_password1 = MakeLabel(QStringLiteral("lbl_password1"), LY_SingleUser);
    pw1 = makeEdit(QStringLiteral("pw1"), LY_SingleUser, true);
    img_showpw1 = makeFieldIcon(QStringLiteral("img_showpw1"), QStringLiteral("eye"), LY_SingleUser);
    img_changepw1 = makeFieldIcon(QStringLiteral("img_changepw1"), QStringLiteral("dices"), LY_SingleUser);
    addRow(single, 0, lbl_firstname, ed_firstname, {});
    addRow(single, 1, lbl_lastname, Ed_Lastname, {});
    addRow(single, 2, lbl_company, ED_Company, {});
    addRow(single, 3, Lbl_UIDC, EDUserIDSingle, {Label5});
    addRow(single, 4, lbl_password1, pw1, {img_showpw1, img_changepw1});
    LY_SingleUser->hide();
    layout->addWidget(LY_SingleUser);

    LY_Group = new QWidget(form);
    LY_Group->setObjectName(QStringLiteral("LY_Group"));
    QGridLayout* group = makeFieldGrid(LY_Group);
    lbl_Group = MakeLabel(QStringLiteral("lbl_Group"), LY_Group);
    ED_Group = makeEdit(QStringLiteral("ED_Group"), LY_Group);
    lbl_description = MakeLabel(QStringLiteral("lbl_description"), LY_Group);
    Ed_Description = makeEdit(QStringLiteral("Ed_Description"), LY_Group);
    Lbl_UserID = MakeLabel(QStringLiteral("Lbl_UserID"), LY_Group);
    Ed_UserIDGroup = makeEdit(QStringLiteral("Ed_UserIDGroup"), LY_Group);
    Label6 = makeHelpLabel(QStringLiteral("Label6"), LY_Group);
    lbl_pw2 = MakeLabel(QStringLiteral("lbl_pw2"), LY_Group);
    pw2 = makeEdit(QStringLiteral("pw2"), LY_Group, true);
    Image8 = makeFieldIcon(QStringLiteral("Image8"), QStringLiteral("eye"), LY_Group);
    Image6 = makeFieldIcon(QStringLiteral("Image6"), QStringLiteral("dices"), LY_Group);
    addRow(group, 0, lbl_Group, ED_Group, {});
    addRow(group, 1, lbl_description, Ed_Description, {});
    addRow(group, 2, Lbl_UserID, Ed_UserIDGroup, {Label6});
    addRow(group, 3, lbl_pw2, pw2, {Image8, Image6});
    LY_Group->hide();
    layout->addWidget(LY_Group);

    layout->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(Theme::kSpacing);
    const auto makeButton = [form](const QString& name) {
        auto* button = new QPushButton(form);
        button->setObjectName(name);
        return button;
    };
    BTN_Save = makeButton(QStringLiteral("BTN_Save"));
    BTN_Cancel = makeButton(QStringLiteral("BTN_Cancel"));
    Btn_ShareContact = makeButton(QStringLiteral("Btn_ShareContact"));
    Btn_DeleteContact = makeButton(QStringLiteral("Btn_DeleteContact"));
    BTN_Save->setDefault(true);
    buttons->addWidget(Btn_DeleteContact);
    buttons->addWidget(Btn_ShareContact);
    buttons->addStretch(1);
    buttons->addWidget(BTN_Cancel);
    buttons->addWidget(BTN_Save);
    layout->addLayout(buttons);

    scroll->setWidget(form);
    return Tab_Contact_edit;
}

QWidget* TContactsPage::buildMembersPage()
{
    Tab_GroupMembers = new QWidget(this);
    Tab_GroupMembers->setObjectName(QStringLiteral("Tab_GroupMembers"));
    auto* layout = new QVBoxLayout(Tab_GroupMembers);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout();
    Button4 = new QPushButton(QStringLiteral("<"), Tab_GroupMembers);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setFixedWidth(44);
    lbl_GroupMembers = MakeHeading(QStringLiteral("lbl_GroupMembers"), Tab_GroupMembers);
    header->addWidget(Button4);
    header->addWidget(lbl_GroupMembers, 1);
    layout->addLayout(header);
    lv_members = new TContactListView(QStringLiteral("lv_members"), false, Tab_GroupMembers);
    lv_members->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(lv_members, 1);
    return Tab_GroupMembers;
}

} // namespace quorvel::ui
