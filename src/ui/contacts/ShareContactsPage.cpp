/*
 * Builds the share screen that writes one contact, one group or the whole personal list to a
 * password-protected exchange file. The constructor lays out a header, a password chooser and
 * field with a strength meter, a card with two read-only columns, and a hidden whole-list block.
 * openForSelectedContact or openForWholeList fills the screen and stores the mode in the header
 * icon's "tag" property. share and writeExchangeFile read that mode back when they write the file.
 * bind must run before the screen is opened, because opening, picking and sharing all return early
 * while no host is set.
 */
#include "contacts/ShareContactsPage.h"

#include "dialogs/FailureText.h"
#include "dialogs/OpenerPageSaver.h"

#include "ContactListModel.h"
#include "ContactNaming.h"
#include "ContactStore.h"
#include "FileNames.h"
#include "QuorvelSettings.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactOutcomeText.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "contacts/IContactsHost.h"
#include "dialogs/IDialogs.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "widgets/PasswordStrengthMeter.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::ui {
namespace {

// Line break used between the parts of the report that share shows.
const QString kCrLf = QStringLiteral("\r\n");
// Passed to uniqueFilePath for whole-list exports, so a counter lands before the extension and not
// after it.
const QString kExchangeExtension = QStringLiteral(".pwl");

// Builds a read-only edit, masked when asked, and appends it to the parent's layout. The parent
// must already have a layout, which is why only widgets from makeBlock are passed here.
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

ShareContactsPage::ShareContactsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("exportUserPage"));
    QScrollArea* scroll = makeScrollingPage(this, QStringLiteral("ExportUserScroll"));
    auto* content = new QWidget(scroll);
    QVBoxLayout* layout = makePageColumn(content);

    m_shareTitle = makeTitle(QStringLiteral("shareTitle"), content);
    layout->addWidget(m_shareTitle);

    m_shareHeader = makeBlock(QStringLiteral("shareHeader"), content, Qt::Horizontal);
    m_shareModeIcon = new SvgIcon(QStringLiteral("user"), Theme::colours().ink, 32, m_shareHeader);
    m_shareModeIcon->setObjectName(QStringLiteral("shareModeIcon"));
    // The tag holds the ShareMode. Setting it to 0 (SingleContact) means shareMode returns a valid
    // mode before either open method has called setMode.
    m_shareModeIcon->setProperty("tag", 0);
    m_shareHeading = makeHeading(QStringLiteral("shareHeading"), m_shareHeader);
    m_shareHeader->layout()->addWidget(m_shareModeIcon);
    m_shareHeader->layout()->addWidget(m_shareHeading);
    // A contact who receives a contact file may not have the program yet: the web page opens packages without it.
    m_saveOpenerPageButton = makeOutlinedButton(QStringLiteral("shareSaveOpenerPageButton"), QStringLiteral("globe"),
                                                QStringLiteral("shareSaveOpenerPageLabel"), m_shareHeader);
    // The button appears only when OpenerPageSaver offers the page; its click handler is connected
    // in bind.
    m_saveOpenerPageButton->setVisible(OpenerPageSaver::isOffered());
    m_shareHeader->layout()->addWidget(m_saveOpenerPageButton);
    // The header's items are icon (0), heading (1) and button (2). Stretching index 1 gives the
    // heading all spare width and pushes the button to the right edge.
    static_cast<QHBoxLayout*>(m_shareHeader->layout())->setStretch(1, 1);
    layout->addWidget(m_shareHeader);

    const PasswordChooser chooser = makePasswordChooser({.row = QStringLiteral("shareContactChooserRow"),
                                                         .button = QStringLiteral("shareContactChooserButton"),
                                                         .buttonIcon = QStringLiteral("shareContactChooserIcon"),
                                                         .buttonLabel = QStringLiteral("shareContactChooserLabel"),
                                                         .info = QStringLiteral("sharePasswordOwner")},
                                                        content);
    // The chooser's parts are kept as members: the button opens the contact chooser in bind, and
    // the info label names whose password is in the field.
    m_shareContactChooserRow = chooser.row;
    m_shareContactChooserButton = chooser.button;
    m_shareContactChooserIcon = chooser.buttonIcon;
    m_shareContactChooserLabel = chooser.buttonLabel;
    m_sharePasswordOwner = chooser.info;
    layout->addWidget(m_shareContactChooserRow);

    const PasswordField field = makePasswordField({.row = QStringLiteral("sharePasswordRow"),
                                                   .edit = QStringLiteral("sharePasswordEdit"),
                                                   .sendButton = QStringLiteral("exportButton"),
                                                   .sendIcon = QStringLiteral("exportIcon")},
                                                  content);
    m_sharePasswordRow = field.row;
    m_sharePasswordEdit = field.edit;
    m_exportButton = field.sendButton;
    m_exportIcon = field.sendIcon;
    layout->addWidget(m_sharePasswordRow);
    // The meter follows the text of m_sharePasswordEdit as it is typed and takes its words from
    // the window context's language.
    m_sharePasswordStrength = new PasswordStrengthMeter(content);
    m_sharePasswordStrength->setObjectName(QStringLiteral("sharePasswordStrength"));
    m_sharePasswordStrength->setTexts([this](TextId number) { return m_context.languageText(number); });
    m_sharePasswordStrength->watch(m_sharePasswordEdit);
    layout->addWidget(m_sharePasswordStrength);

    // The card has two columns. The left one shows the contact being shared and is hidden for
    // groups. The right one holds the record that is written to the file, plus a one-row preview.
    m_shareCard = new QFrame(content);
    m_shareCard->setObjectName(QStringLiteral("shareCard"));
    m_shareCard->setProperty("role", QStringLiteral("card"));
    auto* shareLayout = new QVBoxLayout(m_shareCard);
    shareLayout->setContentsMargins(14, 12, 14, 12);
    m_shareColumns = makeBlock(QStringLiteral("shareColumns"), m_shareCard, Qt::Horizontal);
    shareLayout->addWidget(m_shareColumns);

    m_sharedContactBlock = makeBlock(QStringLiteral("sharedContactBlock"), m_shareColumns, Qt::Vertical);
    m_sharedContactTitleRow = makeBlock(QStringLiteral("sharedContactTitleRow"), m_sharedContactBlock, Qt::Horizontal);
    m_sharedContactTitle = makeLabel(QStringLiteral("sharedContactTitle"), m_sharedContactTitleRow);
    m_sharedContactTitle->setProperty("role", QStringLiteral("subheading"));
    m_sharedContactTitleRow->layout()->addWidget(m_sharedContactTitle);
    m_sharedContactBlock->layout()->addWidget(m_sharedContactTitleRow);
    m_contactFirstName = readOnlyEdit(QStringLiteral("contactFirstName"), m_sharedContactBlock);
    m_contactLastName = readOnlyEdit(QStringLiteral("contactLastName"), m_sharedContactBlock);
    m_contactCompany = readOnlyEdit(QStringLiteral("contactCompany"), m_sharedContactBlock);
    m_contactUserId = readOnlyEdit(QStringLiteral("contactUserId"), m_sharedContactBlock);
    m_contactPassword = readOnlyEdit(QStringLiteral("contactPassword"), m_sharedContactBlock, true);
    // The stretch keeps the left column's edits at the top when the right column, with its radios
    // and preview, is taller.
    static_cast<QVBoxLayout*>(m_sharedContactBlock->layout())->addStretch(1);
    m_shareColumns->layout()->addWidget(m_sharedContactBlock);

    m_recordBlock = makeBlock(QStringLiteral("recordBlock"), m_shareColumns, Qt::Vertical);
    m_shareWithLabel = makeLabel(QStringLiteral("shareWithLabel"), m_recordBlock);
    m_shareWithLabel->setProperty("role", QStringLiteral("subheading"));
    m_recordBlock->layout()->addWidget(m_shareWithLabel);
    m_receiverChoice = makeBlock(QStringLiteral("receiverChoice"), m_recordBlock, Qt::Vertical);
    m_shareWithContactRadio = new QRadioButton(m_receiverChoice);
    m_shareWithContactRadio->setObjectName(QStringLiteral("shareWithContactRadio"));
    m_shareWithOtherRadio = new QRadioButton(m_receiverChoice);
    m_shareWithOtherRadio->setObjectName(QStringLiteral("shareWithOtherRadio"));
    m_receiverChoice->layout()->addWidget(m_shareWithContactRadio);
    m_receiverChoice->layout()->addWidget(m_shareWithOtherRadio);
    m_recordBlock->layout()->addWidget(m_receiverChoice);
    m_recordFirstName = readOnlyEdit(QStringLiteral("recordFirstName"), m_recordBlock);
    m_recordLastName = readOnlyEdit(QStringLiteral("recordLastName"), m_recordBlock);
    m_recordCompany = readOnlyEdit(QStringLiteral("recordCompany"), m_recordBlock);
    m_recordUserId = readOnlyEdit(QStringLiteral("recordUserId"), m_recordBlock);
    m_recordPassword = readOnlyEdit(QStringLiteral("recordPassword"), m_recordBlock, true);
    // The preview shows only the one item that addPreview sets, so it has no selection and a fixed
    // height.
    m_recordPreview = new ContactListView(QStringLiteral("recordPreview"), false, m_recordBlock);
    m_recordPreview->setSelectionMode(QAbstractItemView::NoSelection);
    m_recordPreview->setFixedHeight(60);
    m_recordBlock->layout()->addWidget(m_recordPreview);
    m_shareColumns->layout()->addWidget(m_recordBlock);
    // The contact being shared keeps half of the width.
    static_cast<QHBoxLayout*>(m_shareColumns->layout())->setStretch(0, 1);
    static_cast<QHBoxLayout*>(m_shareColumns->layout())->setStretch(1, 1);
    layout->addWidget(m_shareCard);

    // This block is only visible while the whole list is shared. openForWholeList shows it and
    // hides the card, and openForSelectedContact does the reverse, so only one of the two is ever
    // visible.
    m_wholeListBlock = makeBlock(QStringLiteral("wholeListBlock"), content, Qt::Vertical);
    m_wholeList = new ContactListView(QStringLiteral("wholeList"), false, m_wholeListBlock);
    m_wholeList->setSelectionMode(QAbstractItemView::NoSelection);
    m_wholeList->setMinimumHeight(200);
    m_wholeListBlock->layout()->addWidget(m_wholeList);
    m_wholeListBlock->hide();
    layout->addWidget(m_wholeListBlock);
    layout->addStretch(1);

    // The content is handed to the scroll area last, after all of its children and layouts exist.
    scroll->setWidget(content);
}

// Example: folder "exp", name "list.pwl", extension ".pwl". If exp/list.pwl exists, the stem
// becomes "exp/list" and exp/list1.pwl, exp/list2.pwl and so on are tried in turn. A name without
// the extension, such as "list", gives "exp/list1.pwl".
QString uniqueFilePath(const QString& folder, const QString& fileName, const QString& extension)
{
    // The result of mkpath is ignored here. writeExchangeFile creates the folder and checks the
    // result before it calls this function.
    QDir().mkpath(folder);
    const QString joined = QDir(folder).filePath(fileName);
    if (!QFileInfo::exists(joined))
        return joined;
    QString stem = joined;
    // The extension is chopped only when the name ends with it, so the counter is never placed
    // inside another suffix.
    if (!extension.isEmpty() && stem.endsWith(extension))
        stem.chop(extension.size());
    for (int counter = 1;; ++counter) {
        const QString candidate = stem + QString::number(counter) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Handlers

void ShareContactsPage::bind(IContactsHost& host)
{
    // Kept for the open methods, the chooser handlers and share, which all do nothing while it is
    // null.
    m_host = &host;
    // The two radios share a parent and are auto-exclusive, so a switch fires toggled on both.
    // Reacting only to true refills the record once per switch.
    connect(m_shareWithContactRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            onReceiverChanged();
    });
    connect(m_shareWithOtherRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            onReceiverChanged();
    });
    connect(m_shareContactChooserButton, &ActionButton::clicked, this, &ShareContactsPage::chooseContactPassword);
    connect(m_exportButton, &ActionButton::clicked, this, &ShareContactsPage::share);
    connect(m_saveOpenerPageButton, &ActionButton::clicked, this, [this] { OpenerPageSaver::save(m_context); });
    // Pressing Return in the password field shares the same way the export button does.
    connect(m_sharePasswordEdit, &QLineEdit::returnPressed, this, &ShareContactsPage::share);
    // The chooser drawer belongs to the host and other screens may use it, so
    // onChooserContactClicked checks that this page is the one showing.
    connect(&host.contactChooser(), &ContactChooserDrawer::contactPicked, this,
            &ShareContactsPage::onChooserContactClicked);
}

ShareContactsPage::ShareMode ShareContactsPage::shareMode() const
{
    // The mode is read back from the icon's tag, which only the constructor (0) and setMode write.
    return ShareMode(m_shareModeIcon->property("tag").toInt());
}

void ShareContactsPage::setMode(ShareMode mode)
{
    m_shareModeIcon->setProperty("tag", int(mode));
    // SingleContact shows the single-user image and SingleGroup the group image; any other mode
    // shows the database image.
    const int image = mode == SingleContact ? data::ContactImage::SingleUser
        : mode == SingleGroup               ? data::ContactImage::Group
                                            : data::ContactImage::Database;
    m_shareModeIcon->setIconName(ContactItemDelegate::imageIcon(image));
}

void ShareContactsPage::showUnknownPassword()
{
    // Empties the field and resets the owner label to the unknown-password text, until a contact
    // is picked in the chooser.
    clearPasswordField(m_sharePasswordEdit);
    m_sharePasswordOwner->setText(m_context.languageText(TextId::UnknownPassword) + QStringLiteral(" (nsu)"));
}

void ShareContactsPage::fillRecord(const QString& firstName, const QString& lastName, const QString& company,
                                   const QString& userId, const QString& password)
{
    m_recordFirstName->setText(firstName);
    m_recordLastName->setText(lastName);
    m_recordCompany->setText(company);
    m_recordUserId->setText(userId);
    m_recordPassword->setText(password);
}

void ShareContactsPage::addPreview(const QString& name, const QString& company, const QString& userId, int image)
{
    // The item's password column is left empty, so the preview never shows the password. setItems
    // replaces what was there, so the preview holds this one record only.
    data::ContactListItem item;
    item.setText(data::ItemObject::Name, name);
    item.setText(data::ItemObject::Detail, company);
    item.setText(data::ItemObject::Password, QString());
    item.setText(data::ItemObject::UserId, userId);
    item.setImage(image);
    m_recordPreview->contactModel()->setItems({item});
}

// The read-only record fields have no labels of their own: their placeholder and accessible name say what they
// hold.
void ShareContactsPage::nameFields()
{
    // Pairs every record edit in both columns, and the share password field, with the text ID that
    // labels it. The same accessible name is later used in share's missing-input message.
    const struct
    {
        QLineEdit* edit;
        TextId text;
    } fields[] = {{m_contactFirstName, TextId::FirstName}, {m_contactLastName, TextId::LastName},
                  {m_contactCompany, TextId::Company},     {m_contactUserId, TextId::UserId},
                  {m_contactPassword, TextId::Password},   {m_recordFirstName, TextId::FirstName},
                  {m_recordLastName, TextId::LastName},    {m_recordCompany, TextId::Company},
                  {m_recordUserId, TextId::UserId},        {m_recordPassword, TextId::Password},
                  {m_sharePasswordEdit, TextId::Password}};
    for (const auto& field : fields) {
        field.edit->setPlaceholderText(m_context.languageText(field.text));
        field.edit->setAccessibleName(m_context.languageText(field.text));
    }
}

void ShareContactsPage::openForSelectedContact()
{
    // Runs before the null checks, so the field texts follow the current language even when the
    // method returns early.
    nameFields();
    data::ContactStore* store = m_context.store();
    if (!store || !m_host)
        return;
    // Stale preview, list view and picked owner are cleared before the selection is checked. When
    // nothing is selected, the page is left clean but is not shown.
    m_recordPreview->contactModel()->clear();
    m_wholeListBlock->hide();
    m_shareCard->show();
    showUnknownPassword();
    const data::SelectedContact contact = store->contacts().selectedUser();
    // An id of -1 means no contact is selected; the screen is then not shown.
    if (contact.id == -1)
        return;
    // Resets the picked-password record that receiverTag compares the field with, so a pick from
    // an earlier share does not carry over.
    store->contacts().selectedPw().clear();
    // Turns the contacts screen's buttons back on, after openForWholeList may have turned them
    // off.
    emit contactButtonsEnabled(true);

    // Every type other than Person is shared as a group. The left column and receiver choice are
    // hidden, and the record and preview are filled from the group itself.
    if (contact.contactType != data::ContactType::Person) {
        m_shareHeading->setText(m_context.languageText(TextId::ShareGroupPassword) + QStringLiteral(": ")
                                + contact.firstName + QLatin1Char(' ') + contact.lastName);
        setMode(SingleGroup);
        m_sharedContactBlock->hide();
        m_receiverChoice->hide();
        m_shareWithLabel->setText(m_context.languageText(TextId::ShareGroupPassword));
        fillRecord(contact.firstName, contact.lastName, contact.company, contact.userId, contact.password);
        addPreview(contact.firstName + QLatin1Char(' ') + contact.lastName, contact.company, contact.userId,
                   data::ContactImage::Group);
    } else {
        setMode(SingleContact);
        m_sharedContactBlock->show();
        m_sharedContactTitleRow->show();
        m_receiverChoice->show();
        m_sharedContactTitle->setText(m_context.languageText(TextId::Contact));
        m_shareHeading->setText(m_context.languageText(TextId::Share) + QStringLiteral(": ") + contact.firstName
                                + QLatin1Char(' ') + contact.lastName);
        m_contactFirstName->setText(contact.firstName);
        m_contactLastName->setText(contact.lastName);
        m_contactCompany->setText(contact.company);
        m_contactUserId->setText(contact.userId);
        m_contactPassword->setText(contact.password);
        m_shareWithLabel->setText(m_context.languageText(TextId::ShareWith));
        m_shareWithContactRadio->setText(contact.firstName + QLatin1Char(' ') + contact.lastName);
        m_shareWithOtherRadio->setText(m_context.languageText(TextId::ShareWithAnotherPerson));
        // setChecked(true) on a radio that is already checked emits no toggled signal. In that
        // case the record is refilled directly, so it matches the newly selected contact.
        if (m_shareWithContactRadio->isChecked())
            onReceiverChanged();
        else
            m_shareWithContactRadio->setChecked(true);
    }
    // The screen is shown only after everything is filled in; focus then goes to the password
    // field.
    m_host->showScreen(this);
    m_sharePasswordEdit->setFocus(Qt::OtherFocusReason);
}

void ShareContactsPage::openForWholeList()
{
    nameFields();
    data::ContactStore* store = m_context.store();
    if (!store || !m_host)
        return;
    // Other work screens are reset first, and the contacts buttons stay off while the whole list
    // is being shared.
    m_host->resetWorkScreens();
    emit contactButtonsEnabled(false);
    m_wholeListBlock->show();
    m_shareCard->hide();
    setMode(WholeList);
    // fillPersonalList fills the list view's model. On failure the model is emptied and the
    // outcome's text is shown, so the heading that follows counts 0 rows.
    if (const data::ContactOutcome listed = store->contacts().fillPersonalList(*m_wholeList->contactModel()); !listed) {
        m_wholeList->contactModel()->clear();
        m_context.userDialogs().showPlainMessage(
            contactOutcomeText(listed, [this](TextId number) { return m_context.languageText(number); }));
    }
    // The heading ends with the number of listed rows in parentheses, for example "(12)" when
    // twelve contacts were listed.
    m_shareHeading->setText(m_context.languageText(TextId::ExportDatabase) + QStringLiteral(" (")
                            + QString::number(m_wholeList->contactModel()->rowCount()) + QLatin1Char(')'));
    m_host->showScreen(this);
    m_sharePasswordEdit->setFocus(Qt::OtherFocusReason);
}

void ShareContactsPage::onReceiverChanged()
{
    // Clears the preview first. In both branches, addPreview then puts in exactly one item.
    m_recordPreview->contactModel()->clear();
    if (m_shareWithContactRadio->isChecked()) {
        // The contact gets the user's own card, protected by the contact's password.
        const data::UserIdentity& own = m_context.settings()->user();
        // Both branches put the contact's password into the record; they differ only in whose card
        // is written. The own card comes from the settings' user identity.
        fillRecord(own.firstName(), own.lastName(), own.company(), own.userId(), m_contactPassword->text());
        addPreview(own.firstName() + QLatin1Char(' ') + own.lastName(), own.company(), own.userId(),
                   data::ContactImage::SingleUser);
    } else {
        // Another person gets this contact's card.
        fillRecord(m_contactFirstName->text(), m_contactLastName->text(), m_contactCompany->text(),
                   m_contactUserId->text(), m_contactPassword->text());
        addPreview(m_contactFirstName->text() + QLatin1Char(' ') + m_contactLastName->text(), m_contactCompany->text(),
                   m_contactUserId->text(), data::ContactImage::SingleUser);
    }
}

// The contact database must be open before the chooser can list passwords. If opening fails,
// nothing is opened.
void ShareContactsPage::chooseContactPassword()
{
    if (!m_host || !m_host->openContactDatabase())
        return;
    m_host->contactChooser().open(true, false);
}

void ShareContactsPage::onChooserContactClicked(const QModelIndex& index)
{
    data::ContactStore* store = m_context.store();
    // Clicks are ignored while this page is not the one showing, because the drawer is shared.
    // Clicks on invalid indexes are ignored too.
    if (!store || !m_host || !index.isValid() || !m_host->isScreenShowing(this))
        return;
    ContactChooserDrawer& chooser = m_host->contactChooser();
    // A row without a list ID leaves the field and the owner label unchanged, and the drawer stays
    // open.
    const std::optional<qint64> listId = chooser.listIdAt(index);
    if (!listId)
        return;
    // The store keeps the pick as selectedPw. The field takes its password and the label takes its
    // caption, and receiverTag later compares against this same record.
    store->contacts().selectPasswordContact(*listId);
    const data::ExportPassword& picked = store->contacts().selectedPw();
    m_sharePasswordEdit->setText(picked.password);
    m_sharePasswordOwner->setText(data::contactCaption(picked.firstName, picked.lastName, picked.userId));
    chooser.hideDrawer();
}

// The picked contact's user ID while its password is used unchanged; "nsu" for any other password.
QString ShareContactsPage::receiverTag() const
{
    const data::ExportPassword& picked = m_context.store()->contacts().selectedPw();
    // Example: a pick with user ID "u1" and password "abc" gives "u1" while the field still reads
    // "abc". Editing the field to "abcd", or a pick with an empty password, gives
    // kNoSpecifiedUser.
    if (m_sharePasswordEdit->text() == picked.password && !picked.password.isEmpty())
        return picked.userId;
    return data::kNoSpecifiedUser;
}

void ShareContactsPage::share()
{
    data::ContactStore* store = m_context.store();
    if (!store || !m_host)
        return;
    // A field with only spaces counts as empty. A non-empty password is still passed on untrimmed
    // to writeExchangeFile.
    if (m_sharePasswordEdit->text().trimmed().isEmpty()) {
        // One message that names the empty field, which is marked and takes the focus.
        Theme::markInputProblem(m_sharePasswordEdit);
        showMissingInput(m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); },
                         {m_sharePasswordEdit->accessibleName()});
        m_sharePasswordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The whole list is copied from the contact database, which needs its password held.
    if (shareMode() == WholeList && !m_host->openContactDatabase())
        return;

    // Read after the database check, since opening the database can show dialogs before the mode
    // is used.
    const ShareMode mode = shareMode();
    // The caption depends on the mode: SingleContact uses ShareUserPassword, SingleGroup uses
    // ShareGroupPassword and WholeList uses ExportDb.
    const TextId caption = mode == SingleContact ? TextId::ShareUserPassword
        : mode == SingleGroup                    ? TextId::ShareGroupPassword
                                                 : TextId::ExportDb;
    // For a contact the summary is the left column's name, for example "Ann Lee". For a group it
    // is the record's first name and company. For the whole list it is empty, so the report starts
    // with a line break.
    const QString summary = mode == SingleContact
        ? m_contactFirstName->text() + QLatin1Char(' ') + m_contactLastName->text()
        : mode == SingleGroup ? m_recordFirstName->text() + QLatin1Char(' ') + m_recordCompany->text()
                              : QString();
    QString failure;
    // An empty return means failure, and then `failure` may hold the words that describe it.
    const QString written = writeExchangeFile(m_sharePasswordEdit->text(), failure);

    MessageRequest report;
    report.caption = m_context.languageText(caption);
    report.title = report.caption;
    report.okText = m_context.languageText(TextId::Ok);
    if (!written.isEmpty()) {
        // Names only the file, not the folder, for example "Ann Lee", "-> " plus the file name, a
        // blank line, then the done text.
        report.text = summary + kCrLf + QStringLiteral("-> ") + QFileInfo(written).fileName() + kCrLf + kCrLf
            + m_context.languageText(TextId::ExportDone);
    } else {
        // The failure words are appended on their own line only when there are any.
        report.text = summary + kCrLf + kCrLf + m_context.languageText(TextId::ExportError)
            + (failure.isEmpty() ? QString() : kCrLf + failure);
        report.isError = true;
    }
    // The report is shown before the file is revealed. The start screen follows in both cases, so
    // the page is left after every attempt.
    m_context.userDialogs().askMessage(report);
    if (!written.isEmpty())
        m_host->revealFile(written);
    m_host->showStartScreen();
}

QString ShareContactsPage::writeExchangeFile(const QString& password, QString& failure)
{
    data::ContactStore* store = m_context.store();
    const data::QuorvelSettings* settings = m_context.settings();
    // Every export goes into the settings' export folder.
    const QString folder = settings->paths().exportDbDir();
    // Turns a store outcome into text in the current language, for both the folder failure and a
    // failed export.
    const auto described = [this](const data::ContactOutcome& outcome) {
        return contactOutcomeText(outcome, [this](TextId number) { return m_context.languageText(number); });
    };
    // User IDs come from contact files of other people; the file names keep them to the export folder.
    try {
        // If the folder cannot be created, a FileStep outcome that names the folder becomes the
        // failure text and nothing is written.
        if (!QDir().mkpath(folder)) {
            failure = described(data::ContactOutcome::failed(data::ContactOutcome::Kind::FileStep, folder,
                                                             QStringLiteral("cannot create the folder")));
            return QString();
        }
        QString target;
        data::ContactOutcome written;
        switch (shareMode()) {
        case SingleContact:
        case SingleGroup: {
            const bool person = shareMode() == SingleContact;
            // The file name uses the left column's user ID for a person, even when the record
            // holds the user's own card, and the group record's ID for a group.
            const QString userId = person ? m_contactUserId->text() : m_recordUserId->text();
            // This path is joined directly. Only the whole-list export goes through
            // uniqueFilePath.
            target = QDir(folder).filePath(sharedContactFileName(
                person ? QStringLiteral("Contact") : QStringLiteral("Group"), userId, receiverTag()));
            // The record is taken from the right column, so what is written follows the receiver
            // choice made by onReceiverChanged.
            const data::Contact record {
                m_recordFirstName->text(), m_recordLastName->text(),
                m_recordCompany->text(),   m_recordUserId->text(),
                m_recordPassword->text(),  person ? data::ContactType::Person : data::ContactType::Group};
            written = store->exchange().exportContact(target, password, record);
            break;
        }
        case WholeList: {
            // The name is built from the user's own ID, today's date and the receiver tag, then
            // made unique in the folder.
            const QString name = databaseExportFileName(settings->user().userId(), QDate::currentDate(), receiverTag());
            target = uniqueFilePath(folder, name, kExchangeExtension);
            written = store->exchange().exportDatabase(target, password);
            break;
        }
        }
        // A successful outcome tests true, and the written path is returned; otherwise its
        // description becomes the failure text.
        if (written)
            return target;
        failure = described(written);
    } catch (const std::exception& error) {
        // An exception thrown during the export becomes failure text in the current language, and
        // the empty return marks the failure.
        failure = failureText(error, [this](TextId id) { return m_context.languageText(id); });
    }
    return QString();
}

void ShareContactsPage::reset()
{
    // Clears the preview and both columns. showUnknownPassword then empties the password field and
    // resets the owner label.
    m_recordPreview->contactModel()->clear();
    for (QLineEdit* edit :
         {m_recordFirstName, m_recordLastName, m_recordCompany, m_recordUserId, m_recordPassword, m_contactFirstName,
          m_contactLastName, m_contactCompany, m_contactUserId, m_contactPassword})
        edit->clear();
    showUnknownPassword();
}

void ShareContactsPage::applyTexts()
{
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    showLanguageText(m_shareTitle, text(TextId::Share));
    // The opener-page button's caption is its first QLabel child.
    showLanguageText(m_saveOpenerPageButton->findChild<QLabel*>(), text(TextId::SaveOpenerPage));
    showLanguageText(m_shareContactChooserLabel, text(TextId::Password));
    showLanguageText(m_sharePasswordOwner, withoutPeer(text(TextId::UnknownPassword)));
    setHint(m_exportButton, text(TextId::Share));
}

} // namespace quorvel::ui
