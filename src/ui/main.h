#pragma once

#include "DatabaseLogin.h"
#include "Dialogs.h"
#include "SettingsView.h"
#include "pages/WindowContext.h"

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
} // namespace quorvel::data

namespace quorvel::ui {

class TActionRect;
class TWindowContactsHost;
class TContactChooserDrawer;
class TContactToolsDrawer;
class TContactsPage;
class TDecryptPage;
class TDecryptedContentPage;
class TEncryptPage;
class TEncryptedContentPage;
class TExportUserPage;
class TFirstRunPage;
class TFirstStartPage;
class TInfoPage;
class TPortableCopy;
class TProgressPage;
class TSettingsPage;
class TSlideStack;
class TStartPage;

// What the window takes from outside besides the language texts and the dialogs; tests replace single parts.
struct TForm1Options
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

// The main window: owns the settings object and the contact store, shows every screen as a page of TabControl1,
// and runs the start-up sequence, the navigation, the language texts and the shutdown.
class TForm1 : public QMainWindow, public IWindowContext, private data::ISettingsView, private IDatabaseLoginView
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 853;
    static constexpr int kDesignHeight = 600;
    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;
    static constexpr int kColumnWidth = 1024;

    // Runs the start-up sequence, which shows the window.
    TForm1(data::LanguageTexts& lang, IDialogs& dialogs, TForm1Options options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- operations other screens use ------------------------------------------------------------------------------
    void ApplyLanguage();
    void UpdateFolderInfo();
    void ResetWorkScreens();
    void OpenFileByType(const QString& path);
    bool ImportCompanyList(const QString& path);
    bool OpenContactDatabase();
    void ShowInfo(const QString& text);
    static void HighlightButton(QWidget* control);
    static void UnhighlightButton(QWidget* control);
    // The program line: name, build, version and build date.
    QString ProgramLine() const;
    // The filter of the contact-list open dialog.
    QString PwlFilter() const { return m_pwlFilter; }

    // --- IWindowContext ---------------------------------------------------------------------------------------------
    QString Text(int number) const override;
    IDialogs& Dialogs() override { return m_dialogs; }
    data::QuorvelSettings* Settings() override { return m_settings.get(); }
    data::ContactStore* Store() override { return m_store.get(); }

    // --- controls ---------------------------------------------------------------------------------------------------
    QWidget* ToolBar1;
    TActionRect* BTN_Home;
    TActionRect* BM_Encrypt;
    TActionRect* BM_Decrypt;
    TActionRect* BT_ContactsMenue;
    TActionRect* BT_About;
    TActionRect* BTN_AppSettings;
    QLabel* Label9;
    TSlideStack* TabControl1;
    QTimer* Timer1;

    TStartPage* Tab_Start;
    TEncryptPage* Tab_Encrypt;
    TDecryptPage* Tab_Decrypt;
    TDecryptedContentPage* Tab_decrypted_content;
    TProgressPage* Tab_Progress;
    TEncryptedContentPage* Tab_encrypted_content;
    TContactsPage* Tab_Contacts;
    TFirstStartPage* Tab_FirstStart;
    TSettingsPage* Tab_Settings;
    TExportUserPage* Tab_ExportUser;
    TFirstRunPage* Tab_FirstRun;
    TInfoPage* Tab_Info;
    TContactChooserDrawer* MultiView2;
    TContactToolsDrawer* MV_ContactTools;

    // --- encrypt and decrypt screens, file information, voice notes ---
    class TEngineSlot* EngineSlot; // the one engine of both screens and its result handler
    class TContactChooser* Chooser; // the drawer MultiView2 with ListView5

    // --- contacts screen, sharing, import, password generator ---
    DatabaseLogin* Login() { return m_login.get(); }
    // The window's part of the contacts screen: navigation, login, company-list install, the file manager.
    TWindowContactsHost& ContactsHost() { return *m_contactsHost; }
    // The missing-database dialog's restore: the tools-drawer command that restores a backup.
    void RestoreBackup() override;

    // --- settings screen and portable copies ---
    TPortableCopy* PortableCopy;

public slots:
    void BTN_HomeClick();
    void RoundRect1Click();
    void RoundRect2Click();
    void BT_ContactsClick();
    void BT_AboutClick();
    void BTN_AppSettingsClick();
    void lbl_folderinfoClick();
    void TabControl1Change(int index);
    void Timer1Timer();
    void CB_Lang_startChange(int index);
    // Confirms the first-run screen.
    void BTN_FirstRunConfirmClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The start-up sequence; also run again when the first-run screen is confirmed.
    void FormCreate();
    void runStartUp();
    // The shutdown sequence; runs once.
    void FormClose();
    void FormResize();

    void buildWindow();
    QWidget* buildToolBar();
    // Disabled until settings exist; dimmed so that it also looks disabled.
    void SetToolBarEnabled(bool enabled);
    void connectHandlers();
    void wipeAtExit(const QString& folder);
    void applyWindowSize();
    void applyMinimumSize();
    void prepareDecryptScreen();
    void fillUserBlock();
    void fillLanguageBoxes();
    QString contactsDatabasePath() const;
    QString aboutText() const;

    // data::ISettingsView
    void setCopyToPcVisible(bool visible) override;
    void showIdentity(const QString& firstName, const QString& lastName, const QString& email, bool portable) override;
    void showDocumentsFolder(const QString& folder) override;
    void setLanguageList(const QStringList& languages) override;
    void selectLanguage(data::LanguageBox box, const QString& language) override;
    void applyLanguage() override { ApplyLanguage(); }

    // IDatabaseLoginView
    data::ContactListModel* ContactList() override;
    data::ContactListModel* ContactChooser() override;
    void ShowContactListPage() override;
    void ShowStartPage() override;
    void HideContactTools() override;
    void StartPasswordTimeout() override;

    data::LanguageTexts& m_lang;
    IDialogs& m_dialogs;
    TForm1Options m_options;
    std::unique_ptr<platform::IKnownFolders> m_ownFolders;
    const platform::IKnownFolders* m_folders;
    PlainMessageSink m_storeMessages;

    std::unique_ptr<data::QuorvelSettings> m_settings;
    std::unique_ptr<data::ContactStore> m_store;
    std::unique_ptr<DatabaseLogin> m_login;

    QString m_pwlFilter;
    bool m_settingsFound = false;
    bool m_closed = false;

    // --- encrypt and decrypt screens, file information, voice notes ---
    void buildWorkflows();

    // --- contacts screen, sharing, import, password generator ---
    std::unique_ptr<TWindowContactsHost> m_contactsHost;

    // --- settings screen and portable copies ---
};

} // namespace quorvel::ui
