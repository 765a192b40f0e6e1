/*
 * Builds two sliding drawers over the contacts screen: a contact chooser, which is a heading above
 * a contact list, and a contact tools column of icon-and-text entries for database and list
 * actions. Bind has to run before the host-dependent actions do anything. Until then m_host is
 * null, so export, login change, new database, delete and list refresh silently do nothing, and
 * the import entry has no connection at all. Each tool action hides the drawer first, then reaches
 * the store and settings through the window context, and returns quietly when either is missing.
 * Results and questions go through the context's dialogs as requests built from language texts.
 */
#include "Drawers.h"

#include "QuorvelSettings.h"
#include "ContactListModel.h"
#include "ContactsHost.h"
#include "ContactsPage.h"
#include "DatabaseLogin.h"
#include "Dialogs.h"
#include "ExportUserPage.h"
#include "Theme.h"
#include "WindowContext.h"
#include "ContactStore.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace quorvel::ui {
namespace {

// Language texts of the contact tools.
namespace Text {
// Numbers handed to the window context's Text lookup; each selects a language text rather than
// holding it.
constexpr int Cancel = 26;
constexpr int Ok = 29;
constexpr int Password = 38;
constexpr int Error = 60;
constexpr int CreateNewDatabase = 96;
constexpr int RestoreDatabase = 99;
constexpr int BackupDatabase = 103;
constexpr int Yes = 110;
constexpr int No = 111;
constexpr int DuplicatesFound = 133;
constexpr int DeleteDuplicates = 134;
constexpr int SearchDuplicates = 135;
constexpr int Open = 150;
constexpr int RestoreButton = 156;
constexpr int ContactDatabasePassword = 166;
constexpr int ProcessDone = 210;
constexpr int ProcessFailed = 211;
constexpr int DeleteCompanyDb = 217;
constexpr int ReallyDeleteCompanyDb = 239;
} // namespace Text

// Caption of every dialog raised here; the duplicate search and the held-password restore add a
// space and the tool's title to it.
const QString kCaption = QStringLiteral("quorvel 256");
// Paragraph break placed between parts of dialog texts.
const QString kCrLf = QStringLiteral("\r\n");
// Description and pattern pairs separated by bars, passed unchanged to the restore file chooser.
const QString kBackupFilter
    = QStringLiteral("Quorvel backups (*.bak)|*.bak|Quorvel Database (*.db)|*.db|All Files (*.*)|*.*");
// Stands for the contact-database password in a message: a secret is never shown on screen.
const QString kHiddenPassword = QStringLiteral("••••••••");

} // namespace

TContactChooserDrawer::TContactChooserDrawer(IWindowContext& context, QWidget* host)
    : TDrawer(QStringLiteral("MultiView2"), host)
    , m_context(context)
{
    // The heading sits above the list, and the list gets stretch factor 1 so it takes all the
    // height left below the heading.
    lbl_ChooserTitle = MakeHeading(QStringLiteral("lbl_ChooserTitle"), this);
    contentLayout()->addWidget(lbl_ChooserTitle);
    ListView5 = new TContactListView(QStringLiteral("ListView5"), true, this);
    contentLayout()->addWidget(ListView5, 1);
}

TContactToolsDrawer::TContactToolsDrawer(IWindowContext& context, QWidget* host)
    : TDrawer(QStringLiteral("MV_ContactTools"), host)
    , m_context(context)
{
    lbl_ToolsTitle = MakeHeading(QStringLiteral("lbl_ToolsTitle"), this);
    contentLayout()->addWidget(lbl_ToolsTitle);
    // Creates one icon-and-text entry with fill hover. It points the caller's label field at the
    // child label found by its object name, so ApplyLanguage-style code can reach it, and then
    // appends the entry to the column.
    const auto addEntry = [this](const QString& name, const QString& icon, const QString& labelName, QLabel*& label) {
        TActionRect* entry = MakeIconTextButton(name, icon, labelName, this, QColor(Theme::kBlue));
        Theme::InstallHover(entry, Theme::Hover::Fill);
        label = entry->findChild<QLabel*>(labelName);
        contentLayout()->addWidget(entry);
        return entry;
    };
    // The order of these calls is the top-to-bottom order of the entries in the drawer.
    Rectangle37 = addEntry(QStringLiteral("Rectangle37"), QStringLiteral("import"), QStringLiteral("lbl_importContact"),
                           lbl_importContact);
    Rectangle10 = addEntry(QStringLiteral("Rectangle10"), QStringLiteral("file-output"), QStringLiteral("lbl_ExportDB"),
                           lbl_ExportDB);
    Rectangle4 = addEntry(QStringLiteral("Rectangle4"), QStringLiteral("search"),
                          QStringLiteral("lbl_SearchDuplicates"), lbl_SearchDuplicates);
    Rectangle12 = addEntry(QStringLiteral("Rectangle12"), QStringLiteral("database-backup"),
                           QStringLiteral("lbl_BackupDatabase"), lbl_BackupDatabase);
    Rectangle13 = addEntry(QStringLiteral("Rectangle13"), QStringLiteral("archive-restore"),
                           QStringLiteral("lbl_RestoreDB"), lbl_RestoreDB);
    Rectangle11 = addEntry(QStringLiteral("Rectangle11"), QStringLiteral("key"), QStringLiteral("lbl_ChangeDBLogin"),
                           lbl_ChangeDBLogin);
    Rectangle14 = addEntry(QStringLiteral("Rectangle14"), QStringLiteral("database-zap"),
                           QStringLiteral("lbl_NewDatabase"), lbl_NewDatabase);
    Rectangle36 = addEntry(QStringLiteral("Rectangle36"), QStringLiteral("trash-2"),
                           QStringLiteral("lbl_deleteCompanyDB"), lbl_deleteCompanyDB);
    // The trailing stretch keeps the entries packed at the top.
    contentLayout()->addStretch(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Contact tools

void TContactToolsDrawer::Bind(IContactsHost& host)
{
    // Kept as a pointer, not owned; the host-dependent actions test it before use.
    m_host = &host;
    connect(Rectangle4, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle4Click);
    connect(Rectangle10, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle10Click);
    connect(Rectangle11, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle11Click);
    connect(Rectangle12, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle12Click);
    connect(Rectangle13, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle13Click);
    connect(Rectangle14, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle14Click);
    connect(Rectangle36, &TActionRect::clicked, this, &TContactToolsDrawer::Rectangle36Click);
    // Import is handled by the contacts page's own slot rather than by a slot of this drawer.
    connect(Rectangle37, &TActionRect::clicked, &host.ContactsPage(), &TContactsPage::Rectangle37Click);
}

QString TContactToolsDrawer::text(int number) const
{
    return m_context.Text(number);
}

void TContactToolsDrawer::refreshBothLists()
{
    // Does nothing before Bind.
    if (m_host)
        m_host->ContactsPage().RefreshContactLists();
}

void TContactToolsDrawer::showProcessResult(const QString& caption, const QString& title, bool done,
                                            const QString& detail)
{
    MessageRequest message;
    message.caption = caption;
    message.title = title;
    // On success the detail is appended to the done text, for example a backup's two line breaks
    // and "(name)". On failure only the failed text is shown, marked as an error.
    message.text = done ? text(Text::ProcessDone) + detail : text(Text::ProcessFailed);
    message.okText = text(Text::Ok);
    message.isError = !done;
    m_context.Dialogs().AskMessage(message);
}

void TContactToolsDrawer::Rectangle4Click()
{
    HideDrawer();
    data::ContactStore* store = m_context.Store();
    if (!store)
        return;
    // The pass with false only yields the count shown to the user; the pass with true runs only
    // after the user answers yes.
    const int count = store->FindDuplicates(false);
    MessageRequest question;
    question.caption = kCaption + QLatin1Char(' ') + text(Text::SearchDuplicates);
    question.title = text(Text::SearchDuplicates);
    // The %d placeholder takes the count, so a count of 3 puts "3" in its place.
    question.text = text(Text::DuplicatesFound).replace(QStringLiteral("%d"), QString::number(count));
    // Zero or a negative count gets a plain OK message with no question, and nothing is removed.
    if (count <= 0) {
        question.okText = text(Text::Ok);
        m_context.Dialogs().AskMessage(question);
        return;
    }
    question.text += kCrLf + text(Text::DeleteDuplicates);
    question.okText = text(Text::Yes);
    question.cancelText = text(Text::No);
    // False when the user answers No or closes the dialog.
    if (!m_context.Dialogs().AskMessage(question))
        return;
    store->FindDuplicates(true);
    refreshBothLists();
}

void TContactToolsDrawer::Rectangle10Click()
{
    HideDrawer();
    if (m_host)
        m_host->ExportUserPage().OpenForWholeList();
}

void TContactToolsDrawer::Rectangle11Click()
{
    HideDrawer();
    // Login() may be null, so it is tested before the call.
    if (m_host && m_host->Login())
        m_host->Login()->ChangeDatabasePassword();
}

void TContactToolsDrawer::Rectangle12Click()
{
    HideDrawer();
    data::ContactStore* store = m_context.Store();
    const data::QuorvelSettings* settings = m_context.Settings();
    if (!store || !settings)
        return;
    const QString folder = settings->Paths().BackupDir();
    // Creates the backup folder and any missing parents; it is harmless when they already exist.
    QDir().mkpath(folder);
    // The store derives the file name from today's date; the file goes into the backup folder.
    const QString file = QDir(folder).filePath(data::ContactStore::BackupFileName(QDate::currentDate()));
    const bool done = store->BackupDatabase(settings->Paths().ContactsDb(), file);
    // The result shows only the file's name in brackets, without its folder.
    showProcessResult(text(Text::BackupDatabase), text(Text::BackupDatabase), done,
                      kCrLf + kCrLf + QStringLiteral("(") + QFileInfo(file).fileName() + QStringLiteral(")"));
}

void TContactToolsDrawer::Rectangle13Click()
{
    HideDrawer();
    data::ContactStore* store = m_context.Store();
    const data::QuorvelSettings* settings = m_context.Settings();
    if (!store || !settings)
        return;
    const QString backups = settings->Paths().BackupDir();
    const QString file = m_context.Dialogs().ChooseFileToOpen(text(Text::Open), kBackupFilter,
                                                              QFileInfo(backups).isDir() ? backups : QString());
    // A cancelled chooser returns an empty path. A path that is no longer a regular file also ends
    // the action silently.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // The store is pointed at the current contacts database before its held password is read and
    // the restore runs.
    store->SetContactsDatabase(settings->Paths().ContactsDb());
    const QString held = store->ContactsPassword();
    // When the held password opens the backup, it serves as both the source and the target
    // password and no dialog is shown. With no password held, or a backup made under another one,
    // the restore goes through the password dialog instead.
    if (!held.isEmpty() && store->CanOpen(file, held)) {
        const bool done = store->RestoreDatabase(file, held, held);
        // The lists are refreshed only after a successful restore, but the result is reported
        // either way.
        if (done)
            refreshBothLists();
        showProcessResult(kCaption + QLatin1Char(' ') + text(Text::RestoreDatabase), text(Text::RestoreDatabase), done,
                          QString());
        return;
    }
    restoreWithAnotherPassword(file);
}

// The backup was made under another password, which the import dialog asks for. The restored database ends under
// the password held now; with none held (the database was missing) it keeps the backup's, which is then held.
void TContactToolsDrawer::restoreWithAnotherPassword(const QString& file)
{
    data::ContactStore* store = m_context.Store();
    const data::QuorvelSettings* settings = m_context.Settings();
    ImportContactsRequest request;
    request.caption = kCaption + text(Text::RestoreDatabase);
    request.title = text(Text::RestoreDatabase);
    request.okText = text(Text::RestoreButton);
    request.cancelText = text(Text::Cancel);
    request.passwordLabel = text(Text::Password);
    request.file = file;
    request.failureText = m_context.Text(72);
    request.okEnabled = true;
    // The dialog fills its chooser from the store's current contacts. It previews the backup only
    // when the typed password both opens the file and fills the list.
    request.fillChooser = [store](data::ContactListModel& list) { store->RefreshContactList(list); };
    request.showContents = [store, file](const QString& password, data::ContactListModel& list) {
        return store->CanOpen(file, password) && store->FillListFromFile(file, password, list);
    };
    const std::optional<QString> typed = m_context.Dialogs().AskImportContacts(request);
    // An empty optional means the dialog was cancelled; nothing is restored.
    if (!typed)
        return;
    try {
        const QString old = store->ContactsPassword();
        // For example, with nothing held and "abc" typed, the backup is restored under "abc". With
        // "old" held, it is re-keyed to "old" whatever was typed.
        const QString target = old.isEmpty() ? *typed : old;
        const bool done = store->RestoreDatabase(file, *typed, target);
        // Pending events, such as repaints, are handled before the store is updated and the lists
        // refresh.
        QCoreApplication::processEvents();
        if (done) {
            // Only on success does the store adopt the target password and rebind the contacts
            // database path.
            store->SetContactsPassword(target);
            store->SetContactsDatabase(settings->Paths().ContactsDb());
        }
        // Here the lists are refreshed even after a failed restore, unlike on the held-password
        // path.
        refreshBothLists();
        showProcessResult(kCaption + text(Text::RestoreDatabase), text(Text::RestoreDatabase), done,
                          kCrLf + kCrLf + text(Text::ContactDatabasePassword) + QStringLiteral(": ") + kHiddenPassword);
    } catch (const std::exception&) {
        // Only std::exception is caught, and it gets the generic error text; other exception types
        // propagate.
        m_context.Dialogs().ShowPlainMessage(text(Text::Error));
    }
}

void TContactToolsDrawer::Rectangle14Click()
{
    HideDrawer();
    if (m_host && m_host->Login())
        m_host->Login()->CreateNewDatabase();
}

void TContactToolsDrawer::Rectangle36Click()
{
    HideDrawer();
    data::ContactStore* store = m_context.Store();
    const data::QuorvelSettings* settings = m_context.Settings();
    if (!store || !settings || !m_host)
        return;
    MessageRequest question;
    question.caption = kCaption;
    question.title = text(Text::DeleteCompanyDb);
    question.text = text(Text::ReallyDeleteCompanyDb);
    question.okText = text(Text::Ok);
    question.cancelText = text(Text::Cancel);
    // Only the OK answer deletes. The start screen is shown before the company database file is
    // deleted.
    if (m_context.Dialogs().AskMessage(question)) {
        m_host->ShowStartScreen();
        store->DeleteCompanyDatabase(settings->Paths().CompanyDb());
    }
    // Both list models are emptied and refreshed after the question, whatever the answer.
    m_host->ContactsPage().ListView1->contactModel()->clear();
    m_host->ContactChooser().ListView5->contactModel()->clear();
    refreshBothLists();
}

} // namespace quorvel::ui
