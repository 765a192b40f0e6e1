#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

namespace quorvel::data {
class QuorvelSettings;
}

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TClickLabel;
class TSlideStack;
class TSvgIcon;

// The settings screen: the user's identity and language, and the application settings in five blocks.
class TSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit TSettingsPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_Settings;
    TActionRect* RoundRect21;
    QLabel* lbl_ShowUserSettings;
    TActionRect* RoundRect22;
    QLabel* lbl_ShowAppSettings;
    TActionRect* RoundRect11;
    QLabel* lbl_USB_Clone;
    TActionRect* BTN_CreatePC_Clone;
    QLabel* lbl_PC_Clone;
    TSlideStack* TabControl2;

    // Tab_PersonalSettings
    QWidget* Tab_PersonalSettings;
    QLabel* lbl_usersettings;
    QLabel* lbl_useraccount;
    QWidget* LY_Userdetails;
    QLabel* lbl_userinfo;
    QLabel* lbl_Language;
    QComboBox* cboLlanguage2;

    // Tab_AppSettings
    QWidget* Tab_AppSettings;
    QScrollArea* VertScrollBox5;
    QWidget* Ly_shredder;
    QLabel* L_Shredder;
    QCheckBox* Chk_B_DeleteAtStart;
    QCheckBox* Chk_B_DeleteAtEnd;
    TActionRect* B_Wipe;
    TActionRect* RectOpenDecryptedFiles;
    QWidget* LY_Storage;
    QLabel* lbl_FileStorage;
    TActionRect* Rectangle44;
    QLabel* lbl_DocumentsCaption;
    TActionRect* Rectangle42;
    TSvgIcon* Path8;
    QLabel* lbl_documentsText;
    QLabel* lbl_settingspath;
    TActionRect* Rectangle43;
    TSvgIcon* Path10;
    QLabel* lbl_settingsSettingsIni;
    QWidget* LY_FileAss;
    QLabel* lbl_FileAssTitle;
    QCheckBox* CHKB_AESF;
    QCheckBox* CHK_PWLF;
    QWidget* LY_Tools;
    QLabel* Lbl_tools;
    TActionRect* BT_ResetDB;
    TActionRect* LY_ResetDB;
    QLabel* lbl_DeleteDB;
    TActionRect* R_DBBAckup;
    QWidget* Ly_quorvel;
    QLabel* Label7;
    TActionRect* Rect_update2;
    QLabel* L_Version;
    TClickLabel* lbl_installationstype;
    TSvgIcon* Path15;

    // Refreshes the page from the settings object: identity, version and installation lines, folders.
    void FillSettingsScreen();
    // The accessible names this page gives its fields; run after the language texts were applied.
    void ApplyTexts();
    // The secure wipe behind "wipe now"; the window hands in the one it uses at start and exit.
    void SetWipeFolder(std::function<bool(const QString& folder)> wipe) { m_wipeFolder = std::move(wipe); }
    // Shows the desktop's registrations in the two association boxes; leaving a box applies a changed state.
    void ShowFileAssociations(bool packages, bool contactLists);

signals:
    // A language was chosen here; the window applies it through the first-run box.
    void languageChosen(int index);
    // Wipe now changed the decrypted-files folder.
    void decryptedFilesChanged();

public slots:
    void RoundRect21Click();
    void RoundRect22Click();
    void cboLlanguage2Change(int index);
    void Chk_B_DeleteAtStartChange(bool checked);
    void Chk_B_DeleteAtEndChange(bool checked);
    void B_WipeClick();
    void RectOpenDecryptedFilesClick();
    void Rectangle42Click();
    void Rectangle43Click();
    void Rectangle44Click();
    void lbl_installationstypeClick();
    void BT_UpdateCheckClick();
    void CHKB_AESFExit();
    void CHK_PWLFExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isShowing() const;
    void saveSettings();
    bool wipeWithWaitWindow(const QString& folder);
    void showFolder(const QString& folder);
    void applyAssociation(QCheckBox* box, bool& applied, bool contactLists);

    QWidget* buildPersonalPage();
    QWidget* buildAppPage();
    QWidget* makeBlock(const QString& name, QLabel*& title, const QString& titleName, QWidget* parent);

    IWindowContext& m_context;
    std::function<bool(const QString& folder)> m_wipeFolder;
    // The state each association box last showed of the desktop (start-up) or applied to it.
    bool m_packagesApplied = false;
    bool m_contactListsApplied = false;
};

// The address of the maker's update page for the program version and the current language.
QString UpdatePageAddress(const data::QuorvelSettings& settings);
// Opens the maker's web site, respectively a new mail to the maker; an address of another kind is not opened.
void OpenMakerWeb(const data::QuorvelSettings& settings);
void OpenMakerMail(const data::QuorvelSettings& settings);

} // namespace quorvel::ui
