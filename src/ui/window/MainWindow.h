#pragma once

#include "SettingsView.h"
#include "contacts/DatabaseLogin.h"
#include "dialogs/IDialogs.h"
#include "window/IWindowContext.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace quorvel::platform {
class IKnownFolders;
}

namespace quorvel::data {
class QuorvelSettings;
class LanguageTexts;
class ContactStore;
struct ContactOutcome;
} // namespace quorvel::data

namespace quorvel::ui {

class ActionButton;
class ContactChooser;
class EngineSlot;
class WindowContactsHost;
class WindowProfile;
class StartUpSequence;
class WindowFileOpener;
class WindowSettingsView;
class ContactChooserDrawer;
class ContactToolsDrawer;
class ContactsPage;
class DecryptPage;
class DecryptResultPage;
class EncryptPage;
class EncryptResultPage;
class ShareContactsPage;
class FirstRunPage;
class FirstStartPage;
class AboutPage;
class PortableCopy;
class ProgressPage;
class SettingsPage;
class SlideStack;
class StartPage;

// What the window takes from outside besides the language texts and the dialogs; tests replace single parts.
struct MainWindowOptions
{
    // The contact-database password is forgotten this long after the contacts screen was left.
    int passwordTimeoutMs = 180000;
    // The per-user folders; null takes the platform's own.
    const platform::IKnownFolders* folders = nullptr;
    // Wipes the decrypted-files folder at start and at exit; empty takes the secure wipe.
    std::function<bool(const QString& folder)> wipeFolder;
    // Whether the current user has a file type registered to this program; empty asks the desktop.
    std::function<bool(const QString& extension)> isFileTypeRegistered;
    // The clock that names the folders of decrypted packages; empty takes the local time.
    std::function<QDateTime()> clock;
    // The command-line arguments after the program name.
    QStringList arguments;
    // Page transitions slide; tests switch it off to see each page at once.
    bool animations = true;
};

// The main window: owns the settings object and the contact store, shows every screen as a page of m_pages,
// runs the start-up and shutdown sequences and the navigation between the pages.
class MainWindow : public QMainWindow, public IWindowContext, private IDatabaseLoginView
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 853;
    static constexpr int kDesignHeight = 600;
    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;
    static constexpr int kColumnWidth = 1024;
    // The program's version and build date, shown until the settings give their own.
    static inline const QString kProgramVersion = QStringLiteral("2.3.0.2");
    static inline const QString kBuildDate = QStringLiteral("2022-05-04");

    // Runs the start-up sequence, which shows the window.
    MainWindow(data::LanguageTexts& lang, IDialogs& dialogs, MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;
    // True when the start-up failed before the window was shown (the error has been shown): the program ends.
    bool startFailed() const;

    // --- operations other screens use ------------------------------------------------------------------------------
    void applyLanguageTexts();
    void updateFolderInfo();
    void resetWorkScreens();
    void openFileByType(const QString& path);
    // Files from the command line or a later start: a package or list opens on its screen, the rest are attached.
    void openFiles(const QStringList& paths);
    // Shows the window above the others, as a later start of the program expects.
    void bringToFront();
    data::ContactOutcome importCompanyList(const QString& path);
    bool openContactDatabase();
    void showInfo(const QString& text);
    static void highlightButton(QWidget* control);
    static void unhighlightButton(QWidget* control);
    // The program line: name, build, version and build date.
    QString programLine() const;
    // The filter of the contact-list open dialog.
    QString contactListFilter() const { return m_pwlFilter; }

    // --- IWindowContext ---------------------------------------------------------------------------------------------
    using IWindowContext::languageText;
    QString languageText(int number) const override;
    IDialogs& userDialogs() override { return m_dialogs; }
    data::QuorvelSettings* settings() override { return profileSettings(); }
    data::ContactStore* store() override;

    // --- the window's parts, for the workflows that span pages -------------------------------------------------------
    DatabaseLogin* login();
    // The window's part of the contacts screen: navigation, login, company-list install, the file manager.
    WindowContactsHost& contactsHost() { return *m_contactsHost; }
    // The missing-database dialog's restore: the tools-drawer command that restores a backup.
    void restoreBackup() override;
    // Whether the settings of a confirmed first run were found: the window is ready for work.
    bool hasProfile() const;
    // Brings one of the window's pages to the front at once (no slide).
    void showPage(QWidget* page);
    // Disabled until settings exist; dimmed so that it also looks disabled.
    void setToolBarEnabled(bool enabled);
    // The contacts buttons of the tool bar and the start page.
    void setContactsVisible(bool visible);
    void clearStatusLine();
    // The contacts screen's list (not its form) and the contacts in it, from the store.
    void showContactListPage() override;
    void refreshContactList();
    // The decrypt screen as its button leaves it: the paste button only with text to paste, no old result.
    void prepareDecryptScreen();
    // The first size and place: 800 × 600 centred where the screen offers that much, else maximised.
    void placeOnScreen();

public slots:
    void goHome();
    void openEncryptScreen();
    void openDecryptScreen();
    void openContacts();
    void openAbout();
    void openSettings();
    void revealEncryptedFolder();
    void onPageChanged(int index);
    void forgetContactsPassword();
    void onFirstRunLanguageChosen(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The shutdown sequence; runs once.
    void shutDown();
    // Asks before a close would lose running work or an unsent message.
    bool confirmClose();
    void fitPageColumn();

    void buildWindow();
    QWidget* buildToolBar();
    // Ctrl+Q, Ctrl+Enter, Ctrl+O, Ctrl+V and F1; each only where its screen is shown (see WindowShortcuts).
    void installShortcuts();
    // Ctrl+O: the decrypt screen's open dialog, from any screen of a ready window.
    void openPackageByKey();
    // F1: the help of the shown screen; where a screen has none, the About page.
    void showHelp();
    // While a drawer covers the window, the keys of the screen below it stay silent.
    bool drawerOpen() const;
    void connectHandlers();
    void applyMinimumSize();

    // IDatabaseLoginView
    data::ContactListModel* contactList() override;
    data::ContactListModel* contactChooser() override;
    void showStartPage() override;
    void hideContactTools() override;
    void startPasswordTimeout() override;

    data::QuorvelSettings* profileSettings() const;

    data::LanguageTexts& m_lang;
    IDialogs& m_dialogs;
    MainWindowOptions m_options;
    std::unique_ptr<platform::IKnownFolders> m_ownFolders;
    const platform::IKnownFolders* m_folders;
    std::unique_ptr<WindowSettingsView> m_settingsView;
    // The settings object, the contact store and the login of the running start.
    std::unique_ptr<WindowProfile> m_profile;

    QString m_pwlFilter;
    bool m_closed = false;

    // --- controls ---------------------------------------------------------------------------------------------------
    QWidget* m_toolBar;
    ActionButton* m_homeButton;
    ActionButton* m_encryptToolButton;
    ActionButton* m_decryptToolButton;
    ActionButton* m_contactsToolButton;
    ActionButton* m_aboutToolButton;
    ActionButton* m_settingsToolButton;
    QLabel* m_statusBarLabel;
    SlideStack* m_pages;
    QTimer* m_passwordTimer;

    StartPage* m_startPage;
    EncryptPage* m_encryptPage;
    DecryptPage* m_decryptPage;
    DecryptResultPage* m_decryptedContentPage;
    ProgressPage* m_progressPage;
    EncryptResultPage* m_encryptedContentPage;
    ContactsPage* m_contactsPage;
    FirstStartPage* m_firstStartPage;
    SettingsPage* m_settingsPage;
    ShareContactsPage* m_exportUserPage;
    FirstRunPage* m_firstRunPage;
    AboutPage* m_infoPage;
    ContactChooserDrawer* m_contactChooserDrawer;
    ContactToolsDrawer* m_contactToolsDrawer;

    // --- encrypt and decrypt screens, file information, voice notes ---
    void buildWorkflows();
    EngineSlot* m_engineSlot; // the one engine of both screens and its result handler
    ContactChooser* m_contactChooser; // the drawer m_contactChooserDrawer with its list

    // --- contacts screen, sharing, import, password generator ---
    std::unique_ptr<WindowContactsHost> m_contactsHost;

    std::unique_ptr<StartUpSequence> m_startUp;
    std::unique_ptr<WindowFileOpener> m_fileOpener;

    // --- settings screen and portable copies ---
    PortableCopy* m_portableCopy;
};

} // namespace quorvel::ui
