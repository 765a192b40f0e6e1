#pragma once

#include "DocumentsMove.h"
#include "QuorvelSettings.h"
#include "widgets/Theme.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class AppearanceBlock;
class ContactDatabaseBlock;
class FileAssociationBlock;
class IdentityBlock;
class ProgramBlock;
class SealBlock;
class SettingsBlock;
class ShredderBlock;
class SlideStack;
class StorageBlock;

// The settings screen: the user's identity and language, and the application settings in blocks (shredder, seal,
// appearance, storage, file associations, contact database, program). Each block loads its part of the settings
// object and saves it back; the page writes the settings file after each change and says so with settingsChanged.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(IWindowContext& context, QWidget* parent = nullptr);

    // A profile was loaded: every block shows its values (without acting on them), the language box the profile's
    // language.
    void showProfile(const data::QuorvelSettings& settings);
    // Back to the state of an empty window: the user settings sub-page selected.
    void reset();
    // showProfile() with the window's settings object, if it has one (each time the page is opened).
    void fillFromSettings();
    // Puts the user's identity into its fields.
    void fillIdentity();
    // The accessible names the blocks give their controls; run after the language texts were applied.
    void applyTexts();

    // What loading the settings shows here (see data::ISettingsView).
    void setCopyToPcOffered(bool offered);
    void showDocumentsFolder(const QString& folder);
    void setLanguageList(const QStringList& languages);
    // Selects the entry of that name (none for an empty or unknown name) without treating it as the user's choice.
    void showLanguage(const QString& language);

    // The secure wipe behind "wipe now"; the window hands in the one it uses at start and exit.
    void setWipeFolder(std::function<bool(const QString& folder)> wipe) { m_wipeFolder = std::move(wipe); }
    // Shows the desktop's registrations in the two association boxes; leaving a box applies a changed state.
    void showFileAssociations(bool packages, bool contactLists);

signals:
    // A block changed the settings object and the settings file was written (or the failure shown).
    void settingsChanged();
    // A language was chosen here; the window applies it through the first-run box.
    void languageChosen(int index);
    // Wipe now or a new documents folder changed what the folders hold.
    void decryptedFilesChanged();
    // Actions the window performs.
    void usbCloneRequested();
    void pcCloneRequested();
    void newContactDatabaseRequested();
    void contactBackupRequested();

public slots:
    void showUserSettings();
    void showAppSettings();
    // Checks the identity fields and keeps them in the settings file; marks what is missing or wrong.
    void saveIdentity();
    void wipeDecryptedFiles();
    void changeDocumentsFolder();
    void openUpdatePage();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildPersonalPage();
    QWidget* buildAppPage();
    void connectBlocks();
    void saveBlock(const SettingsBlock& block);
    bool saveSettingsFile(data::QuorvelSettings& settings);
    void selectLanguage(int index);
    bool isShowing() const;
    bool wipeWithWaitWindow(const QString& folder);
    // After the documents folder changed: offers to move what the previous one still holds, and reports the move.
    void offerToMoveDocuments(const QString& previous, const QString& current);
    data::DocumentsMove::Outcome moveWithWaitWindow(const data::DocumentsMove& move);
    void showFolder(const QString& folder);
    void showInstallationFolder();

    IWindowContext& m_context;
    std::function<bool(const QString& folder)> m_wipeFolder;
    QLabel* m_settingsTitle;
    ActionButton* m_userSettingsButton;
    ActionButton* m_appSettingsButton;
    ActionButton* m_usbCloneButton;
    ActionButton* m_pcCloneButton;
    SlideStack* m_settingsPages;
    QWidget* m_userSettingsPage;
    QWidget* m_appSettingsPage;
    QScrollArea* m_appSettingsScroll;
    IdentityBlock* m_identity;
    ShredderBlock* m_shredder;
    SealBlock* m_seal;
    AppearanceBlock* m_appearance;
    StorageBlock* m_storage;
    FileAssociationBlock* m_fileAssociations;
    ContactDatabaseBlock* m_contactDatabase;
    ProgramBlock* m_program;
    // Every block, in the order they are shown.
    QList<SettingsBlock*> m_blocks;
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
