#include "window/StartUpSequence.h"

#include "ContactStore.h"
#include "Deployment.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "WorkerThreads.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "contacts/DatabaseLogin.h"
#include "decrypt/DecryptPage.h"
#include "encrypt/EncryptPage.h"
#include "settings/SettingsPage.h"
#include "widgets/Theme.h"
#include "window/FirstRunPage.h"
#include "window/MainWindow.h"
#include "window/StartPage.h"
#include "window/WindowSettingsView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>

namespace quorvel::ui {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// A path of thousands of characters would fill the screen; its start and its end say which one it is.
QString shortenedText(const QString& text)
{
    constexpr int kKept = 240;
    return text.size() <= 2 * kKept ? text : text.left(kKept) + QStringLiteral(" … ") + text.right(kKept);
}

} // namespace

StartUpSequence::StartUpSequence(MainWindow& window)
    : m_window(window)
{
}

void StartUpSequence::run()
{
    try {
        runSteps();
    } catch (const data::SettingsError& error) {
        // An unreachable documents folder (a stick not plugged in, a file in its place, a path too long).
        m_window.m_startFailed = !m_window.isVisible();
        m_window.m_dialogs.showPlainMessage(m_window.languageText(421) + QStringLiteral("\n\n")
                                            + shortenedText(errorText(error)));
    } catch (const std::exception& error) {
        m_window.m_startFailed = !m_window.isVisible();
        m_window.m_dialogs.showPlainMessage(shortenedText(errorText(error)));
    }
}

void StartUpSequence::runSteps()
{
    showEmptyWindow();
    loadProfile();
    m_window.m_settingsFound = m_window.m_settings->loadSettings();
    if (m_window.m_settingsFound)
        showProfile();
    else
        m_window.m_pages->setCurrentWidget(m_window.m_firstRunPage);

    m_window.m_startPage->m_aboutLabel->setText(m_window.aboutText());
    applyWindowSize();
    if (m_window.m_settings->deleteAtStartup())
        wipeReceivedFilesInBackground();

    QCoreApplication::processEvents();
    m_window.show();

    for (QWidget* row : {m_window.m_encryptPage->m_encryptChooserRow, m_window.m_encryptPage->m_encryptPasswordRow,
                         m_window.m_decryptPage->m_decryptChooserRow, m_window.m_decryptPage->m_decryptPasswordRow})
        row->show();
    m_window.m_contactsToolButton->show();
    m_window.m_startPage->m_contactsButton->show();
    m_window.m_settingsPage->m_contactDatabaseBlock->show();

    if (m_window.m_settingsFound)
        m_window.openFiles(m_window.m_options.arguments);

    m_window.m_contactToolsDrawer->hideDrawer();
    m_window.m_contactToolsDrawer->setDrawerWidth(0);
}

void StartUpSequence::showEmptyWindow()
{
    m_window.m_startPage->m_portableIcon->hide();
    m_window.m_login.reset();
    m_window.m_store.reset();
    m_window.m_settings.reset();

    m_window.m_contactsPage->showContactList();
    m_window.m_settingsPage->m_settingsPages->setCurrentWidget(m_window.m_settingsPage->m_userSettingsPage);

    m_window.setToolBarEnabled(false);
    m_window.m_startPage->m_contactsButton->hide();
    m_window.m_contactsToolButton->hide();
    m_window.m_statusBarLabel->clear();
}

void StartUpSequence::loadProfile()
{
    m_window.m_settings
        = std::make_unique<data::QuorvelSettings>(m_window.m_lang, *m_window.m_folders, m_window.m_settingsView.get());
    m_window.m_settings->applyDeployment(data::DeploymentConfig::load(*m_window.m_folders));
    m_window.m_settings->setVersion(MainWindow::kProgramVersion);
    m_window.m_settings->setBuildDate(MainWindow::kBuildDate);
    m_window.m_settings->setLanguageVersion(0);
    m_window.m_settings->setLanguage(QStringLiteral("english"));

    m_window.m_store = data::ContactStore::create(QString(), QString(), *m_window.m_settings, m_window.m_lang);
    if (!m_window.m_store)
        m_window.m_dialogs.showPlainMessage(QStringLiteral("Error creating PWLConnection"));
    m_window.m_login = std::make_unique<DatabaseLogin>(m_window.m_dialogs, m_window.m_store, *m_window.m_settings,
                                                       m_window.m_lang, static_cast<IDatabaseLoginView&>(m_window));
}

void StartUpSequence::showProfile()
{
    m_window.m_settingsPage->showStoredSwitches(*m_window.m_settings);
    Theme::applyAppearance(forcedScheme(m_window.m_settings->appearance()));
    if (m_window.m_store)
        m_window.m_store->contacts().setCompanyDatabase(m_window.m_settings->paths().companyDb());
    m_window.updateFolderInfo();
    m_window.fillUserBlock();
    m_window.m_settingsPage->m_languageBox->setCurrentIndex(
        m_window.m_firstRunPage->m_firstRunLanguageBox->currentIndex());
    m_window.m_settingsPage->m_documentsPath->setText(m_window.m_settings->paths().documentsDir());
    m_window.m_settingsPage->m_settingsPath->setText(
        QFileInfo(m_window.m_settings->paths().settingsFile()).absolutePath());
    m_window.m_settingsPage->showFileAssociations(m_window.m_options.isFileTypeRegistered(QStringLiteral(".aes")),
                                                  m_window.m_options.isFileTypeRegistered(QStringLiteral(".pwl")));
    if (m_window.m_settings->languageDataOutdated())
        m_window.m_settings->updateLanguageData();

    m_window.m_pages->setCurrentWidget(m_window.m_startPage);
    m_window.setToolBarEnabled(true);
    m_window.m_settingsPage->m_userSettingsTitle->setText(m_window.languageText(173));
    m_window.m_startPage->m_contactsButton->show();
    m_window.m_contactsToolButton->show();
    m_window.m_startPage->m_portableIcon->setVisible(m_window.m_settings->portable());
    openOrCreateContactDatabase();
    fillLanguageBoxes();
}

void StartUpSequence::openOrCreateContactDatabase()
{
    const QString contactsDb = contactsDatabasePath();
    m_window.m_settings->paths().setContactsDb(contactsDb);
    if (!QFileInfo::exists(contactsDb))
        m_window.m_login->createContactDatabase();
    else if (m_window.m_store)
        m_window.m_store->contacts().setContactsDatabase(contactsDb);
}

void StartUpSequence::wipeReceivedFilesInBackground()
{
    const QString folder = m_window.m_settings->paths().decryptedDir();
    const auto wipe = m_window.m_options.wipeFolder;
    WorkerThreads::start([wipe, folder] {
        try {
            wipe(folder);
        } catch (...) {
            // Nobody waits for this wipe; what it could not remove stays for the next one.
        }
    });
}

QString StartUpSequence::contactsDatabasePath() const
{
    const QString folder = m_window.m_settings->portable() ? m_window.m_settings->portableSettingsFolder()
                                                           : m_window.m_settings->installedSettingsFolder();
    return QDir(folder).filePath(QStringLiteral("contacts.db"));
}

void StartUpSequence::fillLanguageBoxes()
{
    const QStringList languages = m_window.m_lang.fillLanguageList();
    QComboBox* first = m_window.m_firstRunPage->m_firstRunLanguageBox;
    QComboBox* second = m_window.m_settingsPage->m_languageBox;
    {
        const QSignalBlocker blockFirst(first);
        const QSignalBlocker blockSecond(second);
        first->clear();
        second->clear();
        first->addItems(languages);
        second->addItems(languages);
        first->setCurrentIndex(-1);
    }
    // Selecting the language runs the box's change handler, which applies the texts.
    first->setCurrentIndex(languages.indexOf(m_window.m_settings->language()));
    const QSignalBlocker blockSecond(second);
    second->setCurrentIndex(first->currentIndex());
}

void StartUpSequence::applyWindowSize()
{
    const QScreen* display = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect workArea = display->availableGeometry();
    QSize size = m_window.size();
    if (workArea.width() > MainWindow::kMinimumWidth)
        size.setWidth(MainWindow::kMinimumWidth);
    if (workArea.height() > MainWindow::kMinimumHeight)
        size.setHeight(MainWindow::kMinimumHeight);
    m_window.applyMinimumSize();
    m_window.resize(size);
    m_window.move(workArea.center() - m_window.rect().center());
    if (m_window.width() < MainWindow::kMinimumWidth || m_window.height() < MainWindow::kMinimumHeight)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    else
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
}

// ---------------------------------------------------------------------------------------------------------------
// First-run screen

void StartUpSequence::confirmFirstRun()
{
    struct Field
    {
        QLineEdit* edit;
        int label;
    };
    const Field fields[] = {{m_window.m_firstRunPage->m_userFirstNameEdit, 2},
                            {m_window.m_firstRunPage->m_userLastNameEdit, 3},
                            {m_window.m_firstRunPage->m_userEmailEdit, 6}};
    QString missing;
    for (const Field& field : fields) {
        if (field.edit->text().trimmed().isEmpty())
            missing += QStringLiteral("- ") + m_window.languageText(field.label) + kCrLf;
    }
    if (!missing.isEmpty()) {
        m_window.showInfo(m_window.languageText(8) + kCrLf + kCrLf + missing);
        return;
    }
    try {
        data::UserIdentity& user = m_window.m_settings->user();
        user.setFirstName(m_window.m_firstRunPage->m_userFirstNameEdit->text().trimmed());
        user.setLastName(m_window.m_firstRunPage->m_userLastNameEdit->text().trimmed());
        user.setEmail(m_window.m_firstRunPage->m_userEmailEdit->text().trimmed());
        m_window.m_settings->saveSettings();
        if (m_window.m_lang.databaseFile() == QStringLiteral(":memory:")) {
            const QString folder = QFileInfo(m_window.m_settings->paths().settingsFile()).absolutePath();
            m_window.m_lang.setDatabaseFile(QDir(folder).filePath(QStringLiteral("language.db")));
            m_window.m_lang.createLanguageDatabase();
        }
    } catch (const std::exception& error) {
        m_window.m_dialogs.showPlainMessage(errorText(error));
        return;
    }
    run();
}

} // namespace quorvel::ui
