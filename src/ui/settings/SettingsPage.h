#pragma once

#include "DocumentsMove.h"
#include "QuorvelSettings.h"
#include "widgets/Theme.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class ClickableLabel;
class SlideStack;
class SvgIcon;

// The settings screen: the user's identity and language, and the application settings in five blocks.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* m_settingsTitle;
    ActionButton* m_userSettingsButton;
    QLabel* m_userSettingsButtonLabel;
    ActionButton* m_appSettingsButton;
    QLabel* m_appSettingsButtonLabel;
    ActionButton* m_usbCloneButton;
    QLabel* m_usbCloneButtonLabel;
    ActionButton* m_pcCloneButton;
    QLabel* m_pcCloneButtonLabel;
    SlideStack* m_settingsPages;

    // m_userSettingsPage
    QWidget* m_userSettingsPage;
    QLabel* m_userSettingsTitle;
    QLabel* m_userAccountLabel;
    QWidget* m_userDetails;
    // The company line, shown when the organisation names one.
    QLabel* m_userInfoLabel;
    QLabel* m_firstNameLabel;
    QLineEdit* m_firstNameEdit;
    QLabel* m_lastNameLabel;
    QLineEdit* m_lastNameEdit;
    QLabel* m_emailLabel;
    QLineEdit* m_emailEdit;
    QLabel* m_userIdLabel;
    QLineEdit* m_userIdEdit;
    QLabel* m_userIdHint;
    QPushButton* m_saveIdentityButton;
    QLabel* m_identityStatus;
    QLabel* m_languageLabel;
    QComboBox* m_languageBox;

    // m_appSettingsPage
    QWidget* m_appSettingsPage;
    QScrollArea* m_appSettingsScroll;
    QWidget* m_decryptedFilesBlock;
    QLabel* m_decryptedFilesTitle;
    QCheckBox* m_deleteAtStartBox;
    QCheckBox* m_deleteAtExitBox;
    // Seal: seal what is made, accept only what is sealed.
    QWidget* m_sealBlock;
    QLabel* m_sealTitle;
    QCheckBox* m_sealOutputBox;
    QCheckBox* m_requireSealBox;
    // Appearance: follow the desktop, light or dark.
    QWidget* m_appearanceBlock;
    QLabel* m_appearanceTitle;
    QComboBox* m_appearanceBox;
    ActionButton* m_wipeButton;
    ActionButton* m_showDecryptedFilesButton;
    QWidget* m_storageBlock;
    QLabel* m_storageTitle;
    ActionButton* m_changeDocumentsFolderButton;
    QLabel* m_documentsCaption;
    ActionButton* m_documentsFolderLink;
    SvgIcon* m_documentsFolderIcon;
    QLabel* m_documentsPath;
    QLabel* m_settingsCaption;
    ActionButton* m_settingsFolderLink;
    SvgIcon* m_settingsFolderIcon;
    QLabel* m_settingsPath;
    QWidget* m_fileAssociationBlock;
    QLabel* m_fileAssociationTitle;
    QCheckBox* m_packageFilesBox;
    QCheckBox* m_contactListFilesBox;
    QWidget* m_contactDatabaseBlock;
    QLabel* m_contactDatabaseTitle;
    ActionButton* m_newDatabaseButton;
    ActionButton* m_newDatabaseLink;
    QLabel* m_newDatabaseLabel;
    ActionButton* m_backupDatabaseButton;
    QWidget* m_programBlock;
    QLabel* m_programTitle;
    ActionButton* m_updateButton;
    QLabel* m_versionLabel;
    ClickableLabel* m_installationTypeLink;
    SvgIcon* m_portableIcon;

    // Refreshes the page from the settings object: identity, version and installation lines, folders.
    // The switches as the settings file stored them, set without running their handlers.
    void showStoredSwitches(const data::QuorvelSettings& settings);
    void fillFromSettings();
    // Puts the user's names, e-mail and user ID into their fields; proposes a user ID from the names when the user
    // has none and the organisation assigns none.
    void fillIdentity();
    // The accessible names this page gives its fields; run after the language texts were applied.
    void applyTexts();
    // The secure wipe behind "wipe now"; the window hands in the one it uses at start and exit.
    void setWipeFolder(std::function<bool(const QString& folder)> wipe) { m_wipeFolder = std::move(wipe); }
    // Shows the desktop's registrations in the two association boxes; leaving a box applies a changed state.
    void showFileAssociations(bool packages, bool contactLists);

signals:
    // A language was chosen here; the window applies it through the first-run box.
    void languageChosen(int index);
    // Wipe now changed the decrypted-files folder.
    void decryptedFilesChanged();

public slots:
    void showUserSettings();
    // Checks the identity fields and keeps them in the settings file; marks what is missing or wrong.
    void saveIdentity();
    void showAppSettings();
    void selectLanguage(int index);
    void onDeleteAtStartToggled(bool checked);
    void onDeleteAtExitToggled(bool checked);
    void onSealOutputToggled(bool checked);
    void onRequireSealToggled(bool checked);
    // Keeps the chosen appearance in the settings file and shows it at once.
    void onAppearanceChosen(int index);
    void wipeDecryptedFiles();
    void showDecryptedFiles();
    void showDocumentsFolder();
    void showSettingsFolder();
    void changeDocumentsFolder();
    void showInstallationFolder();
    void openUpdatePage();
    void applyPackageAssociation();
    void applyContactListAssociation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isShowing() const;
    void saveSettings();
    bool wipeWithWaitWindow(const QString& folder);
    // After the documents folder changed: offers to move what the previous one still holds, and reports the move.
    void offerToMoveDocuments(const QString& previous, const QString& current);
    data::DocumentsMove::Outcome moveWithWaitWindow(const data::DocumentsMove& move);
    void showFolder(const QString& folder);
    void applyAssociation(QCheckBox* box, bool& applied, bool contactLists);

    QWidget* buildPersonalPage();
    QLayout* buildIdentityForm(QWidget* parent);
    void markField(QLineEdit* field, bool wrong);
    QWidget* buildAppPage();
    QWidget* makeTitledBlock(const QString& name, QLabel*& title, const QString& titleName, QWidget* parent);

    IWindowContext& m_context;
    std::function<bool(const QString& folder)> m_wipeFolder;
    // The state each association box last showed of the desktop (start-up) or applied to it.
    bool m_packagesApplied = false;
    bool m_contactListsApplied = false;
};

// The scheme the user forces, none when they follow the desktop.
std::optional<Theme::Scheme> forcedScheme(data::Appearance appearance);

// The address of the maker's update page for the program version and the current language; empty when the
// deployment configured no web address for it.
QString updatePageAddress(const data::QuorvelSettings& settings);
// The maker's web site (http or https) and mail address (one plain address) as the deployment configured them;
// empty when there is none or it is of another kind.
QString makerWebAddress(const data::QuorvelSettings& settings);
QString makerMailAddress(const data::QuorvelSettings& settings);
// Opens the maker's web site, respectively a new mail to the maker; an address of another kind is not opened.
void openMakerWeb(const data::QuorvelSettings& settings);
void openMakerMail(const data::QuorvelSettings& settings);

} // namespace quorvel::ui
