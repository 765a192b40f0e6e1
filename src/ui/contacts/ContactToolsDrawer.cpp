/*
 * A sliding panel of contact-database tools: import, export, duplicate search, backup, restore,
 * login change, a new database and removal of the company list. The constructor only builds the
 * entries; bind stores the host and connects each entry, so clicks do nothing before it. Each
 * action hides the drawer first. Some actions work on the store and settings from the window
 * context and report through its dialogs. Import, export and list changes are announced by signals
 * for others to carry out, and login actions go to the host's login object.
 */
#include "contacts/ContactToolsDrawer.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "QuorvelSettings.h"
#include "contacts/ContactOutcomeText.h"
#include "contacts/DatabaseLogin.h"
#include "contacts/IContactsHost.h"
#include "contacts/ImportContactsDialog.h"
#include "dialogs/IDialogs.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <utility>

namespace quorvel::ui {
namespace {

// The fixed caption of the company-list question.
const QString kCaption = QStringLiteral("quorvel 256");
const QString kCrLf = QStringLiteral("\r\n");
// Pairs of a display name and its pattern, all separated by "|".
const QString kBackupFilter
    = QStringLiteral("Quorvel backups (*.bak)|*.bak|Quorvel Database (*.db)|*.db|All Files (*.*)|*.*");
// Stands for the contact-database password in a message: a secret is never shown on screen.

} // namespace

ContactToolsDrawer::ContactToolsDrawer(IWindowContext& context, QWidget* host)
    : Drawer(QStringLiteral("contactToolsDrawer"), host)
    , m_context(context)
{
    m_toolsTitle = makeHeading(QStringLiteral("toolsTitle"), this);
    contentLayout()->addWidget(m_toolsTitle);
    // Each entry is an icon button whose label is found again by its object name and kept, so
    // applyTexts can set the words later.
    const auto addEntry = [this](const QString& name, const QString& icon, const QString& labelName, QLabel*& label) {
        ActionButton* entry = makeIconTextButton(name, icon, labelName, this, Theme::colours().ink);
        Theme::installHover(entry, Theme::Hover::Fill);
        label = entry->findChild<QLabel*>(labelName);
        contentLayout()->addWidget(entry);
        return entry;
    };
    m_importContactsButton = addEntry(QStringLiteral("importContactsButton"), QStringLiteral("import"),
                                      QStringLiteral("importContactsLabel"), m_importContactsLabel);
    m_exportListButton = addEntry(QStringLiteral("exportListButton"), QStringLiteral("file-output"),
                                  QStringLiteral("exportListLabel"), m_exportListLabel);
    m_searchDuplicatesButton = addEntry(QStringLiteral("searchDuplicatesButton"), QStringLiteral("search"),
                                        QStringLiteral("searchDuplicatesLabel"), m_searchDuplicatesLabel);
    m_backupContactsButton = addEntry(QStringLiteral("backupContactsButton"), QStringLiteral("database-backup"),
                                      QStringLiteral("backupContactsLabel"), m_backupContactsLabel);
    m_restoreContactsButton = addEntry(QStringLiteral("restoreContactsButton"), QStringLiteral("archive-restore"),
                                       QStringLiteral("restoreContactsLabel"), m_restoreContactsLabel);
    m_changeLoginButton = addEntry(QStringLiteral("changeLoginButton"), QStringLiteral("key"),
                                   QStringLiteral("changeLoginLabel"), m_changeLoginLabel);
    m_newContactDatabaseButton = addEntry(QStringLiteral("newContactDatabaseButton"), QStringLiteral("database-zap"),
                                          QStringLiteral("newContactDatabaseLabel"), m_newContactDatabaseLabel);
    m_deleteCompanyListButton = addEntry(QStringLiteral("deleteCompanyListButton"), QStringLiteral("trash-2"),
                                         QStringLiteral("deleteCompanyListLabel"), m_deleteCompanyListLabel);
    // The stretch keeps the entries packed at the top.
    contentLayout()->addStretch(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Contact tools

void ContactToolsDrawer::bind(IContactsHost& host)
{
    // Stored for the login actions and the company-list removal, which do nothing without it.
    m_host = &host;
    connect(m_searchDuplicatesButton, &ActionButton::clicked, this, &ContactToolsDrawer::searchDuplicates);
    connect(m_exportListButton, &ActionButton::clicked, this, &ContactToolsDrawer::exportWholeList);
    connect(m_changeLoginButton, &ActionButton::clicked, this, &ContactToolsDrawer::changeDatabasePassword);
    connect(m_backupContactsButton, &ActionButton::clicked, this, &ContactToolsDrawer::backupDatabase);
    connect(m_restoreContactsButton, &ActionButton::clicked, this, &ContactToolsDrawer::restoreDatabase);
    connect(m_newContactDatabaseButton, &ActionButton::clicked, this, &ContactToolsDrawer::createNewDatabase);
    connect(m_deleteCompanyListButton, &ActionButton::clicked, this, &ContactToolsDrawer::deleteCompanyList);
    // The import itself runs elsewhere, on importRequested.
    connect(m_importContactsButton, &ActionButton::clicked, this, [this] {
        hideDrawer();
        emit importRequested();
    });
}

void ContactToolsDrawer::open()
{
    // The company-list entry shows only while that file exists. Missing settings, or any exception
    // while reading them, hide it.
    bool companyList = false;
    try {
        const data::QuorvelSettings* settings = m_context.settings();
        companyList = settings && QFileInfo(settings->paths().companyDb()).isFile();
    } catch (...) {
        companyList = false;
    }
    m_deleteCompanyListButton->setVisible(companyList);
    setDrawerWidth(kOpenWidth);
    setEnabled(true);
    showDrawer();
}

QString ContactToolsDrawer::text(TextId number) const
{
    return m_context.languageText(number);
}

void ContactToolsDrawer::refreshBothLists()
{
    emit contactsChanged();
}

QString ContactToolsDrawer::outcomeText(const data::ContactOutcome& outcome) const
{
    return contactOutcomeText(outcome, [this](TextId number) { return text(number); });
}

void ContactToolsDrawer::showProcessResult(const QString& caption, const QString& title,
                                           const data::ContactOutcome& outcome, const QString& detail)
{
    // On success the detail follows the done text. On failure the detail is dropped, and the
    // outcome's own words follow a line break, shown as an error.
    const bool done = outcome.ok();
    MessageRequest message;
    message.caption = caption;
    message.title = title;
    message.text
        = done ? text(TextId::ProcessDone) + detail : text(TextId::ProcessFailed) + kCrLf + outcomeText(outcome);
    message.okText = text(TextId::Ok);
    message.isError = !done;
    m_context.userDialogs().askMessage(message);
}

// A source that opened but is no contact file says why, instead of a bare failure or a request for another password.
void ContactToolsDrawer::showRefusal(const QString& caption, const QString& title, const QString& refusal)
{
    MessageRequest message;
    message.caption = caption;
    message.title = title;
    message.text = refusal;
    message.okText = text(TextId::Ok);
    message.isError = true;
    m_context.userDialogs().askMessage(message);
}

void ContactToolsDrawer::searchDuplicates()
{
    hideDrawer();
    data::ContactStore* store = m_context.store();
    if (!store)
        return;
    const int count = store->contacts().countDuplicates();
    MessageRequest question;
    question.caption = dialogCaption(text(TextId::SearchDuplicates));
    question.title = text(TextId::SearchDuplicates);
    // "%d" is replaced directly rather than through arg: with 3 duplicates, "%d" becomes "3".
    question.text = text(TextId::DuplicatesFound).replace(QStringLiteral("%d"), QString::number(count));
    // With no duplicates there is a plain notice with one OK button. Otherwise the deletion
    // question is appended and answered with Yes or No.
    if (count <= 0) {
        question.okText = text(TextId::Ok);
        m_context.userDialogs().askMessage(question);
        return;
    }
    question.text += kCrLf + text(TextId::DeleteDuplicatesQuestion);
    question.okText = text(TextId::Yes);
    question.cancelText = text(TextId::No);
    if (!m_context.userDialogs().askMessage(question))
        return;
    // A failed removal is reported, and the lists are refreshed either way once the user said Yes.
    if (const data::ContactOutcome removed = store->contacts().removeDuplicates(); !removed)
        m_context.userDialogs().showPlainMessage(outcomeText(removed));
    refreshBothLists();
}

void ContactToolsDrawer::exportWholeList()
{
    hideDrawer();
    emit wholeListExportRequested();
}

void ContactToolsDrawer::changeDatabasePassword()
{
    hideDrawer();
    // This needs bind and a login object on the host; otherwise nothing happens.
    if (m_host && m_host->login())
        m_host->login()->changeDatabasePassword();
}

void ContactToolsDrawer::backupDatabase()
{
    hideDrawer();
    data::ContactStore* store = m_context.store();
    const data::QuorvelSettings* settings = m_context.settings();
    if (!store || !settings)
        return;
    const QString folder = settings->paths().backupDir();
    // mkpath also succeeds when the folder is already there. The backup's name comes from today's
    // date.
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(data::ContactExchange::backupFileName(QDate::currentDate()));
    const data::ContactOutcome done = store->exchange().backupDatabase(settings->paths().contactsDb(), file);
    // The file name goes in parentheses two lines below the done text, and is dropped on failure.
    showProcessResult(text(TextId::BackupDatabase), text(TextId::BackupDatabase), done,
                      kCrLf + kCrLf + QStringLiteral("(") + QFileInfo(file).fileName() + QStringLiteral(")"));
}

void ContactToolsDrawer::restoreDatabase()
{
    hideDrawer();
    data::ContactStore* store = m_context.store();
    const data::QuorvelSettings* settings = m_context.settings();
    if (!store || !settings)
        return;
    const QString backups = settings->paths().backupDir();
    // The open dialog starts in the backup folder when it exists, and with an empty start folder
    // otherwise.
    const QString file = m_context.userDialogs().chooseFileToOpen(text(TextId::Open), kBackupFilter,
                                                                  QFileInfo(backups).isDir() ? backups : QString());
    // A cancelled choice gives an empty path; a path that is not a file also stops here.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    data::ContactDatabase& contacts = store->contacts();
    // The store is pointed at the working database before the held password is read.
    contacts.setContactsDatabase(settings->paths().contactsDb());
    const QString held = contacts.contactsPassword();
    const QString caption = dialogCaption(text(TextId::RestoreDatabase));
    // With no password held the outcome is NotLoggedIn. It does not count as opening and is not
    // NotAContactFile, so it leads to the password dialog below.
    const data::ContactOutcome opens = held.isEmpty()
        ? data::ContactOutcome::failed(data::ContactOutcome::Kind::NotLoggedIn)
        : contacts.canOpen(file, held);
    if (opens) {
        // The held password opens the backup and also protects the restored result.
        const data::ContactOutcome done = store->exchange().restoreDatabase(file, held, held);
        if (done)
            refreshBothLists();
        // A file that opened but is not a contact file gets its reason shown instead of the
        // process result.
        if (done.kind == data::ContactOutcome::Kind::NotAContactFile)
            showRefusal(caption, text(TextId::RestoreDatabase), outcomeText(done));
        else
            showProcessResult(caption, text(TextId::RestoreDatabase), done, QString());
        return;
    }
    if (opens.kind == data::ContactOutcome::Kind::NotAContactFile) {
        showRefusal(caption, text(TextId::RestoreDatabase), outcomeText(opens));
        return;
    }
    // Any other failure to open is treated as a backup under another password, which the import
    // dialog asks for.
    restoreWithAnotherPassword(file);
}

// The backup was made under another password, which the import dialog asks for. The restored database ends under
// the password held now; with none held (the database was missing) it keeps the backup's, which is then held.
void ContactToolsDrawer::restoreWithAnotherPassword(const QString& file)
{
    // Reached only from restoreDatabase, after store and settings were checked.
    data::ContactStore* store = m_context.store();
    const data::QuorvelSettings* settings = m_context.settings();
    ImportContactsRequest request;
    request.caption = dialogCaption(text(TextId::RestoreDatabase));
    request.title = text(TextId::RestoreDatabase);
    request.okText = text(TextId::Restore);
    request.cancelText = text(TextId::Cancel);
    request.passwordLabel = text(TextId::Password);
    request.file = file;
    request.failureText = m_context.languageText(TextId::DatabaseNotDecrypted);
    request.okEnabled = true;
    const TextLookup texts = [this](TextId number) { return text(number); };
    // The dialog's chooser list is filled through the same rebuild and report that the contact
    // chooser uses.
    request.fillChooser = [this, store, texts](data::ContactListModel& list) {
        reportRebuild(store->contacts().refreshContactList(list), m_context.userDialogs(), texts);
    };
    listReceivedFileThrough(*store, texts, request);
    // Nothing means the user cancelled.
    const std::optional<QString> typed = m_context.userDialogs().askImportContacts(request);
    if (!typed)
        return;
    try {
        data::ContactDatabase& contacts = store->contacts();
        const QString old = contacts.contactsPassword();
        // A worked case: with "A" held and "B" typed, the backup is opened with B and saved under
        // A. With nothing held, it stays under B and B becomes the held password.
        const QString target = old.isEmpty() ? *typed : old;
        const data::ContactOutcome done = store->exchange().restoreDatabase(file, *typed, target);
        // Lets the window handle the events that queued up during the restore before the lists
        // refresh.
        QCoreApplication::processEvents();
        if (done) {
            // Only a successful restore changes the held password and points the store back at the
            // working database.
            contacts.setContactsPassword(target);
            contacts.setContactsDatabase(settings->paths().contactsDb());
        }
        // The lists are refreshed even after a failure.
        refreshBothLists();
        if (done.kind == data::ContactOutcome::Kind::NotAContactFile)
            showRefusal(dialogCaption(text(TextId::RestoreDatabase)), text(TextId::RestoreDatabase), outcomeText(done));
        else
            // Which password opens the contacts from now on, in words: a row of dots would say nothing.
            showProcessResult(
                dialogCaption(text(TextId::RestoreDatabase)), text(TextId::RestoreDatabase), done,
                kCrLf + kCrLf
                    + text(old.isEmpty() ? TextId::RestoredWithBackupPassword : TextId::RestoredWithCurrentPassword));
    } catch (const std::exception&) {
        // Only std::exception is caught here, and it ends in a bare Error message.
        m_context.userDialogs().showPlainMessage(text(TextId::Error));
    }
}

void ContactToolsDrawer::createNewDatabase()
{
    hideDrawer();
    if (m_host && m_host->login())
        m_host->login()->createNewDatabase();
}

void ContactToolsDrawer::deleteCompanyList()
{
    hideDrawer();
    data::ContactStore* store = m_context.store();
    const data::QuorvelSettings* settings = m_context.settings();
    // The host is needed too, to show the start screen.
    if (!store || !settings || !m_host)
        return;
    MessageRequest question;
    question.caption = kCaption;
    question.title = text(TextId::DeleteCompanyDb);
    question.text = text(TextId::DeleteCompanyDbQuestion);
    question.okText = text(TextId::Ok);
    question.cancelText = text(TextId::Cancel);
    if (m_context.userDialogs().askMessage(question)) {
        // The start screen is shown before the file is deleted.
        m_host->showStartScreen();
        if (const data::ContactOutcome deleted = store->exchange().deleteCompanyDatabase(settings->paths().companyDb());
            !deleted)
            m_context.userDialogs().showPlainMessage(outcomeText(deleted));
    }
    // Emitted after either answer, Cancel included.
    emit contactListsOutdated();
}

void ContactToolsDrawer::applyTexts()
{
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    // Each label sits beside the text id it shows; a new entry needs its pair here.
    const std::pair<QLabel*, TextId> labels[] = {
        {m_toolsTitle, TextId::Tools},
        {m_importContactsLabel, TextId::ImportContacts},
        {m_exportListLabel, TextId::ExportDatabase},
        {m_searchDuplicatesLabel, TextId::SearchDuplicates},
        {m_backupContactsLabel, TextId::DatabaseBackupTitle},
        {m_restoreContactsLabel, TextId::RestoreDatabase},
        {m_changeLoginLabel, TextId::ChangeDbLogin},
        {m_newContactDatabaseLabel, TextId::CreateNewDatabase},
        {m_deleteCompanyListLabel, TextId::DeleteCompanyDb},
    };
    for (const auto& [label, number] : labels)
        showLanguageText(label, text(number));
}

} // namespace quorvel::ui
