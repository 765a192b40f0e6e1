/*
 * Builds and drives the share screen, which writes a password-protected .pwl exchange file in one
 * of three modes: a single person contact, a single group, or the whole personal contact list. The
 * current mode is kept in the "tag" property of img_shareDBUser; setMode writes it and Mode reads
 * it back. OpenForSelectedContact or OpenForWholeList fills the screen from the ContactStore. The
 * contact chooser drawer can then put a receiver password into ed_pw_shareContact, and
 * Button2Click checks it, calls writeExchangeFile and reports the outcome. Bind must run first,
 * because it stores the host and makes the connections; until then the Open methods return early.
 */
#include "ExportUserPage.h"

#include "QuorvelSettings.h"
#include "ContactListModel.h"
#include "ContactsHost.h"
#include "ContactsPage.h"
#include "Dialogs.h"
#include "Drawers.h"
#include "FileNames.h"
#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "ContactStore.h"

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

// Language texts of the share screen.
namespace Text {
// Indexes into the window's language table, read through m_context.Text.
constexpr int Ok = 29;
constexpr int ExportDb = 50;
constexpr int ShareWith = 51;
constexpr int ShareWithAnotherPerson = 52;
constexpr int Error = 60;
constexpr int UnknownPassword = 74;
constexpr int ExportDatabase = 95;
constexpr int ShareGroupPassword = 114;
constexpr int Contact = 118;
constexpr int Share = 154;
constexpr int ShareUserPassword = 207;
constexpr int ExportDone = 208;
constexpr int ExportError = 209;
} // namespace Text

// Line break used inside the report texts that Button2Click builds.
const QString kCrLf = QStringLiteral("\r\n");
const QString kExchangeExtension = QStringLiteral(".pwl");

// Adds the edit to parent's existing layout, so parent must already have one; masked hides the
// text as a password field does.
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
    // Mode() reads this property, so it holds 0 until the first setMode call.
    img_shareDBUser->setProperty("tag", 0);
    lbl_shareDB_titel = MakeHeading(QStringLiteral("lbl_shareDB_titel"), Ly_shareTitel);
    Ly_shareTitel->layout()->addWidget(img_shareDBUser);
    Ly_shareTitel->layout()->addWidget(lbl_shareDB_titel);
    // The heading takes all spare width beside the icon.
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

    // The left column ("_f" edits) shows the contact being shared. The right column ("_t" edits)
    // holds the record that writeExchangeFile actually exports.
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
    // Both radio buttons share one parent, so Qt makes them mutually exclusive. Checkbox1 sends
    // the user's own card to the contact; Checkbox2 sends the contact's card to another person.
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
    // One-row preview of the record that will be written.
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
    // The whole-list block stays hidden until OpenForWholeList.
    ly_sharedb->hide();
    layout->addWidget(ly_sharedb);
    layout->addStretch(1);

    scroll->setWidget(content);
}

// Returns folder/fileName while that path is free. Otherwise it drops extension from the end and
// inserts a counter before it, counting up from 1: if "a.pwl" exists, it tries "a1.pwl", then
// "a2.pwl". If the name does not end in extension, the counter follows the whole name, so "a.txt"
// with ".pwl" becomes "a.txt1.pwl". The folder is created first.
QString UniqueFilePath(const QString& folder, const QString& fileName, const QString& extension)
{
    QDir().mkpath(folder);
    const QString joined = QDir(folder).filePath(fileName);
    if (!QFileInfo::exists(joined))
        return joined;
    QString stem = joined;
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

void TExportUserPage::Bind(IContactsHost& host)
{
    m_host = &host;
    // Only the button that becomes checked calls CheckBox1Change, so one switch between the
    // exclusive buttons refreshes the record once, not twice.
    connect(Checkbox1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            CheckBox1Change();
    });
    connect(Checkbox2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            CheckBox1Change();
    });
    connect(BTN_PWShareContact, &TActionRect::clicked, this, &TExportUserPage::BTN_PWShareContactClick);
    connect(Button2, &TActionRect::clicked, this, &TExportUserPage::Button2Click);
    connect(ed_pw_shareContact, &QLineEdit::returnPressed, this, &TExportUserPage::Button2Click);
    // The chooser drawer's list is shared with other screens; ListView5ItemClick ignores its
    // clicks unless this screen is showing.
    TContactListView* chooser = host.ContactChooser().ListView5;
    connect(chooser, &QListView::clicked, this, &TExportUserPage::ListView5ItemClick);
    connect(chooser, &QListView::activated, this, &TExportUserPage::ListView5ItemClick);
}

TExportUserPage::ShareMode TExportUserPage::Mode() const
{
    return ShareMode(img_shareDBUser->property("tag").toInt());
}

void TExportUserPage::setMode(ShareMode mode)
{
    img_shareDBUser->setProperty("tag", int(mode));
    // The title icon follows the mode: a single user, a group, or the database.
    const int image = mode == SingleContact ? data::ContactImage::SingleUser
        : mode == SingleGroup               ? data::ContactImage::Group
                                            : data::ContactImage::Database;
    img_shareDBUser->setIconName(TContactItemDelegate::ImageIcon(image));
}

void TExportUserPage::showUnknownPassword()
{
    ed_pw_shareContact->clear();
    // Each opening starts with no receiver password, and the info label marks it as unknown.
    lbl_ShareContact_Pwinfo->setText(m_context.Text(Text::UnknownPassword) + QStringLiteral(" (nsu)"));
}

void TExportUserPage::fillRecord(const QString& firstName, const QString& lastName, const QString& company,
                                 const QString& userId, const QString& password)
{
    Ed_fn_t->setText(firstName);
    Ed_ln_t->setText(lastName);
    Ed_Cp_t->setText(company);
    ED_UID_t->setText(userId);
    ED_pw_t->setText(password);
}

void TExportUserPage::addPreview(const QString& name, const QString& company, const QString& userId, int image)
{
    data::ContactListItem item;
    item.setText(data::ItemObject::Text1, name);
    item.setText(data::ItemObject::Text2, company);
    item.setText(data::ItemObject::Text3, QString());
    item.setText(data::ItemObject::Text6, userId);
    item.setImage(image);
    // setItems replaces the whole preview with exactly this one row.
    LV_Preview->contactModel()->setItems({item});
}

// The read-only record fields have no labels of their own: their placeholder and accessible name say what they
// hold.
void TExportUserPage::nameFields()
{
    // Language text indexes; the receiver password edit uses the same index as the two record
    // password edits.
    const struct
    {
        QLineEdit* edit;
        int text;
    } fields[] = {{Ed_fn_f, 2}, {Ed_ln_f, 3}, {Ed_Cp_f, 5},  {ED_UID_f, 4}, {ED_pw_f, 38},           {Ed_fn_t, 2},
                  {Ed_ln_t, 3}, {Ed_Cp_t, 5}, {ED_UID_t, 4}, {ED_pw_t, 38}, {ed_pw_shareContact, 38}};
    for (const auto& field : fields) {
        field.edit->setPlaceholderText(m_context.Text(field.text));
        field.edit->setAccessibleName(m_context.Text(field.text));
    }
}

void TExportUserPage::OpenForSelectedContact()
{
    nameFields();
    data::ContactStore* store = m_context.Store();
    // Nothing happens before Bind or without a contact store, apart from the field names already
    // set.
    if (!store || !m_host)
        return;
    LV_Preview->contactModel()->clear();
    ly_sharedb->hide();
    RectShareContacts->show();
    showUnknownPassword();
    const data::SelectedContact contact = store->SelectedUser();
    // Id -1 means no contact is selected: the fields are reset, but the screen is not shown.
    if (contact.Id == -1)
        return;
    // Forgets the previously picked receiver, so receiverTag cannot match a password from an
    // earlier share.
    store->SelectedPw().Clear();
    m_host->ContactsPage().Rectangle19->setEnabled(true);

    // Any non-person contact is shared as a group: the record is the group itself, and there is no
    // recipient choice.
    if (contact.ContactType != data::ContactType::Person) {
        lbl_shareDB_titel->setText(m_context.Text(Text::ShareGroupPassword) + QStringLiteral(": ") + contact.FirstName
                                   + QLatin1Char(' ') + contact.LastName);
        setMode(SingleGroup);
        LY_User_toshare->hide();
        LY_sharewithsingleuser->hide();
        lbl_sharewith->setText(m_context.Text(Text::ShareGroupPassword));
        fillRecord(contact.FirstName, contact.LastName, contact.Company, contact.UserId, contact.Password);
        addPreview(contact.FirstName + QLatin1Char(' ') + contact.LastName, contact.Company, contact.UserId,
                   data::ContactImage::Group);
    } else {
        setMode(SingleContact);
        LY_User_toshare->show();
        Ly_SelectedUserTitle->show();
        LY_sharewithsingleuser->show();
        lbl_contactToShare->setText(m_context.Text(Text::Contact));
        lbl_shareDB_titel->setText(m_context.Text(Text::Share) + QStringLiteral(": ") + contact.FirstName
                                   + QLatin1Char(' ') + contact.LastName);
        Ed_fn_f->setText(contact.FirstName);
        Ed_ln_f->setText(contact.LastName);
        Ed_Cp_f->setText(contact.Company);
        ED_UID_f->setText(contact.UserId);
        ED_pw_f->setText(contact.Password);
        lbl_sharewith->setText(m_context.Text(Text::ShareWith));
        Checkbox1->setText(contact.FirstName + QLatin1Char(' ') + contact.LastName);
        Checkbox2->setText(m_context.Text(Text::ShareWithAnotherPerson));
        // setChecked(true) emits no toggled signal on a button that is already checked, so that
        // case calls CheckBox1Change directly; either way the record is filled exactly once.
        if (Checkbox1->isChecked())
            CheckBox1Change();
        else
            Checkbox1->setChecked(true);
    }
    m_host->ShowScreen(this);
    ed_pw_shareContact->setFocus(Qt::OtherFocusReason);
}

void TExportUserPage::OpenForWholeList()
{
    nameFields();
    data::ContactStore* store = m_context.Store();
    if (!store || !m_host)
        return;
    m_host->ResetWorkScreens();
    m_host->ContactsPage().Rectangle19->setEnabled(false);
    ly_sharedb->show();
    RectShareContacts->hide();
    setMode(WholeList);
    // If filling the list fails, the list is emptied and the error is shown, so the title then
    // reports a count of 0, as in "… (0)".
    try {
        store->FillPersonalList(*ListView2->contactModel());
    } catch (const std::exception& error) {
        ListView2->contactModel()->clear();
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
    lbl_shareDB_titel->setText(m_context.Text(Text::ExportDatabase) + QStringLiteral(" (")
                               + QString::number(ListView2->contactModel()->rowCount()) + QLatin1Char(')'));
    m_host->ShowScreen(this);
    ed_pw_shareContact->setFocus(Qt::OtherFocusReason);
}

void TExportUserPage::CheckBox1Change()
{
    LV_Preview->contactModel()->clear();
    // Both branches protect the record with the shared contact's password from ED_pw_f; they
    // differ only in whose card is written.
    if (Checkbox1->isChecked()) {
        // The contact gets the user's own card, protected by the contact's password.
        const data::UserIdentity& own = m_context.Settings()->User();
        fillRecord(own.FirstName(), own.LastName(), own.Company(), own.UserId(), ED_pw_f->text());
        addPreview(own.FirstName() + QLatin1Char(' ') + own.LastName(), own.Company(), own.UserId(),
                   data::ContactImage::SingleUser);
    } else {
        // Another person gets this contact's card.
        fillRecord(Ed_fn_f->text(), Ed_ln_f->text(), Ed_Cp_f->text(), ED_UID_f->text(), ED_pw_f->text());
        addPreview(Ed_fn_f->text() + QLatin1Char(' ') + Ed_ln_f->text(), Ed_Cp_f->text(), ED_UID_f->text(),
                   data::ContactImage::SingleUser);
    }
}

void TExportUserPage::BTN_PWShareContactClick()
{
    // The drawer opens only if the contact database can be opened; on failure it stays closed.
    if (!m_host || !m_host->OpenContactDatabase())
        return;
    TContactChooserDrawer& chooser = m_host->ContactChooser();
    // Clears the search text so the drawer lists every contact.
    chooser.ListView5->contactModel()->setSearchText(QString());
    chooser.setEnabled(true);
    chooser.setDrawerWidth(TContactChooserDrawer::kOpenWidth);
    chooser.ShowDrawer();
    chooser.ListView5->scrollToTop();
    chooser.ListView5->clearSelection();
}

void TExportUserPage::ListView5ItemClick(const QModelIndex& index)
{
    data::ContactStore* store = m_context.Store();
    // Clicks are ignored while another screen owns the drawer, and for invalid indexes.
    if (!store || !m_host || !index.isValid() || !m_host->IsScreenShowing(this))
        return;
    TContactChooserDrawer& chooser = m_host->ContactChooser();
    const int row = chooser.ListView5->modelRow(index);
    bool isNumber = false;
    // Text4 holds the list id as decimal text. A row without a number is ignored, and the drawer
    // stays open.
    const qint64 listId
        = chooser.ListView5->contactModel()->itemObject(row, QStringLiteral("Text4")).toString().toLongLong(&isNumber);
    if (!isNumber)
        return;
    // Updates SelectedPw, which receiverTag later compares against the password field.
    store->SelectPasswordContact(listId);
    const data::ExportPassword& picked = store->SelectedPw();
    ed_pw_shareContact->setText(picked.Password);
    lbl_ShareContact_Pwinfo->setText(picked.FirstName + QLatin1Char(' ') + picked.LastName + QStringLiteral(" (")
                                     + picked.UserId + QLatin1Char(')'));
    chooser.HideDrawer();
}

// The picked contact's user ID while its password is used unchanged; "nsu" for any other password.
QString TExportUserPage::receiverTag() const
{
    const data::ExportPassword& picked = m_context.Store()->SelectedPw();
    // An empty picked password never matches, so a typed password with no contact picked also
    // gives kNoSpecifiedUser.
    if (ed_pw_shareContact->text() == picked.Password && !picked.Password.isEmpty())
        return picked.UserId;
    return data::kNoSpecifiedUser;
}

void TExportUserPage::Button2Click()
{
    data::ContactStore* store = m_context.Store();
    if (!store || !m_host)
        return;
    // A password made only of blanks counts as empty; the error dialog uses the same text for
    // caption, title and body.
    if (ed_pw_shareContact->text().trimmed().isEmpty()) {
        MessageRequest error;
        error.caption = m_context.Text(Text::Error);
        error.title = error.caption;
        error.text = error.caption;
        error.okText = m_context.Text(Text::Ok);
        m_context.Dialogs().AskMessage(error);
        ed_pw_shareContact->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The whole list is copied from the contact database, which needs its password held.
    if (Mode() == WholeList && !m_host->OpenContactDatabase())
        return;

    // The mode is read again after OpenContactDatabase, which has shown its own UI.
    const ShareMode mode = Mode();
    const int caption = mode == SingleContact ? Text::ShareUserPassword
        : mode == SingleGroup                 ? Text::ShareGroupPassword
                                              : Text::ExportDb;
    // The summary heads the report. In whole-list mode it is empty, so the report starts with a
    // line break.
    const QString summary = mode == SingleContact ? Ed_fn_f->text() + QLatin1Char(' ') + Ed_ln_f->text()
        : mode == SingleGroup                     ? Ed_fn_t->text() + QLatin1Char(' ') + Ed_Cp_t->text()
                                                  : QString();
    QString failure;
    // An empty return value means failure; failure carries the exception text if there was one.
    const QString written = writeExchangeFile(ed_pw_shareContact->text(), failure);

    MessageRequest report;
    report.caption = m_context.Text(caption);
    report.title = report.caption;
    report.okText = m_context.Text(Text::Ok);
    if (!written.isEmpty()) {
        report.text = summary + kCrLf + QStringLiteral("-> ") + QFileInfo(written).fileName() + kCrLf + kCrLf
            + m_context.Text(Text::ExportDone);
    } else {
        report.text = summary + kCrLf + kCrLf + m_context.Text(Text::ExportError)
            + (failure.isEmpty() ? QString() : kCrLf + failure);
        report.isError = true;
    }
    m_context.Dialogs().AskMessage(report);
    // The file is revealed only on success; the start screen follows in every case.
    if (!written.isEmpty())
        m_host->RevealFile(written);
    m_host->ShowStartScreen();
}

// Returns the written path or an empty string. failure is set only when an exception is caught, so
// ExportDatabase returning false leaves it empty and the report shows only the generic error text.
QString TExportUserPage::writeExchangeFile(const QString& password, QString& failure)
{
    data::ContactStore* store = m_context.Store();
    const data::QuorvelSettings* settings = m_context.Settings();
    const QString folder = settings->Paths().ExportDbDir();
    // User IDs come from contact files of other people; in a file name they keep to the export folder.
    const QString tag = SafeIdComponent(receiverTag());
    try {
        // A folder that cannot be created is reported through the catch below like any other
        // export error.
        if (!QDir().mkpath(folder))
            throw std::runtime_error(QStringLiteral("cannot create %1").arg(folder).toStdString());
        switch (Mode()) {
        case SingleContact:
        case SingleGroup: {
            const bool person = Mode() == SingleContact;
            const QString userId = SafeIdComponent(person ? ED_UID_f->text() : ED_UID_t->text());
            // The target is Contact_<id>_<tag>.pwl or Group_<id>_<tag>.pwl. Unlike the whole-list
            // name, it is not passed through UniqueFilePath, so an existing file's path is handed
            // to ExportContact unchanged.
            const QString target
                = QDir(folder).filePath((person ? QStringLiteral("Contact_") : QStringLiteral("Group_")) + userId
                                        + QLatin1Char('_') + tag + kExchangeExtension);
            // Writes the right-hand "_t" record that CheckBox1Change or the group branch filled
            // in; the contact type follows the mode.
            store->ExportContact(target, password, Ed_fn_t->text(), Ed_ln_t->text(), Ed_Cp_t->text(), ED_UID_t->text(),
                                 person ? data::ContactType::Person : data::ContactType::Group, ED_pw_t->text());
            return target;
        }
        case WholeList: {
            // The name is DB_<own user ID>_<yyyy-MM-dd>_<tag>.pwl. UniqueFilePath gives a second
            // export on the same day with the same tag a counter, as in "…_<tag>1.pwl".
            const QString name = QStringLiteral("DB_") + SafeIdComponent(settings->User().UserId()) + QLatin1Char('_')
                + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + tag
                + kExchangeExtension;
            const QString target = UniqueFilePath(folder, name, kExchangeExtension);
            return store->ExportDatabase(target, password) ? target : QString();
        }
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    return QString();
}

} // namespace quorvel::ui
