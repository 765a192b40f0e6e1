/*
 * Builds and runs the contacts screen: a header with an import drop zone, a bar of three buttons,
 * and a SlideStack with three pages (contact list, edit form, company group members). The
 * constructor only builds widgets. bind() stores the host and connects every handler, and
 * applyTexts() sets the texts and the fields' accessible names, which the save check later uses in
 * its warning. Opening a contact goes from editContact through the database's selected user to
 * either the members page or the form. saveContact checks the form, storeForm adds or updates, and
 * then both lists are refreshed and the list page returns. Imports arrive from the file chooser or
 * from a drop, and the file suffix picks the company or the personal path.
 */
#include "contacts/ContactsPage.h"

#include "ContactListModel.h"
#include "ContactNaming.h"
#include "ContactStore.h"
#include "PasswordCodec.h"
#include "PasswordGenerator.h"
#include "QuorvelSettings.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactOutcomeText.h"
#include "contacts/IContactsHost.h"
#include "contacts/ImportContactsDialog.h"
#include "dialogs/FailureText.h"
#include "dialogs/IDialogs.h"
#include "widgets/PageWidgets.h"
#include "widgets/PasswordStrengthMeter.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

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

#include <utility>

namespace quorvel::ui {
namespace {

// Line break used in every message built here, between a heading and its details and between
// paragraphs.
const QString kCrLf = QStringLiteral("\r\n");
// Caption of the warning that saveContact shows when the form fails its check.
const QString kCaption = QStringLiteral("quorvel 256");
// Descriptions and patterns alternate, separated by '|': the contact files first, then every file.
// It is passed to chooseFileToOpen as given.
const QString kImportFilter
    = QStringLiteral("quorvel Contacts (*.pwl;*.cpwl;*.db;*.bak)|*.pwl;*.cpwl;*.db;*.bak|All (*.*)|*.*");
// The look of a field that failed validation; the name is the one the form's logic uses.
const QString kErrorLook
    = QStringLiteral("QLineEdit[styleLookup=\"fieldError\"] { border: 2px solid @problem; background: @problemFill; }");

// Every form field is made here; only the two password fields pass masked=true and start with
// their text hidden.
QLineEdit* makeEdit(const QString& name, QWidget* parent, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The meter under a password field, following what is typed there.
PasswordStrengthMeter* makeStrengthMeter(const QString& name, QLineEdit* field, QWidget* parent)
{
    auto* meter = new PasswordStrengthMeter(parent);
    meter->setObjectName(name);
    meter->watch(field);
    return meter;
}

// A fixed 28×28 "?" label with the "help" role and a hand cursor on hover. The constructor gives
// it StrongFocus so Tab reaches it.
ClickableLabel* makeHelpLabel(const QString& name, QWidget* parent)
{
    auto* label = new ClickableLabel(name, parent);
    label->setText(QStringLiteral("?"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(28, 28);
    label->setProperty("role", QStringLiteral("help"));
    Theme::installHover(label, Theme::Hover::HandCursor);
    return label;
}

// Small icon button beside a field, such as show/hide or generate; its icon colour changes on
// hover.
ActionButton* makeFieldIcon(const QString& name, const QString& icon, QWidget* parent)
{
    ActionButton* button = makeIconButton(name, icon, parent);
    Theme::installHover(button, Theme::Hover::IconColour);
    return button;
}

// A member of a company group: the name and every detail line under it (division, function, e-mail, phones).
class MemberItemDelegate final : public ContactItemDelegate
{
public:
    using ContactItemDelegate::ContactItemDelegate;

    // Insets the row by 8 px left and right and 6 px top and bottom, and draws a 24 px
    // company-user icon. The text starts 34 px further right. The name comes first, trimmed and in
    // bold. Each detail line goes one font height plus 2 px below the one before, in the hint
    // colour, and is cut with an ellipsis when wider than the text area.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        paintBackground(painter, option, index);

        const QRect area = option.rect.adjusted(8, 6, -8, -6);
        const int iconSize = 24;
        Theme::tintedIcon(imageIcon(data::ContactImage::CompanyUser), Theme::colours().ink)
            .paint(painter, QRect(area.left(), area.top(), iconSize, iconSize));
        const QRect text = area.adjusted(iconSize + 10, 0, 0, 0);
        painter->save();
        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics metrics(option.font);
        painter->setFont(bold);
        painter->setPen(Theme::colours().text);
        int top = text.top();
        painter->drawText(QRect(text.left(), top, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(data::ContactListModel::NameRole).toString().trimmed());
        painter->setFont(option.font);
        painter->setPen(Theme::colours().hint);
        for (const QString& line : detailLines(index)) {
            top += metrics.height() + 2;
            painter->drawText(QRect(text.left(), top, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(line, Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

    // Height matches paint: one row for the name plus one per detail line, each font height + 2,
    // plus the 12 px of the 6 px insets. For example, a font height of 16 with 3 detail lines
    // gives (1+3)*18+12 = 84 px. The width hint is always 200.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        return {200, int(1 + detailLines(index).size()) * (metrics.height() + 2) + 12};
    }

private:
    // Splits the detail text at '\n' and drops empty parts, so "Sales\n\nsales@x" gives two lines.
    // paint and sizeHint call this same function, so they agree on the row count.
    static QStringList detailLines(const QModelIndex& index)
    {
        return index.data(data::ContactListModel::DetailRole).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// The columns every label-and-field grid of the form shares (label, field, two small buttons), so that the type box
// and the fields of the person and group blocks line up although each block has a grid of its own.
constexpr int kLabelColumnWidth = 140;
constexpr int kFieldButtonColumnWidth = 36;

// Column 0 (label) is at least 140 px and column 1 (field) takes all the stretch. Columns 2 and 3
// (small buttons) are at least 36 px each. The type row adds the spacing to the last two by hand
// because its button columns stay empty.
void shapeFieldGrid(QGridLayout* grid)
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Theme::kSpacing);
    grid->setColumnMinimumWidth(0, kLabelColumnWidth);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, kFieldButtonColumnWidth);
    grid->setColumnMinimumWidth(3, kFieldButtonColumnWidth);
}

// The grid becomes the block's layout, so each block gets its own grid with the shared column
// shape.
QGridLayout* makeFieldGrid(QWidget* block)
{
    auto* grid = new QGridLayout(block);
    shapeFieldGrid(grid);
    return grid;
}

} // namespace

// The three pages must be built before the buddy loop below, because that loop reads the labels
// and fields the builders create.
ContactsPage::ContactsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("contactsPage"));
    QVBoxLayout* layout = makePageColumn(this);

    auto* header = new QHBoxLayout();
    m_contactsTitle = makeTitle(QStringLiteral("contactsTitle"), this);
    header->addWidget(m_contactsTitle, 1);
    // The drop zone is an ActionButton that takes no focus, keeps the arrow cursor and accepts
    // drops. Its drag and drop events reach eventFilter through the filter installed at the end of
    // the constructor.
    m_importDropZone = new ActionButton(QStringLiteral("importDropZone"), this);
    m_importDropZone->setFocusPolicy(Qt::NoFocus);
    m_importDropZone->setCursor(Qt::ArrowCursor);
    m_importDropZone->setAcceptDrops(true);
    m_importDropZone->setBorderColour(Theme::colours().muted);
    m_importDropZone->addIcon(QStringLiteral("importDropZone_Icon"), QStringLiteral("import"), 22)
        ->setColour(Theme::colours().muted);
    m_importDropZone->setFixedSize(64, 40);
    header->addWidget(m_importDropZone);
    layout->addLayout(header);

    m_contactButtonBar = makeBlock(QStringLiteral("contactButtonBar"), this, Qt::Horizontal);
    const auto addBarButton = [this](const QString& name, const QString& icon, const QString& labelName) {
        return addOutlinedButton(m_contactButtonBar, name, icon, labelName);
    };
    m_addContactButton = addBarButton(QStringLiteral("addContactButton"), QStringLiteral("user-plus"),
                                      QStringLiteral("addContactLabel"));
    m_editContactButton = addBarButton(QStringLiteral("editContactButton"), QStringLiteral("user-pen"),
                                       QStringLiteral("editContactLabel"));
    m_contactToolsButton = addBarButton(QStringLiteral("contactToolsButton"), QStringLiteral("wrench"),
                                        QStringLiteral("contactToolsLabel"));
    // findChild picks the QLabel inside each outlined button; applyTexts writes the bar's texts
    // through these pointers.
    m_addContactLabel = m_addContactButton->findChild<QLabel*>();
    m_editContactLabel = m_editContactButton->findChild<QLabel*>();
    m_contactToolsLabel = m_contactToolsButton->findChild<QLabel*>();
    // Item 1 of the bar's layout gets stretch 1, so that item takes the bar's spare width.
    static_cast<QHBoxLayout*>(m_contactButtonBar->layout())->setStretch(1, 1);
    layout->addWidget(m_contactButtonBar);

    // Pages are switched with setCurrentWidget and never by index, so their order here only sets
    // the stack's initial page.
    m_contactPages = new SlideStack(QStringLiteral("contactPages"), this);
    m_contactPages->addWidget(buildListPage());
    m_contactPages->addWidget(buildEditPage());
    m_contactPages->addWidget(buildMembersPage());
    layout->addWidget(m_contactPages, 1);

    // kErrorLook uses @ names for its colours, which fillColours fills from the theme. The sheet
    // is filled again on every scheme change so the error look follows the current colours.
    setStyleSheet(Theme::fillColours(kErrorLook));
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, this,
            [this] { setStyleSheet(Theme::fillColours(kErrorLook)); });
    // applyTexts reads label->buddy() for each of these labels to name the field, so a label added
    // there needs an entry here too.
    for (const auto& [label, field] :
         std::initializer_list<std::pair<QLabel*, QWidget*>> {{m_contactTypeLabel, m_contactTypeCombo},
                                                              {m_firstNameLabel, m_firstNameEdit},
                                                              {m_lastNameLabel, m_lastNameEdit},
                                                              {m_companyLabel, m_companyEdit},
                                                              {m_personUserIdLabel, m_personUserIdEdit},
                                                              {m_personPasswordLabel, m_personPasswordEdit},
                                                              {m_groupNameLabel, m_groupNameEdit},
                                                              {m_groupDescriptionLabel, m_groupDescriptionEdit},
                                                              {m_groupUserIdLabel, m_groupUserIdEdit},
                                                              {m_groupPasswordLabel, m_groupPasswordEdit}})
        label->setBuddy(field);
    // Tab goes from the type box through the visible fields to the buttons; the "?" labels take the focus too.
    for (ClickableLabel* help : {m_personUserIdHelp, m_groupUserIdHelp})
        help->setFocusPolicy(Qt::StrongFocus);
    // Without this filter the drop zone's drag events would never reach eventFilter and dropping a
    // file would do nothing.
    m_importDropZone->installEventFilter(this);
}

QWidget* ContactsPage::buildListPage()
{
    m_contactListPage = new QWidget(this);
    m_contactListPage->setObjectName(QStringLiteral("contactListPage"));
    auto* layout = new QVBoxLayout(m_contactListPage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_contactList = new ContactListView(QStringLiteral("contactList"), true, m_contactListPage);
    layout->addWidget(m_contactList);
    return m_contactListPage;
}

// One scrolling card holds the type row and two blocks, person and group, both hidden until a type
// is chosen. onContactTypeChanged and showContactForm show one of them at a time.
QWidget* ContactsPage::buildEditPage()
{
    m_contactFormPage = new QWidget(this);
    m_contactFormPage->setObjectName(QStringLiteral("contactFormPage"));
    QScrollArea* scroll = makeScrollingPage(m_contactFormPage, QStringLiteral("ContactEditScroll"));
    auto* form = new QFrame(scroll);
    form->setObjectName(QStringLiteral("contactForm"));
    form->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(Theme::kSpacing);

    auto* typeRow = new QGridLayout();
    m_contactTypeLabel = makeLabel(QStringLiteral("contactTypeLabel"), form);
    m_contactTypeCombo = new QComboBox(form);
    m_contactTypeCombo->setObjectName(QStringLiteral("contactTypeCombo"));
    typeRow->addWidget(m_contactTypeLabel, 0, 0);
    typeRow->addWidget(m_contactTypeCombo, 0, 1);
    shapeFieldGrid(typeRow);
    // The button columns stay empty here, and a grid puts no spacing before an empty column.
    typeRow->setColumnMinimumWidth(2, kFieldButtonColumnWidth + Theme::kSpacing);
    typeRow->setColumnMinimumWidth(3, kFieldButtonColumnWidth + Theme::kSpacing);
    layout->addLayout(typeRow);

    // Label, edit and the small buttons after the edit, one row per field.
    const auto addRow
        = [](QGridLayout* grid, int row, QLabel* label, QLineEdit* edit, std::initializer_list<QWidget*> extras) {
              // Extras go into columns 2, 3… after the field; the shaped grid reserves room for
              // two, as the password rows use.
              grid->addWidget(label, row, 0);
              grid->addWidget(edit, row, 1);
              int column = 2;
              for (QWidget* extra : extras)
                  grid->addWidget(extra, row, column++);
          };

    // The person block has first name, last name, company, user ID with help, and password with
    // show and generate buttons. It stays hidden until type index 0 is chosen.
    m_personFields = new QWidget(form);
    m_personFields->setObjectName(QStringLiteral("personFields"));
    QGridLayout* single = makeFieldGrid(m_personFields);
    m_firstNameLabel = makeLabel(QStringLiteral("firstNameLabel"), m_personFields);
    m_firstNameEdit = makeEdit(QStringLiteral("firstNameEdit"), m_personFields);
    m_lastNameLabel = makeLabel(QStringLiteral("lastNameLabel"), m_personFields);
    m_lastNameEdit = makeEdit(QStringLiteral("lastNameEdit"), m_personFields);
    m_companyLabel = makeLabel(QStringLiteral("companyLabel"), m_personFields);
    m_companyEdit = makeEdit(QStringLiteral("companyEdit"), m_personFields);
    m_personUserIdLabel = makeLabel(QStringLiteral("personUserIdLabel"), m_personFields);
    m_personUserIdEdit = makeEdit(QStringLiteral("personUserIdEdit"), m_personFields);
    m_personUserIdHelp = makeHelpLabel(QStringLiteral("personUserIdHelp"), m_personFields);
    m_personPasswordLabel = makeLabel(QStringLiteral("personPasswordLabel"), m_personFields);
    m_personPasswordEdit = makeEdit(QStringLiteral("personPasswordEdit"), m_personFields, true);
    m_showPersonPasswordButton
        = makeFieldIcon(QStringLiteral("showPersonPasswordButton"), QStringLiteral("eye"), m_personFields);
    m_generatePersonPasswordButton
        = makeFieldIcon(QStringLiteral("generatePersonPasswordButton"), QStringLiteral("dices"), m_personFields);
    addRow(single, 0, m_firstNameLabel, m_firstNameEdit, {});
    addRow(single, 1, m_lastNameLabel, m_lastNameEdit, {});
    addRow(single, 2, m_companyLabel, m_companyEdit, {});
    addRow(single, 3, m_personUserIdLabel, m_personUserIdEdit, {m_personUserIdHelp});
    addRow(single, 4, m_personPasswordLabel, m_personPasswordEdit,
           {m_showPersonPasswordButton, m_generatePersonPasswordButton});
    m_personPasswordStrength
        = makeStrengthMeter(QStringLiteral("personPasswordStrength"), m_personPasswordEdit, m_personFields);
    // The meter sits in the field column under the password, so it lines up with the field and not
    // with the label.
    single->addWidget(m_personPasswordStrength, 5, 1);
    m_personFields->hide();
    layout->addWidget(m_personFields);

    // The group block has name, description, user ID with help, and password. storeForm maps these
    // to the same contact columns as the person fields (name to first name, description to
    // company).
    m_groupFields = new QWidget(form);
    m_groupFields->setObjectName(QStringLiteral("groupFields"));
    QGridLayout* group = makeFieldGrid(m_groupFields);
    m_groupNameLabel = makeLabel(QStringLiteral("groupNameLabel"), m_groupFields);
    m_groupNameEdit = makeEdit(QStringLiteral("groupNameEdit"), m_groupFields);
    m_groupDescriptionLabel = makeLabel(QStringLiteral("groupDescriptionLabel"), m_groupFields);
    m_groupDescriptionEdit = makeEdit(QStringLiteral("groupDescriptionEdit"), m_groupFields);
    m_groupUserIdLabel = makeLabel(QStringLiteral("groupUserIdLabel"), m_groupFields);
    m_groupUserIdEdit = makeEdit(QStringLiteral("groupUserIdEdit"), m_groupFields);
    m_groupUserIdHelp = makeHelpLabel(QStringLiteral("groupUserIdHelp"), m_groupFields);
    m_groupPasswordLabel = makeLabel(QStringLiteral("groupPasswordLabel"), m_groupFields);
    m_groupPasswordEdit = makeEdit(QStringLiteral("groupPasswordEdit"), m_groupFields, true);
    m_showGroupPasswordButton
        = makeFieldIcon(QStringLiteral("showGroupPasswordButton"), QStringLiteral("eye"), m_groupFields);
    m_generateGroupPasswordButton
        = makeFieldIcon(QStringLiteral("generateGroupPasswordButton"), QStringLiteral("dices"), m_groupFields);
    addRow(group, 0, m_groupNameLabel, m_groupNameEdit, {});
    addRow(group, 1, m_groupDescriptionLabel, m_groupDescriptionEdit, {});
    addRow(group, 2, m_groupUserIdLabel, m_groupUserIdEdit, {m_groupUserIdHelp});
    addRow(group, 3, m_groupPasswordLabel, m_groupPasswordEdit,
           {m_showGroupPasswordButton, m_generateGroupPasswordButton});
    m_groupPasswordStrength
        = makeStrengthMeter(QStringLiteral("groupPasswordStrength"), m_groupPasswordEdit, m_groupFields);
    group->addWidget(m_groupPasswordStrength, 4, 1);
    // Both meters take their texts from the current language through this lookup and not from a
    // copy made at build time.
    for (PasswordStrengthMeter* meter : {m_personPasswordStrength, m_groupPasswordStrength})
        meter->setTexts([this](TextId number) { return m_context.languageText(number); });
    m_groupFields->hide();
    layout->addWidget(m_groupFields);

    layout->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(Theme::kSpacing);
    const auto makeButton = [form](const QString& name) {
        auto* button = new QPushButton(form);
        button->setObjectName(name);
        return button;
    };
    // Made in the order they stand in, which is the order Tab visits them.
    m_deleteContactButton = makeButton(QStringLiteral("deleteContactButton"));
    m_shareContactButton = makeButton(QStringLiteral("shareContactButton"));
    m_cancelEditButton = makeButton(QStringLiteral("cancelEditButton"));
    m_saveContactButton = makeButton(QStringLiteral("saveContactButton"));
    // setDefault marks Save as the form's default button. bind also connects Enter in every field
    // to saveContact.
    m_saveContactButton->setDefault(true);
    buttons->addWidget(m_deleteContactButton);
    buttons->addWidget(m_shareContactButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelEditButton);
    buttons->addWidget(m_saveContactButton);
    layout->addLayout(buttons);

    // The form is handed to the scroll area only after all its children and layouts exist.
    scroll->setWidget(form);
    return m_contactFormPage;
}

// Rows here have different heights, one line per detail, so uniform item sizes are off and
// MemberItemDelegate sizes each row. The list is for reading only, so nothing can be selected.
QWidget* ContactsPage::buildMembersPage()
{
    m_groupMembersPage = new QWidget(this);
    m_groupMembersPage->setObjectName(QStringLiteral("groupMembersPage"));
    auto* layout = new QVBoxLayout(m_groupMembersPage);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout();
    m_membersBackButton = new QPushButton(QStringLiteral("<"), m_groupMembersPage);
    m_membersBackButton->setObjectName(QStringLiteral("membersBackButton"));
    m_membersBackButton->setFixedWidth(44);
    m_groupMembersTitle = makeHeading(QStringLiteral("groupMembersTitle"), m_groupMembersPage);
    header->addWidget(m_membersBackButton);
    header->addWidget(m_groupMembersTitle, 1);
    layout->addLayout(header);
    m_groupMembers = new ContactListView(QStringLiteral("groupMembers"), false, m_groupMembersPage);
    m_groupMembers->setSelectionMode(QAbstractItemView::NoSelection);
    m_groupMembers->setUniformItemSizes(false);
    m_groupMembers->setItemDelegate(new MemberItemDelegate(m_groupMembers));
    layout->addWidget(m_groupMembers, 1);
    return m_groupMembersPage;
}

// ---------------------------------------------------------------------------------------------------------------
// Handlers

void ContactsPage::bind(IContactsHost& host)
{
    // Until bind runs, no handler is connected and m_host is null. refreshContactLists then fills
    // only the working list, and imports that need the host return at once.
    m_host = &host;
    // clicked and activated both lead to onContactClicked, so a single click or keyboard
    // activation opens the contact as a double click does.
    connect(m_contactList, &QListView::clicked, this, &ContactsPage::onContactClicked);
    connect(m_contactList, &QListView::activated, this, &ContactsPage::onContactClicked);
    connect(m_contactList, &QListView::doubleClicked, this, &ContactsPage::onContactDoubleClicked);
    connect(m_addContactButton, &ActionButton::clicked, this, &ContactsPage::addContact);
    connect(m_editContactButton, &ActionButton::clicked, this, &ContactsPage::editContact);
    connect(m_contactToolsButton, &ActionButton::clicked, this, &ContactsPage::openContactTools);
    // The signal gives the new index (0 person, 1 group, -1 none). applyTexts blocks it while it
    // refills the box.
    connect(m_contactTypeCombo, &QComboBox::currentIndexChanged, this, &ContactsPage::onContactTypeChanged);
    connect(m_showPersonPasswordButton, &ActionButton::clicked, this, &ContactsPage::togglePersonPassword);
    connect(m_showGroupPasswordButton, &ActionButton::clicked, this, &ContactsPage::toggleGroupPassword);
    connect(m_generatePersonPasswordButton, &ActionButton::clicked, this, &ContactsPage::generateNewPassword);
    connect(m_generateGroupPasswordButton, &ActionButton::clicked, this, &ContactsPage::generateNewPassword);
    connect(m_personUserIdHelp, &ClickableLabel::clicked, this, &ContactsPage::showUserIdHelp);
    connect(m_groupUserIdHelp, &ClickableLabel::clicked, this, &ContactsPage::showUserIdHelp);
    connect(m_saveContactButton, &QPushButton::clicked, this, &ContactsPage::saveContact);
    // Enter in any field of the form saves it, through the same checks as the save button.
    for (QLineEdit* field : formFields())
        connect(field, &QLineEdit::returnPressed, this, &ContactsPage::saveContact);
    connect(m_cancelEditButton, &QPushButton::clicked, this, &ContactsPage::cancelEdit);
    connect(m_deleteContactButton, &QPushButton::clicked, this, &ContactsPage::deleteContact);
    connect(m_shareContactButton, &QPushButton::clicked, this, &ContactsPage::shareContact);
    connect(m_membersBackButton, &QPushButton::clicked, this, &ContactsPage::closeGroupMembers);
}

// Every text on the page comes from the current language. A later call also refills the type box,
// which leaves no type chosen.
void ContactsPage::applyTexts()
{
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    const std::pair<QLabel*, QString> labels[] = {
        {m_contactsTitle, text(TextId::Contacts)},
        {m_addContactLabel, text(TextId::NewContact)},
        {m_editContactLabel,
         text(TextId::Show) + QStringLiteral(" - ") + text(TextId::Edit) + QStringLiteral(" - ") + text(TextId::Share)},
        {m_contactToolsLabel, text(TextId::Tools)},
        {m_contactTypeLabel, text(TextId::ContactType)},
        {m_firstNameLabel, text(TextId::FirstName)},
        {m_lastNameLabel, text(TextId::LastName)},
        {m_companyLabel, text(TextId::Company)},
        {m_personUserIdLabel, text(TextId::UserId)},
        {m_personPasswordLabel, text(TextId::Password)},
        {m_groupNameLabel, text(TextId::GroupTeam)},
        {m_groupDescriptionLabel, text(TextId::Description)},
        {m_groupUserIdLabel, text(TextId::UserId)},
        {m_groupPasswordLabel, text(TextId::Password)},
    };
    for (const auto& [label, shown] : labels)
        showLanguageText(label, shown);
    m_deleteContactButton->setText(text(TextId::Delete));
    m_shareContactButton->setText(text(TextId::Share));
    m_cancelEditButton->setText(text(TextId::Cancel));
    m_saveContactButton->setText(text(TextId::Ok));
    for (QWidget* show : {m_showPersonPasswordButton, m_showGroupPasswordButton})
        setHint(show, text(TextId::Show));
    for (QWidget* generate : {m_generatePersonPasswordButton, m_generateGroupPasswordButton})
        setHint(generate, text(TextId::GenerateNewPassword));

    {
        // With the blocker, clear and addItems do not run onContactTypeChanged. Setting index -1
        // therefore leaves the person and group blocks as they were.
        const QSignalBlocker blocker(m_contactTypeCombo);
        m_contactTypeCombo->clear();
        m_contactTypeCombo->addItems(
            {m_context.languageText(TextId::Person), m_context.languageText(TextId::GroupTeam)});
        m_contactTypeCombo->setCurrentIndex(-1);
    }
    m_importDropZone->setToolTip(m_context.languageText(TextId::ImportContacts));
    // A field is announced by its label's text; the show/hide and generate icons by what they do.
    for (QLabel* label :
         {m_contactTypeLabel, m_firstNameLabel, m_lastNameLabel, m_companyLabel, m_personUserIdLabel,
          m_personPasswordLabel, m_groupNameLabel, m_groupDescriptionLabel, m_groupUserIdLabel, m_groupPasswordLabel})
        label->buddy()->setAccessibleName(label->text());
    // Each help label is named and hinted as "About: User ID" in the current language.
    for (ClickableLabel* help : {m_personUserIdHelp, m_groupUserIdHelp}) {
        help->setAccessibleName(m_context.languageText(TextId::About) + QStringLiteral(": ")
                                + m_context.languageText(TextId::UserId));
        help->setToolTip(help->accessibleName());
    }
    m_membersBackButton->setAccessibleName(m_context.languageText(TextId::Cancel));
    m_importDropZone->setAccessibleName(m_context.languageText(TextId::ImportContacts));
}

// The styleLookup property that kErrorLook's selector matches; it is empty when the field has no
// error look.
QString ContactsPage::fieldStyle(const QWidget* field)
{
    return field->property("styleLookup").toString();
}

// The nine text fields of both blocks. The Enter connections in bind, the clearing for a new
// contact and the style reset all work from this one list.
QList<QLineEdit*> ContactsPage::formFields() const
{
    return {m_firstNameEdit, m_lastNameEdit,         m_companyEdit,       m_personPasswordEdit, m_personUserIdEdit,
            m_groupNameEdit, m_groupDescriptionEdit, m_groupPasswordEdit, m_groupUserIdEdit};
}

// Style sheets do not re-check property selectors on their own when a property changes. unpolish
// and polish make the new styleLookup value take effect, and update repaints the field.
void ContactsPage::setFieldStyle(QLineEdit* field, const QString& style)
{
    field->setProperty("styleLookup", style);
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

// An empty styleLookup matches no error selector, so every field returns to its normal look.
void ContactsPage::resetFieldStyles()
{
    for (QLineEdit* field : formFields())
        setFieldStyle(field, QString());
}

// Re-enables the button bar that addContact and editContact disable, unlike showContactList, which
// only switches the page.
void ContactsPage::showListPage()
{
    m_contactButtonBar->setEnabled(true);
    m_contactPages->setCurrentWidget(m_contactListPage);
}

// Without a store nothing happens, and without a host only the working list is rebuilt. If that
// rebuild worked, the chooser is filled from it. The chooser gets its own rebuild only when the
// first failed or the fill returned false. For example, rebuilt=true and fill=true means one
// rebuild; rebuilt=false means two rebuilds and two reports.
void ContactsPage::refreshContactLists()
{
    data::ContactStore* store = m_context.store();
    if (!store)
        return;
    data::ContactDatabase& contacts = store->contacts();
    const TextLookup texts = [this](TextId number) { return m_context.languageText(number); };
    // One rebuild of the working list serves both.
    const bool rebuilt
        = reportRebuild(contacts.refreshContactList(*m_contactList->contactModel()), m_context.userDialogs(), texts);
    if (!m_host)
        return;
    data::ContactListModel& chooser = m_host->contactChooser().contactModel();
    if (!(rebuilt && contacts.fillContactList(chooser)))
        reportRebuild(contacts.refreshContactList(chooser), m_context.userDialogs(), texts);
}

// Empties both models before refreshing, so rows from an earlier database cannot stay.
void ContactsPage::reloadContactLists()
{
    m_contactList->contactModel()->clear();
    if (m_host)
        m_host->contactChooser().contactModel().clear();
    refreshContactLists();
}

// Switches to the list only; the button bar keeps whatever enabled state it has.
void ContactsPage::showContactList()
{
    m_contactPages->setCurrentWidget(m_contactListPage);
}

// True only while the edit form is shown; the members page does not count.
bool ContactsPage::isEditingContact() const
{
    return m_contactPages->currentWidget() == m_contactFormPage;
}

void ContactsPage::setButtonBarEnabled(bool enabled)
{
    m_contactButtonBar->setEnabled(enabled);
}

data::ContactListModel& ContactsPage::contactListModel()
{
    return *m_contactList->contactModel();
}

// The general failure heading, then on the next line the outcome's own text in the current
// language.
void ContactsPage::reportFailure(const data::ContactOutcome& outcome)
{
    m_context.userDialogs().showPlainMessage(
        m_context.languageText(TextId::ProcessFailed) + kCrLf
        + contactOutcomeText(outcome, [this](TextId number) { return m_context.languageText(number); }));
}

// An invalid index, such as a click below the last row, is ignored. Otherwise the row becomes
// current and opens as on a double click.
void ContactsPage::onContactClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_contactList->setCurrentIndex(index);
    onContactDoubleClicked();
}

// Opens only when the list has a selection, so a click that selects nothing opens nothing.
void ContactsPage::onContactDoubleClicked()
{
    if (m_contactList->selectionModel()->hasSelection())
        editContact();
}

// Does nothing without a store. The bar stays disabled until showListPage. The selected user is
// cleared because storeForm adds, instead of updating, when its id is -1, and deleteContact then
// only clears the form.
void ContactsPage::addContact()
{
    data::ContactStore* store = m_context.store();
    if (!store)
        return;
    m_contactButtonBar->setEnabled(false);
    store->contacts().selectedUser().clear();
    m_contactList->contactModel()->setSearchText(QString());
    clearFieldsForNewContact();
    resetFieldStyles();
    m_contactPages->setCurrentWidget(m_contactFormPage);
    m_contactTypeCombo->setFocus(Qt::OtherFocusReason);
}

// Empty fields of both groups, one new password in both password fields, no type chosen.
void ContactsPage::clearFieldsForNewContact()
{
    // One generated password goes into both password fields, so switching between person and group
    // keeps the same value.
    const QString password = generatePassword(kGeneratedPasswordLower, kGeneratedPasswordUpper);
    for (QLineEdit* field : formFields())
        field->clear();
    m_personPasswordEdit->setText(password);
    m_groupPasswordEdit->setText(password);
    setPasswordsMasked(true);
    // Setting index -1 emits no signal when the index is already -1, so the explicit call hides
    // both blocks either way.
    m_contactTypeCombo->setCurrentIndex(-1);
    onContactTypeChanged(-1);
}

// Nothing happens without a store or with an empty list. With no selection, the first row is
// taken. modelRow turns the view index into the contact model's row, whose listId item is read as
// a number. A non-number or a failed selectContact ends it silently, with the bar still enabled.
void ContactsPage::editContact()
{
    data::ContactStore* store = m_context.store();
    QAbstractItemModel* rows = m_contactList->model();
    if (!store || rows->rowCount() == 0)
        return;
    if (!m_contactList->selectionModel()->hasSelection())
        m_contactList->setCurrentIndex(rows->index(0, 0));
    const int row = m_contactList->modelRow(m_contactList->currentIndex());
    bool isNumber = false;
    const qint64 listId
        = m_contactList->contactModel()->itemObject(row, QStringLiteral("listId")).toString().toLongLong(&isNumber);
    if (!isNumber || !store->contacts().selectContact(listId))
        return;
    // Built-in contacts are neither opened nor edited.
    const QString source = store->contacts().selectedUser().source;
    if (source == data::ContactSource::BuiltIn)
        return;
    m_contactButtonBar->setEnabled(false);
    // Company contacts open the read-only members page; personal ones open the edit form.
    if (source == data::ContactSource::Company)
        showMembers();
    else
        showContactForm();
}

// Uses the contact just selected in editContact, which sets the store up before this is called.
// The name is trimmed, so a group with an empty last name gets no trailing space in the title.
// Members are looked up by oldId.
void ContactsPage::showMembers()
{
    data::ContactDatabase& contacts = m_context.store()->contacts();
    const data::SelectedContact& contact = contacts.selectedUser();
    m_groupMembers->contactModel()->clear();
    const QString name = (contact.firstName + QLatin1Char(' ') + contact.lastName).trimmed();
    m_groupMembersTitle->setText(m_context.languageText(TextId::GroupMembers) + QLatin1Char(' ') + name);
    contacts.fillGroupMembers(contact.oldId, *m_groupMembers->contactModel());
    m_contactPages->setCurrentWidget(m_groupMembersPage);
    m_membersBackButton->setFocus(Qt::OtherFocusReason);
}

// Both blocks are filled from the same record: group name from firstName and description from
// company. Changing the type box then keeps the values. The blocks are shown explicitly because
// setCurrentIndex emits nothing when the index is unchanged.
void ContactsPage::showContactForm()
{
    const data::SelectedContact& contact = m_context.store()->contacts().selectedUser();
    resetFieldStyles();
    m_contactTypeCombo->setCurrentIndex(contact.contactType == data::ContactType::Person ? 0 : 1);
    m_firstNameEdit->setText(contact.firstName);
    m_groupNameEdit->setText(contact.firstName);
    m_lastNameEdit->setText(contact.lastName);
    m_companyEdit->setText(contact.company);
    m_groupDescriptionEdit->setText(contact.company);
    m_personUserIdEdit->setText(contact.userId);
    m_groupUserIdEdit->setText(contact.userId);
    m_personPasswordEdit->setText(contact.password);
    m_groupPasswordEdit->setText(contact.password);
    setPasswordsMasked(true);
    const bool person = contact.contactType == data::ContactType::Person;
    m_personFields->setVisible(person);
    m_groupFields->setVisible(!person);
    m_contactPages->setCurrentWidget(m_contactFormPage);
    (person ? m_firstNameEdit : m_groupNameEdit)->setFocus(Qt::OtherFocusReason);
}

// Index 0 shows the person block and 1 the group block; -1 (no type) hides both.
void ContactsPage::onContactTypeChanged(int index)
{
    m_personFields->setVisible(index == 0);
    m_groupFields->setVisible(index == 1);
}

// Masked shows the "eye" icon and unmasked shows "eye-off". Both password fields are set together.
void ContactsPage::setPasswordsMasked(bool masked)
{
    for (const auto& [field, icon] : {std::pair {m_personPasswordEdit, m_showPersonPasswordButton},
                                      std::pair {m_groupPasswordEdit, m_showGroupPasswordButton}}) {
        field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        if (auto* picture = icon->findChild<SvgIcon*>())
            picture->setIconName(masked ? QStringLiteral("eye") : QStringLiteral("eye-off"));
    }
}

// Flips the current state. A field in Password mode gives masked=false, so it switches to Normal
// and the icon to "eye-off". The next click switches it back.
void ContactsPage::togglePasswordMask(QLineEdit* field, ActionButton* icon)
{
    const bool masked = field->echoMode() != QLineEdit::Password;
    field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (auto* picture = icon->findChild<SvgIcon*>())
        picture->setIconName(masked ? QStringLiteral("eye") : QStringLiteral("eye-off"));
}

void ContactsPage::togglePersonPassword()
{
    togglePasswordMask(m_personPasswordEdit, m_showPersonPasswordButton);
}

void ContactsPage::toggleGroupPassword()
{
    togglePasswordMask(m_groupPasswordEdit, m_showGroupPasswordButton);
}

// The dialog starts from the person field's text even when the group block is shown. A confirmed
// password replaces both fields, and cancelling leaves them unchanged. A std::exception from the
// dialog is shown as an info message and not passed on.
void ContactsPage::generateNewPassword()
{
    try {
        GeneratePasswordRequest request;
        request.caption = m_context.languageText(TextId::Password);
        request.title = m_context.languageText(TextId::GenerateNewPassword);
        request.password = m_personPasswordEdit->text();
        request.okText = m_context.languageText(TextId::Ok);
        request.cancelText = m_context.languageText(TextId::Cancel);
        request.texts = [this](TextId number) { return m_context.languageText(number); };
        if (const std::optional<QString> password = m_context.userDialogs().askGeneratedPassword(request)) {
            m_personPasswordEdit->setText(*password);
            m_groupPasswordEdit->setText(*password);
        }
    } catch (const std::exception& error) {
        m_context.userDialogs().showInfo(failureText(error, [this](TextId id) { return m_context.languageText(id); }));
    }
}

// The help dialog gets its heading "About", the subject "User ID" and the OK text, all in the
// current language.
void ContactsPage::showUserIdHelp()
{
    m_context.userDialogs().showUserIdHelp({m_context.languageText(TextId::About),
                                            m_context.languageText(TextId::UserId),
                                            m_context.languageText(TextId::Ok)});
}

// With no type chosen or no store it returns without a message. Otherwise every required field of
// the shown block is checked, and the user ID is checked against the database's rule. Example: a
// person with an empty last name and an unusable user ID gets both fields marked. The warning has
// the "missing" paragraph listing the last name's accessible name and the user ID paragraph, and
// focus goes to the last name.
void ContactsPage::saveContact()
{
    resetFieldStyles();
    const int type = m_contactTypeCombo->currentIndex();
    if (type < 0 || !m_context.store())
        return;

    const bool person = type == 0;
    QList<QLineEdit*> wrong;
    QStringList missing;
    // Text of only spaces counts as empty. The field is listed by its accessible name from
    // applyTexts.
    const auto requireText = [&wrong, &missing](QLineEdit* field) {
        if (field->text().trimmed().isEmpty()) {
            wrong << field;
            missing << field->accessibleName();
        }
    };
    QLineEdit* userId = person ? m_personUserIdEdit : m_groupUserIdEdit;
    if (person) {
        requireText(m_firstNameEdit);
        requireText(m_lastNameEdit);
        requireText(m_personPasswordEdit);
    } else {
        requireText(m_groupNameEdit);
        requireText(m_groupDescriptionEdit);
        requireText(m_groupPasswordEdit);
    }
    // People without an organisation have no user ID: their contacts come without one, and the user may add one
    // later. A user ID that is filled in but unusable is not "missing": the message says what is wrong with it.
    const bool badUserId = !data::isAcceptableUserId(userId->text());
    // A bad user ID marks the field but adds no entry to the missing list.
    if (badUserId)
        wrong << userId;
    if (!wrong.isEmpty()) {
        for (QLineEdit* field : std::as_const(wrong))
            setFieldStyle(field, kErrorStyle);
        QStringList paragraphs;
        if (!missing.isEmpty())
            paragraphs << m_context.languageText(TextId::MissingInput) + kCrLf + QStringLiteral("- ")
                    + missing.join(kCrLf + QStringLiteral("- "));
        if (badUserId)
            paragraphs << m_context.languageText(TextId::ContactUserIdCharacters);
        MessageRequest message;
        message.caption = kCaption;
        message.title = m_context.languageText(TextId::Warning);
        message.text = paragraphs.join(kCrLf + kCrLf);
        message.okText = m_context.languageText(TextId::Ok);
        m_context.userDialogs().askMessage(message);
        // Required fields are checked before the user ID, so focus goes to the first empty
        // required field, or to the user ID when it is the only problem.
        wrong.first()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // On failure the form stays open with its values; on success the lists are rebuilt before the
    // list page returns.
    if (!storeForm())
        return;
    refreshContactLists();
    showListPage();
}

// The values go into the contact database as typed: only the validation trims. A failure keeps the form as it
// is, so nothing typed is lost.
bool ContactsPage::storeForm()
{
    // Fields are read from the block the type box selects. contact.type is the box index, 0 for
    // person and 1 for group. A group stores an empty last name. The user ID passes through
    // storedUserId. Selected id -1 adds a new contact; any other id updates the one with oldId.
    data::ContactDatabase& contacts = m_context.store()->contacts();
    const data::SelectedContact& selected = contacts.selectedUser();
    const bool person = m_contactTypeCombo->currentIndex() == 0;
    data::Contact contact;
    contact.firstName = person ? m_firstNameEdit->text() : m_groupNameEdit->text();
    contact.lastName = person ? m_lastNameEdit->text() : QString();
    contact.company = person ? m_companyEdit->text() : m_groupDescriptionEdit->text();
    contact.userId = data::storedUserId(person ? m_personUserIdEdit->text() : m_groupUserIdEdit->text());
    contact.password = person ? m_personPasswordEdit->text() : m_groupPasswordEdit->text();
    contact.type = m_contactTypeCombo->currentIndex();
    const data::ContactOutcome stored
        = selected.id == -1 ? contacts.addContact(contact) : contacts.updateContact(selected.oldId, contact);
    if (!stored)
        reportFailure(stored);
    return stored.ok();
}

// Nothing is stored. The typed values stay in the fields until the next add or edit overwrites
// them.
void ContactsPage::cancelEdit()
{
    resetFieldStyles();
    showListPage();
}

// With no selected contact (id -1, a new one), the button only empties the form and gives it a
// fresh password. Only personal contacts are deleted; any other source returns without a message.
// The selected user is held as a copy.
void ContactsPage::deleteContact()
{
    data::ContactStore* store = m_context.store();
    if (!store)
        return;
    const data::SelectedContact contact = store->contacts().selectedUser();
    if (contact.id == -1) {
        clearFieldsForNewContact();
        resetFieldStyles();
        return;
    }
    if (contact.source != data::ContactSource::Personal)
        return;
    MessageRequest question;
    question.caption = m_context.languageText(TextId::Delete);
    question.title = m_context.languageText(TextId::DeleteContactQuestion);
    // A person is shown as "First Last" then the company; a group as its name then its
    // description.
    question.text = contact.contactType == data::ContactType::Person
        ? contact.firstName + QLatin1Char(' ') + contact.lastName + kCrLf + contact.company
        : contact.firstName + kCrLf + contact.company;
    question.okText = m_context.languageText(TextId::Delete);
    question.cancelText = m_context.languageText(TextId::Cancel);
    if (!m_context.userDialogs().askMessage(question))
        return;
    // A failed delete is reported and the page stays as it is; a successful one rebuilds both
    // lists and returns to the list.
    if (const data::ContactOutcome deleted = store->contacts().deleteContact(contact.oldId); !deleted) {
        reportFailure(deleted);
        return;
    }
    refreshContactLists();
    showListPage();
}

// The page only signals; whoever listens opens the share screen.
void ContactsPage::shareContact()
{
    emit shareRequested();
}

// Clearing the members model keeps the previous group's rows from showing the next time the page
// opens.
void ContactsPage::closeGroupMembers()
{
    m_groupMembers->contactModel()->clear();
    showListPage();
}

// The page only signals; the listener opens the tools drawer.
void ContactsPage::openContactTools()
{
    emit toolsRequested();
}

// The host must open the contact database first; without a host, or when that fails, nothing
// happens. An empty file name means the chooser was cancelled.
void ContactsPage::importContacts()
{
    if (!m_host || !m_host->openContactDatabase())
        return;
    m_contactPages->setCurrentWidget(m_contactListPage);
    const QString file
        = m_context.userDialogs().chooseFileToOpen(m_context.languageText(TextId::ImportContacts), kImportFilter);
    if (file.isEmpty())
        return;
    importListFile(file);
}

// Only the suffix decides, without regard to case: "Team.CPWL" goes to the company import, while
// "list.pwl" or "old.bak" goes to the personal import.
void ContactsPage::importListFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("cpwl"), Qt::CaseInsensitive) == 0)
        importCompanyList(path);
    else
        importPersonalList(path);
}

// Without a host the outcome is NotLoggedIn, which is shown as the general failure text. A success
// shows the imported message, and a NotAContactFile outcome shows its own outcome text.
void ContactsPage::importCompanyList(const QString& path)
{
    const data::ContactOutcome imported = m_host
        ? m_host->importCompanyList(path)
        : data::ContactOutcome::failed(data::ContactOutcome::Kind::NotLoggedIn);
    // A list that opened but is not a contact file says so; any other failure (a wrong key above all) is text 211.
    const QString said = imported.ok() ? m_context.languageText(TextId::DataImported)
        : imported.kind == data::ContactOutcome::Kind::NotAContactFile
        ? contactOutcomeText(imported, [this](TextId number) { return m_context.languageText(number); })
        : m_context.languageText(TextId::ProcessFailed);
    m_context.userDialogs().showPlainMessage(said);
}

// Needs both store and host. The request starts with OK disabled, and fillChooser rebuilds
// whatever list model the dialog passes in. A returned password means OK was pressed. It is used
// once for the import, then wiped, and the lists are refreshed even when the import failed. The
// list page is shown whether or not the dialog was cancelled.
void ContactsPage::importPersonalList(const QString& path)
{
    data::ContactStore* store = m_context.store();
    if (!store || !m_host)
        return;
    ImportContactsRequest request;
    request.caption = dialogCaption(m_context.languageText(TextId::ImportContacts));
    request.title = m_context.languageText(TextId::ImportContacts);
    request.okText = m_context.languageText(TextId::ImportContacts);
    request.cancelText = m_context.languageText(TextId::Cancel);
    request.passwordLabel = m_context.languageText(TextId::Password);
    request.file = path;
    request.failureText = m_context.languageText(TextId::DatabaseNotDecrypted);
    request.okEnabled = false;
    const TextLookup texts = [this](TextId number) { return m_context.languageText(number); };
    request.fillChooser = [this, store, texts](data::ContactListModel& list) {
        reportRebuild(store->contacts().refreshContactList(list), m_context.userDialogs(), texts);
    };
    listReceivedFileThrough(*store, texts, request);
    std::optional<QString> password = m_context.userDialogs().askImportContacts(request);
    if (password) {
        if (const data::ContactOutcome imported = store->exchange().importContacts(path, *password); !imported)
            reportFailure(imported);
        wipeString(*password);
        refreshContactLists();
    }
    m_contactPages->setCurrentWidget(m_contactListPage);
}

// The drop panel takes files from the file manager; the first one is imported.
bool ContactsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects go to the base filter. Any drag over the zone is accepted as a copy
    // without checking its content. Drop and drag events are consumed here so no other handler
    // sees them.
    if (watched != m_importDropZone)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList files;
        // Only local files are kept; a drop of web links gives an empty list, which
        // importDroppedFiles ignores.
        for (const QUrl& url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                files << url.toLocalFile();
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        importDroppedFiles(files);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Only the first file counts; the rest of a multi-file drop is ignored. A company list is imported
// at once. A personal list waits for the zero-length timer, after pending events are processed,
// because its import opens a modal dialog.
void ContactsPage::importDroppedFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    m_importDropZone->clearFill();
    const QString file = files.first();
    if (QFileInfo(file).suffix().compare(QStringLiteral("cpwl"), Qt::CaseInsensitive) == 0) {
        importCompanyList(file);
    } else {
        QCoreApplication::processEvents();
        // The modal dialog waits until the drop has finished, so the file manager is not kept waiting.
        QTimer::singleShot(0, this, [this, file] { importPersonalList(file); });
    }
}

// Clears the selection and re-enables the button bar; the page shown does not change.
void ContactsPage::reset()
{
    m_contactList->clearSelection();
    m_contactButtonBar->setEnabled(true);
}

} // namespace quorvel::ui
