/*
 * Drives the main window's start. runSteps empties the window and loads the profile and settings,
 * then shows either the first-run page or the stored profile. It then places and shows the window,
 * and opens any files named on the command line. run catches a settings error or any
 * std::exception, shows it as a plain message, and records whether the window was still hidden.
 * confirmFirstRun checks the required entries, saves them, and puts the language database into a
 * file if it has none. It then calls run again. All steps share the window, the profile and the
 * Parts handed to the constructor.
 */
#include "window/StartUpSequence.h"

#include "ContactStore.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "WorkerThreads.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/DatabaseLogin.h"
#include "dialogs/FailureText.h"
#include "settings/SettingsPage.h"
#include "widgets/Theme.h"
#include "window/FirstRunPage.h"
#include "window/MainWindow.h"
#include "window/StartPage.h"
#include "window/WindowProfile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>

namespace quorvel::ui {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A path of thousands of characters would fill the screen; its start and its end say which one it is.
QString shortenedText(const QString& text)
{
    constexpr int kKept = 240;
    // Texts of up to 480 characters pass unchanged. A 1000-character path keeps its first and last
    // 240 characters with " … " between them, 483 characters in all.
    return text.size() <= 2 * kKept ? text : text.left(kKept) + QStringLiteral(" … ") + text.right(kKept);
}

} // namespace

StartUpSequence::StartUpSequence(const Parts& parts)
    : m_parts(parts)
    , m_window(parts.window)
    , m_profile(parts.profile)
{
}

void StartUpSequence::run()
{
    try {
        runSteps();
    } catch (const data::SettingsError& error) {
        // An unreachable documents folder (a stick not plugged in, a file in its place, a path too long).
        m_failedBeforeShown = !m_window.isVisible();
        m_window.userDialogs().showPlainMessage(
            m_window.languageText(TextId::DocumentsFolderUnusable) + QStringLiteral("\n\n")
            + shortenedText(failureText(error, [this](TextId id) { return m_window.languageText(id); })));
    } catch (const std::exception& error) {
        m_failedBeforeShown = !m_window.isVisible();
        m_window.userDialogs().showPlainMessage(
            shortenedText(failureText(error, [this](TextId id) { return m_window.languageText(id); })));
    }
}

void StartUpSequence::runSteps()
{
    showEmptyWindow();
    m_profile.load(MainWindow::kProgramVersion, MainWindow::kBuildDate);
    // The result of loadSettings is kept in the profile. Here it picks between the profile and the
    // first-run page, and later it decides whether command-line files are opened.
    m_profile.setSettingsFound(m_profile.settings()->loadSettings());
    if (m_profile.settingsFound())
        showProfile();
    else
        m_window.showPage(&m_parts.firstRunPage);

    m_parts.startPage.applyTexts(m_window.programLine());
    m_window.placeOnScreen();
    // The wipe of the decrypted folder runs on a worker thread, so the start does not wait for it.
    if (m_profile.settings()->deleteAtStartup())
        wipeReceivedFilesInBackground();

    QCoreApplication::processEvents();
    m_window.show();
    m_window.setContactsVisible(true);

    // Files named on the command line open only after the window is shown, and only when settings
    // were found; a first run ignores them.
    if (m_profile.settingsFound())
        m_window.openFiles(m_parts.options.arguments);

    m_parts.contactTools.hideDrawer();
    m_parts.contactTools.setDrawerWidth(0);
}

void StartUpSequence::showEmptyWindow()
{
    // Runs on every call to run, including the one after confirmFirstRun. Each start begins with
    // the portable mark hidden, the tool bar off, contacts hidden and the status line cleared.
    m_parts.startPage.showPortable(false);
    m_profile.release();

    m_window.showContactListPage();
    m_parts.settingsPage.reset();

    m_window.setToolBarEnabled(false);
    m_window.setContactsVisible(false);
    m_window.clearStatusLine();
}

void StartUpSequence::showProfile()
{
    data::QuorvelSettings& settings = *m_profile.settings();
    SettingsPage& settingsPage = m_parts.settingsPage;
    settingsPage.showProfile(settings);
    Theme::applyAppearance(forcedScheme(settings.appearance()));
    // Without a store, no company database is set, and the rest of the profile is shown as usual.
    if (m_profile.store())
        m_profile.store()->contacts().setCompanyDatabase(settings.paths().companyDb());
    m_window.updateFolderInfo();
    settingsPage.showFileAssociations(m_parts.options.isFileTypeRegistered(QStringLiteral(".aes")),
                                      m_parts.options.isFileTypeRegistered(QStringLiteral(".pwl")));
    // Outdated language data is updated before fillLanguageBoxes reads the language list at the
    // end of this method.
    if (settings.languageDataOutdated())
        settings.updateLanguageData();

    m_window.showPage(&m_parts.startPage);
    m_window.setToolBarEnabled(true);
    m_window.setContactsVisible(true);
    m_parts.startPage.showPortable(settings.portable());
    openOrCreateContactDatabase();
    fillLanguageBoxes();
}

void StartUpSequence::openOrCreateContactDatabase()
{
    const QString contactsDb = contactsDatabasePath();
    m_profile.settings()->paths().setContactsDb(contactsDb);
    // A missing contacts file is created through the login. An existing one is handed to the
    // store, when there is a store.
    if (!QFileInfo::exists(contactsDb))
        m_profile.login()->createContactDatabase();
    else if (m_profile.store())
        m_profile.store()->contacts().setContactsDatabase(contactsDb);
}

void StartUpSequence::wipeReceivedFilesInBackground()
{
    const QString folder = m_profile.settings()->paths().decryptedDir();
    // The wipe function and the folder are captured by value, because the work may run after this
    // method has returned.
    const auto wipe = m_parts.options.wipeFolder;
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
    const data::QuorvelSettings& settings = *m_profile.settings();
    // contacts.db lives in the portable settings folder or the installed one, depending on the
    // portable setting.
    const QString folder = settings.portable() ? settings.portableSettingsFolder() : settings.installedSettingsFolder();
    return QDir(folder).filePath(QStringLiteral("contacts.db"));
}

void StartUpSequence::fillLanguageBoxes()
{
    const QStringList languages = m_parts.lang.fillLanguageList();
    m_parts.firstRunPage.setLanguages(languages);
    m_parts.settingsPage.setLanguageList(languages);
    // Selecting the language runs the first-run page's language handler, which applies the texts.
    m_parts.firstRunPage.selectLanguage(m_profile.settings()->language());
    // The settings page shows the entry the first-run page ended up with, so both boxes show the
    // same language.
    m_parts.settingsPage.showLanguage(m_parts.firstRunPage.languageAt(m_parts.firstRunPage.languageIndex()));
}

// ---------------------------------------------------------------------------------------------------------------
// First-run screen

void StartUpSequence::confirmFirstRun()
{
    // Each required entry that is empty adds a dash line with its label text. If any entry is
    // missing, the user is told and nothing is saved.
    const FirstRunPage::Entries entries = m_parts.firstRunPage.entries();
    struct Field
    {
        // The reference points into entries, which lives for the whole method.
        const QString& value;
        int label;
    };
    const Field fields[] = {{entries.firstName, 2}, {entries.lastName, 3}, {entries.email, 6}};
    QString missing;
    for (const Field& field : fields) {
        if (field.value.isEmpty())
            missing += QStringLiteral("- ") + m_window.languageText(field.label) + kCrLf;
    }
    if (!missing.isEmpty()) {
        m_window.showInfo(m_window.languageText(TextId::MissingInput) + kCrLf + kCrLf + missing);
        return;
    }
    try {
        data::QuorvelSettings& settings = *m_profile.settings();
        data::UserIdentity& user = settings.user();
        user.setFirstName(entries.firstName);
        user.setLastName(entries.lastName);
        user.setEmail(entries.email);
        settings.saveSettings();
        data::LanguageTexts& lang = m_parts.lang;
        // While the language texts use the ":memory:" database file, a language.db is set beside
        // the settings file and created.
        if (lang.databaseFile() == QStringLiteral(":memory:")) {
            const QString folder = QFileInfo(settings.paths().settingsFile()).absolutePath();
            lang.setDatabaseFile(QDir(folder).filePath(QStringLiteral("language.db")));
            lang.createLanguageDatabase();
        }
    } catch (const std::exception& error) {
        m_window.userDialogs().showPlainMessage(
            failureText(error, [this](TextId id) { return m_window.languageText(id); }));
        return;
    }
    // Runs the whole start again, so the saved settings are loaded as on any later start.
    run();
}

} // namespace quorvel::ui
