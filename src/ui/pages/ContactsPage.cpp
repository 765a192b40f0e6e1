/*
 * The contacts screen: a contact list, an edit form for either a person or a group, and a
 * read-only list of a company group's members, held as the three pages of one slide stack. The
 * constructor only builds widgets. Bind must be called with the host before any button works, and
 * until then the chooser refresh, sharing, the tools drawer and imports do nothing. Data goes
 * through the context's ContactStore: opening a list row selects that contact in the store, whose
 * source then picks the member page or the form. Saving and deleting write through the store and
 * then rebuild both the working list and the chooser drawer's list. Imports come from the tools
 * drawer's file dialog or from a file dropped on the import panel, and the file's suffix sends
 * each one either to the host's company-list install or to a password dialog for a personal list.
 */
#include "ContactsPage.h"

#include "QuorvelSettings.h"
#include "ContactListModel.h"
#include "ContactsHost.h"
#include "Dialogs.h"
#include "Drawers.h"
#include "ExportUserPage.h"
#include "PageWidgets.h"
#include "PasswordGenerator.h"
#include "Theme.h"
#include "WindowContext.h"
#include "ContactStore.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

namespace quorvel::ui {
namespace {

// Language texts of the contacts screen.
namespace Text {
// Indices passed to m_context.Text; each name tells where this screen uses that text.
constexpr int UserId = 4;
constexpr int MissingInput = 8;
constexpr int Cancel = 26;
constexpr int Ok = 29;
constexpr int Password = 38;
constexpr int ImportContacts = 42;
constexpr int CouldNotDecrypt = 72;
constexpr int Delete = 78;
constexpr int DeleteContact = 77;
constexpr int DataImported = 83;
constexpr int About = 121;
constexpr int Warning = 169;
constexpr int GenerateNewPassword = 184;
constexpr int MembersOfTheGroup = 206;
constexpr int ProcessFailed = 211;
} // namespace Text

// Put between the parts of one message, such as a failure text and the reason taken from an
// exception.
const QString kCrLf = QStringLiteral("\r\n");
// Caption of the warning and import dialogs; the import dialog appends its own text to this with
// no separator.
const QString kCaption = QStringLiteral("quorvel 256");
// Given to ChooseFileToOpen as display name and pattern pairs split by '|'. Of the files it lets
// through, only a .cpwl file goes to the company import; every other suffix goes to the personal
// import.
const QString kImportFilter
    = QStringLiteral("quorvel Contacts (*.pwl;*.cpwl;*.db;*.bak)|*.pwl;*.cpwl;*.db;*.bak|All (*.*)|*.*");
// The look of a field that failed validation; the name is the one the form's logic uses.
const QString kErrorLook
    = QStringLiteral("QLineEdit[styleLookup=\"ED_FN1Style1\"] { border: 2px solid #D32F2F; background: #FFF1F1; }");

// A masked edit starts in password echo mode; setPasswordsMasked and togglePasswordMask switch it
// later together with its eye icon.
QLineEdit* makeEdit(const QString& name, QWidget* parent, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// A fixed 28 by 28 "?" label with a hand cursor on hover; both help labels are connected to
// Label5Click.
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

// The icon buttons beside the password fields, for show/hide and for generating a password; the
// hover changes their icon colour.
TActionRect* makeFieldIcon(const QString& name, const QString& icon, QWidget* parent)
{
    TActionRect* button = MakeIconButton(name, icon, parent);
    Theme::InstallHover(button, Theme::Hover::IconColour);
    return button;
}

// A member of a company group: the name and every detail line under it (division, function, e-mail, phones).
class TMemberItemDelegate final : public TContactItemDelegate
{
public:
    using TContactItemDelegate::TContactItemDelegate;

    // Draws the company-user icon at the top left, the bold name beside it, then each detail line
    // one line height plus 2 pixels lower, elided to the text width. With three detail lines four
    // text lines are drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        paintBackground(painter, option, index);

        // The 6 pixels above and below are the 12 that sizeHint adds to the line heights.
        const QRect area = option.rect.adjusted(8, 6, -8, -6);
        const int iconSize = 24;
        Theme::Icon(ImageIcon(data::ContactImage::CompanyUser), QColor(Theme::kBlue))
            .paint(painter, QRect(area.left(), area.top(), iconSize, iconSize));
        const QRect text = area.adjusted(iconSize + 10, 0, 0, 0);
        painter->save();
        QFont bold = option.font;
        bold.setBold(true);
        // The metrics of the normal font also set the bold name's line height, so the painted rows
        // match the heights sizeHint reports.
        const QFontMetrics metrics(option.font);
        painter->setFont(bold);
        painter->setPen(QColor(Theme::kText));
        int top = text.top();
        painter->drawText(QRect(text.left(), top, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(data::ContactListModel::Text1Role).toString().trimmed());
        painter->setFont(option.font);
        painter->setPen(QColor(0x55, 0x55, 0x55));
        for (const QString& line : detailLines(index)) {
            top += metrics.height() + 2;
            painter->drawText(QRect(text.left(), top, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(line, Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

    // One line for the name plus one per detail line, each metrics.height() + 2, plus 12 for the
    // margins. With a font height of 16 and two detail lines: 3 * 18 + 12 = 66. buildMembersPage
    // turns off uniform item sizes so each row keeps its own height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        return {200, int(1 + detailLines(index).size()) * (metrics.height() + 2) + 12};
    }

private:
    // Splitting on newlines with empty parts skipped means blank lines in the details neither
    // paint an empty row nor add height.
    static QStringList detailLines(const QModelIndex& index)
    {
        return index.data(data::ContactListModel::Text2Role).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// The columns every label-and-field grid of the form shares (label, field, two small buttons), so that the type box
// and the fields of the person and group blocks line up although each block has a grid of its own.
constexpr int kLabelColumnWidth = 140;
// Minimum width of each of the two button columns after a field.
constexpr int kFieldButtonColumnWidth = 36;

// Column 0 holds labels at least 140 wide, column 1 the field and all the spare width, columns 2
// and 3 the small buttons.
void shapeFieldGrid(QGridLayout* grid)
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Theme::kSpacing);
    grid->setColumnMinimumWidth(0, kLabelColumnWidth);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, kFieldButtonColumnWidth);
    grid->setColumnMinimumWidth(3, kFieldButtonColumnWidth);
}

// The grid becomes the block's own layout.
QGridLayout* makeFieldGrid(QWidget* block)
{
    auto* grid = new QGridLayout(block);
    shapeFieldGrid(grid);
    return grid;
}

} // namespace

// Builds the header with the title and the drop panel, the three-button bar, and the slide stack.
// Signals are not connected here; Bind does that once the host is known.
TContactsPage::TContactsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Contacts"));
    QVBoxLayout* layout = MakePageColumn(this);

    auto* header = new QHBoxLayout();
    lbl_ContactsTitle = MakeTitle(QStringLiteral("lbl_ContactsTitle"), this);
    header->addWidget(lbl_ContactsTitle, 1);
    // The import panel is a drop target only; its drag and drop events are handled in eventFilter,
    // which is installed at the end of the constructor.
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

    // The button bar is disabled while the form or the member page is open, and showListPage
    // enables it again.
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
    // The labels are taken from inside the buttons that AddOutlinedButton made, so that their
    // texts can be set through these members.
    lbl_AddContact = AddNeContact->findChild<QLabel*>();
    lbl_EditContact = RoundRect12->findChild<QLabel*>();
    lbl_contactTools = RoundRect10->findChild<QLabel*>();
    // Gives the bar layout's second item all the spare width.
    static_cast<QHBoxLayout*>(Rectangle19->layout())->setStretch(1, 1);
    layout->addWidget(Rectangle19);

    // The order of addWidget fixes the page order, but every switch below names its page widget,
    // not an index.
    TabContacts = new TSlideStack(QStringLiteral("TabContacts"), this);
    TabContacts->addWidget(buildListPage());
    TabContacts->addWidget(buildEditPage());
    TabContacts->addWidget(buildMembersPage());
    layout->addWidget(TabContacts, 1);

    // The page stylesheet matches any child edit whose styleLookup property holds the error name;
    // setFieldStyle changes that property and repolishes the edit.
    setStyleSheet(kErrorLook);
    // Each label's mnemonic moves focus to its field. ApplyTexts reads buddy() of these same
    // labels, so a label listed there has to be paired here or buddy() is null.
    for (const auto& [label, field] :
         std::initializer_list<std::pair<QLabel*, QWidget*>> {{lbl_contacttype, cb_usertype},
                                                              {lbl_firstname, ed_firstname},
                                                              {lbl_lastname, Ed_Lastname},
                                                              {lbl_company, ED_Company},
                                                              {Lbl_UIDC, EDUserIDSingle},
                                                              {lbl_password1, pw1},
                                                              {lbl_Group, ED_Group},
                                                              {lbl_description, Ed_Description},
                                                              {Lbl_UserID, Ed_UserIDGroup},
                                                              {lbl_pw2, pw2}})
        label->setBuddy(field);
    // Tab goes from the type box through the visible fields to the buttons; the "?" labels take the focus too.
    for (TClickLabel* help : {Label5, Label6})
        help->setFocusPolicy(Qt::StrongFocus);
    // Installed last, when the panel and every member the filter touches already exist.
    P_ImportUsers->installEventFilter(this);
}

// The list page holds only ListView1, which fills it with no margins.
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

// The type box comes first, then the person block and the group block, which are both hidden until
// a type is chosen, and the buttons sit at the bottom of a scrolling card.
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
    shapeFieldGrid(typeRow);
    // The button columns stay empty here, and a grid puts no spacing before an empty column.
    typeRow->setColumnMinimumWidth(2, kFieldButtonColumnWidth + Theme::kSpacing);
    typeRow->setColumnMinimumWidth(3, kFieldButtonColumnWidth + Theme::kSpacing);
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

    // Person rows: first name, last name, company, user id with its help label, password with show
    // and generate icons.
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
    // Hidden until cb_usertypeChange or showContactForm shows it.
    LY_SingleUser->hide();
    layout->addWidget(LY_SingleUser);

    // Group rows follow the person grid: group name, description, user id with help, password with
    // show and generate icons.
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

    // The stretch keeps the buttons at the bottom of the card when the blocks are short.
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(Theme::kSpacing);
    const auto makeButton = [form](const QString& name) {
        auto* button = new QPushButton(form);
        button->setObjectName(name);
        return button;
    };
    // Made in the order they stand in, which is the order Tab visits them.
    Btn_DeleteContact = makeButton(QStringLiteral("Btn_DeleteContact"));
    Btn_ShareContact = makeButton(QStringLiteral("Btn_ShareContact"));
    BTN_Cancel = makeButton(QStringLiteral("BTN_Cancel"));
    BTN_Save = makeButton(QStringLiteral("BTN_Save"));
    // As the default button, Save is pressed by Enter in a field, which runs the same validation
    // as a click.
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

// A back button and a heading over a member list that allows no selection and draws rows of
// varying height with TMemberItemDelegate.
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
    lv_members->setUniformItemSizes(false);
    // The delegate is parented to the view, which deletes it.
    lv_members->setItemDelegate(new TMemberItemDelegate(lv_members));
    layout->addWidget(lv_members, 1);
    return Tab_GroupMembers;
}

// ---------------------------------------------------------------------------------------------------------------
// Handlers

void TContactsPage::Bind(IContactsHost& host)
{
    // The other handlers check m_host for null, so before Bind they do nothing.
    m_host = &host;
    // Click and activation (such as Enter on a row) both open the contact.
    connect(ListView1, &QListView::clicked, this, &TContactsPage::ListView1ItemClick);
    connect(ListView1, &QListView::activated, this, &TContactsPage::ListView1ItemClick);
    connect(ListView1, &QListView::doubleClicked, this, &TContactsPage::ListView1DblClick);
    connect(AddNeContact, &TActionRect::clicked, this, &TContactsPage::AddNeContactClick);
    connect(RoundRect12, &TActionRect::clicked, this, &TContactsPage::RoundRect12Click);
    connect(RoundRect10, &TActionRect::clicked, this, &TContactsPage::RoundRect10Click);
    // currentIndexChanged fires only when the index actually changes, whether the user or the code
    // changes it.
    connect(cb_usertype, &QComboBox::currentIndexChanged, this, &TContactsPage::cb_usertypeChange);
    connect(img_showpw1, &TActionRect::clicked, this, &TContactsPage::img_showpw1Click);
    connect(Image8, &TActionRect::clicked, this, &TContactsPage::Image8Click);
    connect(img_changepw1, &TActionRect::clicked, this, &TContactsPage::img_changepw1Click);
    // Both generate icons share one handler, which writes the new password into both password
    // fields.
    connect(Image6, &TActionRect::clicked, this, &TContactsPage::img_changepw1Click);
    connect(Label5, &TClickLabel::clicked, this, &TContactsPage::Label5Click);
    // Both help labels open the same user id help.
    connect(Label6, &TClickLabel::clicked, this, &TContactsPage::Label5Click);
    connect(BTN_Save, &QPushButton::clicked, this, &TContactsPage::BTN_SaveClick);
    connect(BTN_Cancel, &QPushButton::clicked, this, &TContactsPage::BTN_CancelClick);
    connect(Btn_DeleteContact, &QPushButton::clicked, this, &TContactsPage::Btn_DeleteContactClick);
    connect(Btn_ShareContact, &QPushButton::clicked, this, &TContactsPage::Btn_ShareContactClick);
    connect(Button4, &QPushButton::clicked, this, &TContactsPage::Button4Click);
}

// Copies texts at the time of the call, so it has to run after the labels have their texts and
// again whenever those texts change.
void TContactsPage::ApplyTexts()
{
    // A field is announced by its label's text; the show/hide and generate icons by what they do.
    for (QLabel* label : {lbl_contacttype, lbl_firstname, lbl_lastname, lbl_company, Lbl_UIDC, lbl_password1, lbl_Group,
                          lbl_description, Lbl_UserID, lbl_pw2})
        label->buddy()->setAccessibleName(label->text());
    for (TClickLabel* help : {Label5, Label6}) {
        help->setAccessibleName(m_context.Text(Text::About) + QStringLiteral(": ") + m_context.Text(Text::UserId));
        help->setToolTip(help->accessibleName());
    }
    Button4->setAccessibleName(m_context.Text(Text::Cancel));
    P_ImportUsers->setAccessibleName(m_context.Text(Text::ImportContacts));
}

// Empty means the normal look; otherwise the error look's name.
QString TContactsPage::FieldStyle(const QWidget* field)
{
    return field->property("styleLookup").toString();
}

// The nine edits of both blocks; clearing, resetting looks and marking errors go through this
// list, so a new field has to be added here to be covered.
QList<QLineEdit*> TContactsPage::formFields() const
{
    return {ed_firstname, Ed_Lastname, ED_Company, pw1, EDUserIDSingle, ED_Group, Ed_Description, pw2, Ed_UserIDGroup};
}

// A stylesheet's property selectors are only matched at polish, so without the unpolish and polish
// the new border would not appear.
void TContactsPage::setFieldStyle(QLineEdit* field, const QString& style)
{
    field->setProperty("styleLookup", style);
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

void TContactsPage::resetFieldStyles()
{
    for (QLineEdit* field : formFields())
        setFieldStyle(field, QString());
}

// Going back to the list also enables the button bar that opening the form or member page
// disabled.
void TContactsPage::showListPage()
{
    Rectangle19->setEnabled(true);
    TabContacts->setCurrentWidget(Tab_Contact_List);
}

// Rebuilds ListView1's model from the store, then the chooser drawer's list. When that rebuild
// succeeded the chooser is filled from it; when either step fails the chooser is rebuilt
// separately. Before Bind only ListView1 is rebuilt.
void TContactsPage::RefreshContactLists()
{
    data::ContactStore* store = m_context.Store();
    if (!store)
        return;
    // One rebuild of the working list serves both.
    const bool rebuilt = store->RefreshContactList(*ListView1->contactModel());
    if (!m_host)
        return;
    data::ContactListModel& chooser = *m_host->ContactChooser().ListView5->contactModel();
    if (!(rebuilt && store->FillContactList(chooser)))
        store->RefreshContactList(chooser);
}

// A single click opens the contact straight away: the row becomes current and then the
// double-click path runs.
void TContactsPage::ListView1ItemClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    ListView1->setCurrentIndex(index);
    ListView1DblClick();
}

// With a selection this does what the edit button does; without one, nothing.
void TContactsPage::ListView1DblClick()
{
    if (ListView1->selectionModel()->hasSelection())
        RoundRect12Click();
}

// Starts a new contact: clears the store's selected contact and the list's search filter, empties
// the form and shows it. storeForm adds rather than updates when the selected contact's Id is -1.
void TContactsPage::AddNeContactClick()
{
    data::ContactStore* store = m_context.Store();
    if (!store)
        return;
    // The bar stays disabled until Save or Cancel returns to the list.
    Rectangle19->setEnabled(false);
    store->SelectedUser().Clear();
    ListView1->contactModel()->setSearchText(QString());
    clearFieldsForNewContact();
    resetFieldStyles();
    TabContacts->setCurrentWidget(Tab_Contact_edit);
    // Focus goes to the type box because no field block is visible until a type is chosen.
    cb_usertype->setFocus(Qt::OtherFocusReason);
}

// Empty fields of both groups, one new password in both password fields, no type chosen.
void TContactsPage::clearFieldsForNewContact()
{
    // One generated password goes into both password fields, so the form starts with it whichever
    // type is then chosen.
    const QString password = GeneratePassword(kGeneratedPasswordLower, kGeneratedPasswordUpper);
    for (QLineEdit* field : formFields())
        field->clear();
    pw1->setText(password);
    pw2->setText(password);
    setPasswordsMasked(true);
    // Index -1 selects no type. cb_usertypeChange is called directly because the signal does not
    // fire when the index already was -1, and both blocks have to be hidden.
    cb_usertype->setCurrentIndex(-1);
    cb_usertypeChange(-1);
}

// Opens the selected row, or the first row when nothing is selected. The contact's id is read from
// the Text4 item of the model row that modelRow maps the view index to; a text that is not a
// number, or an id the store cannot select, leaves the screen as it is.
void TContactsPage::RoundRect12Click()
{
    data::ContactStore* store = m_context.Store();
    QAbstractItemModel* rows = ListView1->model();
    if (!store || rows->rowCount() == 0)
        return;
    if (!ListView1->selectionModel()->hasSelection())
        ListView1->setCurrentIndex(rows->index(0, 0));
    const int row = ListView1->modelRow(ListView1->currentIndex());
    bool isNumber = false;
    const qint64 listId
        = ListView1->contactModel()->itemObject(row, QStringLiteral("Text4")).toString().toLongLong(&isNumber);
    if (!isNumber || !store->SelectContact(listId))
        return;
    // Built-in contacts are neither opened nor edited.
    if (store->SelectedUser().Source == data::ContactSource::BuiltIn)
        return;
    // Disabled for the member page and the form alike; both lead back through showListPage.
    Rectangle19->setEnabled(false);
    if (store->SelectedUser().Source == data::ContactSource::Company)
        showMembers();
    else
        showContactForm();
}

// Shows the group's members under the members-of-the-group text followed by the trimmed name. For
// FirstName "Sales" and an empty LastName the heading ends in "Sales" with no trailing space.
// Members are filled by the contact's OldId.
void TContactsPage::showMembers()
{
    data::ContactStore* store = m_context.Store();
    const data::SelectedContact& contact = store->SelectedUser();
    lv_members->contactModel()->clear();
    const QString name = (contact.FirstName + QLatin1Char(' ') + contact.LastName).trimmed();
    lbl_GroupMembers->setText(m_context.Text(Text::MembersOfTheGroup) + QLatin1Char(' ') + name);
    store->FillGroupMembers(contact.OldId, *lv_members->contactModel());
    TabContacts->setCurrentWidget(Tab_GroupMembers);
    Button4->setFocus(Qt::OtherFocusReason);
}

// Both blocks are filled from the selected contact, and the group fields reuse the person values:
// FirstName goes to ED_Group and Company to Ed_Description. Any type other than Person selects
// index 1, the group.
void TContactsPage::showContactForm()
{
    const data::SelectedContact& contact = m_context.Store()->SelectedUser();
    resetFieldStyles();
    cb_usertype->setCurrentIndex(contact.ContactType == data::ContactType::Person ? 0 : 1);
    ed_firstname->setText(contact.FirstName);
    ED_Group->setText(contact.FirstName);
    Ed_Lastname->setText(contact.LastName);
    ED_Company->setText(contact.Company);
    Ed_Description->setText(contact.Company);
    EDUserIDSingle->setText(contact.UserId);
    Ed_UserIDGroup->setText(contact.UserId);
    pw1->setText(contact.Password);
    pw2->setText(contact.Password);
    setPasswordsMasked(true);
    const bool person = contact.ContactType == data::ContactType::Person;
    // Set here as well because setCurrentIndex does not fire the change signal when the index is
    // unchanged.
    LY_SingleUser->setVisible(person);
    LY_Group->setVisible(!person);
    TabContacts->setCurrentWidget(Tab_Contact_edit);
    // Focus on Save, so that Enter saves the contact unchanged.
    BTN_Save->setFocus(Qt::OtherFocusReason);
}

// Index 0 shows the person block, 1 the group block, and -1 shows neither.
void TContactsPage::cb_usertypeChange(int index)
{
    LY_SingleUser->setVisible(index == 0);
    LY_Group->setVisible(index == 1);
}

// Sets both password fields and their eye icons together: "eye" while masked, "eye-off" while the
// password is shown.
void TContactsPage::setPasswordsMasked(bool masked)
{
    for (const auto& [field, icon] : {std::pair {pw1, img_showpw1}, std::pair {pw2, Image8}}) {
        field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        if (auto* picture = icon->findChild<TSvgIcon*>())
            picture->setIconName(masked ? QStringLiteral("eye") : QStringLiteral("eye-off"));
    }
}

// Flips one field between masked and shown. When the button has no TSvgIcon child only the echo
// mode changes.
void TContactsPage::togglePasswordMask(QLineEdit* field, TActionRect* icon)
{
    const bool masked = field->echoMode() != QLineEdit::Password;
    field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (auto* picture = icon->findChild<TSvgIcon*>())
        picture->setIconName(masked ? QStringLiteral("eye") : QStringLiteral("eye-off"));
}

void TContactsPage::img_showpw1Click()
{
    togglePasswordMask(pw1, img_showpw1);
}

void TContactsPage::Image8Click()
{
    togglePasswordMask(pw2, Image8);
}

// Opens the generator dialog seeded with pw1's text; an accepted password goes into both fields
// whichever block is visible. An exception from the dialog is shown as an info message.
void TContactsPage::img_changepw1Click()
{
    try {
        GeneratePasswordRequest request;
        request.caption = m_context.Text(Text::Password);
        request.title = m_context.Text(Text::GenerateNewPassword);
        request.password = pw1->text();
        request.okText = m_context.Text(Text::Ok);
        request.cancelText = m_context.Text(Text::Cancel);
        if (const std::optional<QString> password = m_context.Dialogs().AskGeneratedPassword(request)) {
            pw1->setText(*password);
            pw2->setText(*password);
        }
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowInfo(QString::fromUtf8(error.what()));
    }
}

// Shows the user id help with the About, UserId and Ok texts.
void TContactsPage::Label5Click()
{
    m_context.Dialogs().ShowUserIdHelp(
        {m_context.Text(Text::About), m_context.Text(Text::UserId), m_context.Text(Text::Ok)});
}

// Needs a chosen type and a store. The visible block's name, description or last name, and
// password must be non-empty after trimming, and the user id must pass IsValidUserId. Failing
// fields get the error look, a warning appears and focus goes to the first failure: a person with
// an empty first name and an invalid id gives [ed_firstname, EDUserIDSingle], and focus lands on
// the first name.
void TContactsPage::BTN_SaveClick()
{
    resetFieldStyles();
    const int type = cb_usertype->currentIndex();
    if (type < 0 || !m_context.Store())
        return;

    const bool person = type == 0;
    // Fields are appended in the order checked, which decides where focus lands.
    QList<QLineEdit*> wrong;
    const auto requireText = [&wrong](QLineEdit* field) {
        if (field->text().trimmed().isEmpty())
            wrong << field;
    };
    // The user id edit of the block that matches the chosen type.
    QLineEdit* userId = person ? EDUserIDSingle : Ed_UserIDGroup;
    if (person) {
        requireText(ed_firstname);
        requireText(Ed_Lastname);
        requireText(pw1);
    } else {
        requireText(ED_Group);
        requireText(Ed_Description);
        requireText(pw2);
    }
    if (!data::QuorvelSettings::IsValidUserId(userId->text()))
        wrong << userId;
    if (!wrong.isEmpty()) {
        for (QLineEdit* field : std::as_const(wrong))
            setFieldStyle(field, kErrorStyle);
        MessageRequest message;
        message.caption = kCaption;
        message.title = m_context.Text(Text::Warning);
        message.text = m_context.Text(Text::MissingInput);
        message.okText = m_context.Text(Text::Ok);
        m_context.Dialogs().AskMessage(message);
        wrong.first()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // storeForm shows its own failure message and leaves the form open.
    if (!storeForm())
        return;
    // The lists are rebuilt before the list page is shown, so it already holds the saved row.
    RefreshContactLists();
    showListPage();
}

// The values go into the contact database as typed: only the validation trims. A failure keeps the form as it
// is, so nothing typed is lost.
bool TContactsPage::storeForm()
{
    // Takes the values of the visible block; a group stores no last name and stores its
    // description as the company. A selected Id of -1 adds a new contact; any other Id updates the
    // contact with that OldId.
    data::ContactStore* store = m_context.Store();
    const data::SelectedContact& contact = store->SelectedUser();
    const bool person = cb_usertype->currentIndex() == 0;
    const QString firstName = person ? ed_firstname->text() : ED_Group->text();
    const QString lastName = person ? Ed_Lastname->text() : QString();
    const QString company = person ? ED_Company->text() : Ed_Description->text();
    const QString userId = person ? EDUserIDSingle->text() : Ed_UserIDGroup->text();
    const QString password = person ? pw1->text() : pw2->text();
    // The combo index is stored as the contact type: 0 for a person, 1 for a group.
    const int type = cb_usertype->currentIndex();
    bool stored = false;
    QString reason;
    try {
        stored = contact.Id == -1
            ? store->AddContact(firstName, lastName, company, userId, type, password)
            : store->UpdateContact(contact.OldId, firstName, lastName, company, userId, type, password);
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    }
    // A thrown reason goes on a second line, so "disk full" gives the failure text, CRLF, "disk
    // full"; a plain false result shows the failure text alone.
    if (!stored)
        m_context.Dialogs().ShowPlainMessage(m_context.Text(Text::ProcessFailed)
                                             + (reason.isEmpty() ? QString() : kCrLf + reason));
    return stored;
}

// Nothing is written. The error looks are cleared, and the fields keep their text until the next
// open fills them again.
void TContactsPage::BTN_CancelClick()
{
    resetFieldStyles();
    showListPage();
}

// For a new contact (Id -1) this only resets the form to a fresh start. Only contacts whose source
// is Personal can be deleted; other sources do nothing. The question shows "First Last", CRLF,
// company for a person, and the name, CRLF, company for a group.
void TContactsPage::Btn_DeleteContactClick()
{
    data::ContactStore* store = m_context.Store();
    if (!store)
        return;
    // Taken by value, so the values used below stay as read here even if the store's selection
    // changes during the calls.
    const data::SelectedContact contact = store->SelectedUser();
    if (contact.Id == -1) {
        // Also generates a new password for both password fields.
        clearFieldsForNewContact();
        resetFieldStyles();
        return;
    }
    if (contact.Source != data::ContactSource::Personal)
        return;
    MessageRequest question;
    question.caption = m_context.Text(Text::Delete);
    question.title = m_context.Text(Text::DeleteContact);
    question.text = contact.ContactType == data::ContactType::Person
        ? contact.FirstName + QLatin1Char(' ') + contact.LastName + kCrLf + contact.Company
        : contact.FirstName + kCrLf + contact.Company;
    question.okText = m_context.Text(Text::Delete);
    question.cancelText = m_context.Text(Text::Cancel);
    if (!m_context.Dialogs().AskMessage(question))
        return;
    // Deletes by OldId; on failure the message is shown and the form stays open.
    if (!store->DeleteContact(contact.OldId)) {
        m_context.Dialogs().ShowPlainMessage(m_context.Text(Text::ProcessFailed));
        return;
    }
    RefreshContactLists();
    showListPage();
}

// Hands sharing to the host's export page; before Bind nothing happens.
void TContactsPage::Btn_ShareContactClick()
{
    if (m_host)
        m_host->ExportUserPage().OpenForSelectedContact();
}

// The member list is cleared on leaving, so the next group opened starts from an empty list.
void TContactsPage::Button4Click()
{
    lv_members->contactModel()->clear();
    showListPage();
}

// Opens the tools drawer at its open width. Rectangle36 is shown only when the company database
// path names an existing file; missing settings or any exception hide it.
void TContactsPage::RoundRect10Click()
{
    if (!m_host)
        return;
    TContactToolsDrawer& tools = m_host->ContactTools();
    bool companyList = false;
    try {
        const data::QuorvelSettings* settings = m_context.Settings();
        companyList = settings && QFileInfo(settings->Paths().CompanyDb()).isFile();
    } catch (...) {
        companyList = false;
    }
    tools.Rectangle36->setVisible(companyList);
    tools.setDrawerWidth(TContactToolsDrawer::kOpenWidth);
    tools.setEnabled(true);
    tools.ShowDrawer();
}

// Hides the drawer and stops unless the host opens the contact database. The list page is shown
// before the file dialog, and a cancelled dialog (empty path) ends here.
void TContactsPage::Rectangle37Click()
{
    if (!m_host)
        return;
    m_host->ContactTools().HideDrawer();
    if (!m_host->OpenContactDatabase())
        return;
    TabContacts->setCurrentWidget(Tab_Contact_List);
    const QString file = m_context.Dialogs().ChooseFileToOpen(m_context.Text(Text::ImportContacts), kImportFilter);
    if (file.isEmpty())
        return;
    ImportListFile(file);
}

// The suffix is compared without case, so "List.CPWL" goes to the company import while ".pwl",
// ".db" or any other suffix goes to the personal import.
void TContactsPage::ImportListFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("cpwl"), Qt::CaseInsensitive) == 0)
        importCompanyList(path);
    else
        ImportPersonalList(path);
}

// Without a host the import counts as failed, and the failure message is still shown.
void TContactsPage::importCompanyList(const QString& path)
{
    const bool imported = m_host && m_host->ImportCompanyList(path);
    m_context.Dialogs().ShowPlainMessage(m_context.Text(imported ? Text::DataImported : Text::ProcessFailed));
}

// The dialog receives two callbacks: fillChooser fills a list with the current contacts, and
// showContents fills a list with the file's contents for a typed password. OK starts disabled. A
// returned password runs the import, errors are shown with their reason, and the lists are rebuilt
// even after an exception. A cancelled dialog only shows the list page again.
void TContactsPage::ImportPersonalList(const QString& path)
{
    data::ContactStore* store = m_context.Store();
    if (!store || !m_host)
        return;
    ImportContactsRequest request;
    request.caption = kCaption + m_context.Text(Text::ImportContacts);
    request.title = m_context.Text(Text::ImportContacts);
    request.okText = m_context.Text(Text::ImportContacts);
    request.cancelText = m_context.Text(Text::Cancel);
    request.passwordLabel = m_context.Text(Text::Password);
    request.file = path;
    request.failureText = m_context.Text(Text::CouldNotDecrypt);
    request.okEnabled = false;
    request.fillChooser = [store](data::ContactListModel& list) { store->RefreshContactList(list); };
    // CanOpen is checked first, so FillListFromFile only runs with a password that opens the file.
    request.showContents = [store, path](const QString& password, data::ContactListModel& list) {
        return store->CanOpen(path, password) && store->FillListFromFile(path, password, list);
    };
    const std::optional<QString> password = m_context.Dialogs().AskImportContacts(request);
    if (password) {
        try {
            store->ImportContacts(path, *password);
        } catch (const std::exception& error) {
            m_context.Dialogs().ShowPlainMessage(m_context.Text(Text::ProcessFailed) + kCrLf
                                                 + QString::fromUtf8(error.what()));
        }
        RefreshContactLists();
    }
    TabContacts->setCurrentWidget(Tab_Contact_List);
}

// The drop panel takes files from the file manager; the first one is imported.
bool TContactsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only the import panel's events are handled; all others go to the base class.
    if (watched != P_ImportUsers)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Every drag is accepted as a copy so the cursor shows that a drop is possible; the files are
    // only sorted out at the drop.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Only local files are kept; when none are left P_ImportUsersDragDrop does nothing.
        QStringList files;
        for (const QUrl& url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                files << url.toLocalFile();
        }
        drop->setDropAction(Qt::CopyAction);
        // The drop is accepted before the import starts.
        drop->accept();
        P_ImportUsersDragDrop(files);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Only the first dropped file is imported, by the same suffix rule as ImportListFile. Unlike the
// tools drawer's import, this path does not ask the host to open the contact database first.
void TContactsPage::P_ImportUsersDragDrop(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Resets the panel's fill before the import starts.
    P_ImportUsers->clearFill();
    const QString file = files.first();
    if (QFileInfo(file).suffix().compare(QStringLiteral("cpwl"), Qt::CaseInsensitive) == 0) {
        importCompanyList(file);
    } else {
        // Pending events are handled before the personal import is queued behind the drop event.
        QCoreApplication::processEvents();
        // The modal dialog waits until the drop has finished, so the file manager is not kept waiting.
        QTimer::singleShot(0, this, [this, file] { ImportPersonalList(file); });
    }
}

} // namespace quorvel::ui
