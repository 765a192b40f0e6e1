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

// Language texts of the contact tools.
namespace Text {
constexpr int Cancel = 26;
constexpr int Ok = 29;
constexpr int Password = 38;
constexpr int Error = 60;
constexpr int createNewDatabase = 96;
constexpr int RestoreDatabase = 99;
constexpr int BackupDatabase = 103;
constexpr int Yes = 110;
constexpr int No = 111;
constexpr int DuplicatesFound = 133;
constexpr int DeleteDuplicates = 134;
constexpr int SearchDuplicates = 135;
constexpr int open = 150;
constexpr int RestoreButton = 156;
constexpr int RestoredWithCurrentPassword = 469;
constexpr int RestoredWithBackupPassword = 470;
constexpr int ProcessDone = 210;
constexpr int ProcessFailed = 211;
constexpr int DeleteCompanyDb = 217;
constexpr int ReallyDeleteCompanyDb = 239;
} // namespace Text

const QString kCaption = QStringLiteral("quorvel 256");
const QString kCrLf = QStringLiteral("\r\n");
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
    contentLayout()->addStretch(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Contact tools

void ContactToolsDrawer::bind(IContactsHost& host)
{
    m_host = &host;
    connect(m_searchDuplicatesButton, &ActionButton::clicked, this, &ContactToolsDrawer::searchDuplicates);
    connect(m_exportListButton, &ActionButton::clicked, this, &ContactToolsDrawer::exportWholeList);
    connect(m_changeLoginButton, &ActionButton::clicked, this, &ContactToolsDrawer::changeDatabasePassword);
    connect(m_backupContactsButton, &ActionButton::clicked, this, &ContactToolsDrawer::backupDatabase);
    connect(m_restoreContactsButton, &ActionButton::clicked, this, &ContactToolsDrawer::restoreDatabase);
    connect(m_newContactDatabaseButton, &ActionButton::clicked, this, &ContactToolsDrawer::createNewDatabase);
    connect(m_deleteCompanyListButton, &ActionButton::clicked, this, &ContactToolsDrawer::deleteCompanyList);
    connect(m_importContactsButton, &ActionButton::clicked, this, [this] {
        hideDrawer();
        emit importRequested();
    });
}

void ContactToolsDrawer::open()
{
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

QString ContactToolsDrawer::text(int number) const
{
    return m_context.languageText(number);
}

void ContactToolsDrawer::refreshBothLists()
{
    emit contactsChanged();
}

QString ContactToolsDrawer::outcomeText(const data::ContactOutcome& outcome) const
{
    return contactOutcomeText(outcome, [this](int number) { return text(number); });
}

void ContactToolsDrawer::showProcessResult(const QString& caption, const QString& title,
                                           const data::ContactOutcome& outcome, const QString& detail)
{
    const bool done = outcome.ok();
    MessageRequest message;
    message.caption = caption;
    message.title = title;
    message.text = done ? text(Text::ProcessDone) + detail : text(Text::ProcessFailed) + kCrLf + outcomeText(outcome);
    message.okText = text(Text::Ok);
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
    message.okText = text(Text::Ok);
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
    question.caption = dialogCaption(text(Text::SearchDuplicates));
    question.title = text(Text::SearchDuplicates);
    question.text = text(Text::DuplicatesFound).replace(QStringLiteral("%d"), QString::number(count));
    if (count <= 0) {
        question.okText = text(Text::Ok);
        m_context.userDialogs().askMessage(question);
        return;
    }
    question.text += kCrLf + text(Text::DeleteDuplicates);
    question.okText = text(Text::Yes);
    question.cancelText = text(Text::No);
    if (!m_context.userDialogs().askMessage(question))
        return;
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
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(data::ContactExchange::backupFileName(QDate::currentDate()));
    const data::ContactOutcome done = store->exchange().backupDatabase(settings->paths().contactsDb(), file);
    showProcessResult(text(Text::BackupDatabase), text(Text::BackupDatabase), done,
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
    const QString file = m_context.userDialogs().chooseFileToOpen(text(Text::open), kBackupFilter,
                                                                  QFileInfo(backups).isDir() ? backups : QString());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    data::ContactDatabase& contacts = store->contacts();
    contacts.setContactsDatabase(settings->paths().contactsDb());
    const QString held = contacts.contactsPassword();
    const QString caption = dialogCaption(text(Text::RestoreDatabase));
    const data::ContactOutcome opens = held.isEmpty()
        ? data::ContactOutcome::failed(data::ContactOutcome::Kind::NotLoggedIn)
        : contacts.canOpen(file, held);
    if (opens) {
        const data::ContactOutcome done = store->exchange().restoreDatabase(file, held, held);
        if (done)
            refreshBothLists();
        if (done.kind == data::ContactOutcome::Kind::NotAContactFile)
            showRefusal(caption, text(Text::RestoreDatabase), outcomeText(done));
        else
            showProcessResult(caption, text(Text::RestoreDatabase), done, QString());
        return;
    }
    if (opens.kind == data::ContactOutcome::Kind::NotAContactFile) {
        showRefusal(caption, text(Text::RestoreDatabase), outcomeText(opens));
        return;
    }
    restoreWithAnotherPassword(file);
}

// The backup was made under another password, which the import dialog asks for. The restored database ends under
// the password held now; with none held (the database was missing) it keeps the backup's, which is then held.
void ContactToolsDrawer::restoreWithAnotherPassword(const QString& file)
{
    data::ContactStore* store = m_context.store();
    const data::QuorvelSettings* settings = m_context.settings();
    ImportContactsRequest request;
    request.caption = dialogCaption(text(Text::RestoreDatabase));
    request.title = text(Text::RestoreDatabase);
    request.okText = text(Text::RestoreButton);
    request.cancelText = text(Text::Cancel);
    request.passwordLabel = text(Text::Password);
    request.file = file;
    request.failureText = m_context.languageText(72);
    request.okEnabled = true;
    const TextLookup texts = [this](int number) { return text(number); };
    request.fillChooser = [this, store, texts](data::ContactListModel& list) {
        reportRebuild(store->contacts().refreshContactList(list), m_context.userDialogs(), texts);
    };
    listReceivedFileThrough(*store, texts, request);
    const std::optional<QString> typed = m_context.userDialogs().askImportContacts(request);
    if (!typed)
        return;
    try {
        data::ContactDatabase& contacts = store->contacts();
        const QString old = contacts.contactsPassword();
        const QString target = old.isEmpty() ? *typed : old;
        const data::ContactOutcome done = store->exchange().restoreDatabase(file, *typed, target);
        QCoreApplication::processEvents();
        if (done) {
            contacts.setContactsPassword(target);
            contacts.setContactsDatabase(settings->paths().contactsDb());
        }
        refreshBothLists();
        if (done.kind == data::ContactOutcome::Kind::NotAContactFile)
            showRefusal(dialogCaption(text(Text::RestoreDatabase)), text(Text::RestoreDatabase), outcomeText(done));
        else
            // Which password opens the contacts from now on, in words: a row of dots would say nothing.
            showProcessResult(
                dialogCaption(text(Text::RestoreDatabase)), text(Text::RestoreDatabase), done,
                kCrLf + kCrLf
                    + text(old.isEmpty() ? Text::RestoredWithBackupPassword : Text::RestoredWithCurrentPassword));
    } catch (const std::exception&) {
        m_context.userDialogs().showPlainMessage(text(Text::Error));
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
    if (!store || !settings || !m_host)
        return;
    MessageRequest question;
    question.caption = kCaption;
    question.title = text(Text::DeleteCompanyDb);
    question.text = text(Text::ReallyDeleteCompanyDb);
    question.okText = text(Text::Ok);
    question.cancelText = text(Text::Cancel);
    if (m_context.userDialogs().askMessage(question)) {
        m_host->showStartScreen();
        if (const data::ContactOutcome deleted = store->exchange().deleteCompanyDatabase(settings->paths().companyDb());
            !deleted)
            m_context.userDialogs().showPlainMessage(outcomeText(deleted));
    }
    emit contactListsOutdated();
}

void ContactToolsDrawer::applyTexts()
{
    const auto text = [this](int number) { return m_context.languageText(number); };
    const std::pair<QLabel*, int> labels[] = {
        {m_toolsTitle, 187},
        {m_importContactsLabel, 42},
        {m_exportListLabel, 95},
        {m_searchDuplicatesLabel, 135},
        {m_backupContactsLabel, 115},
        {m_restoreContactsLabel, 99},
        {m_changeLoginLabel, 46},
        {m_newContactDatabaseLabel, 96},
        {m_deleteCompanyListLabel, 217},
    };
    for (const auto& [label, number] : labels)
        showLanguageText(label, text(number));
}

} // namespace quorvel::ui
