#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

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

public slots:
    void RoundRect21Click();
    void RoundRect22Click();

private:
    QWidget* buildPersonalPage();
    QWidget* buildAppPage();
    QWidget* makeBlock(const QString& name, QLabel*& title, const QString& titleName, QWidget* parent);

    IWindowContext& m_context;
};

} // namespace quorvel::ui
