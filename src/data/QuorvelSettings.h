#pragma once

#include "Deployment.h"
#include "SettingsKeys.h"
#include "SettingsView.h"

#include <QString>

#include <stdexcept>

namespace quorvel::platform {
class IKnownFolders;
}

namespace quorvel::data {

class QuorvelSettings;
class LanguageTexts;

class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A settings file that exists but cannot be read; says what failed, where and why. Not a SettingsError:
// the documents folder is not to blame.
class SettingsFileError : public std::runtime_error
{
public:
    explicit SettingsFileError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The user's identity: names, e-mail and user ID as the user entered them, company from the organisation values. An
// organisation that assigns a user ID decides it; the user's own choice counts only without one.
class UserIdentity
{
public:
    QString firstName() const { return m_firstName; }
    QString lastName() const { return m_lastName; }
    QString email() const { return m_email; }
    QString company() const { return m_company; }
    QString userId() const { return m_organisationUserId.isEmpty() ? m_ownUserId : m_organisationUserId; }
    // The user ID the user chose (kept in the settings file); empty when none.
    QString ownUserId() const { return m_ownUserId; }
    // True when the organisation assigns the user ID, which the user then cannot change.
    bool userIdFromOrganisation() const { return !m_organisationUserId.isEmpty(); }

    void setFirstName(const QString& value) { m_firstName = value; }
    void setLastName(const QString& value) { m_lastName = value; }
    void setEmail(const QString& value) { m_email = value; }
    void setOwnUserId(const QString& value) { m_ownUserId = value; }

private:
    friend class QuorvelSettings;
    QString m_firstName;
    QString m_lastName;
    QString m_email;
    QString m_company;
    QString m_organisationUserId;
    QString m_ownUserId;
};

// The folder set of one layout; absolute paths with '/' separators and no trailing separator.
class AppFolders
{
public:
    explicit AppFolders(const platform::IKnownFolders& folders)
        : m_folders(folders)
    {
    }

    // Installed layout: root is the documents root (empty: documents folder/Quorvel), settings go to the
    // application-data folder. Portable layout: root is the program folder holding "Settings" and "Documents".
    // Creates the folders; throws SettingsError when one cannot be created. Leaves ContactsDb alone.
    void setupFolders(const QString& root, bool portable);

    QString documentsDir() const { return m_documentsDir; }
    QString backupDir() const { return m_backupDir; }
    QString decryptedDir() const { return m_decryptedDir; }
    QString encryptedDir() const { return m_encryptedDir; }
    QString exportDbDir() const { return m_exportDbDir; }
    QString incomingDir() const { return m_incomingDir; }
    QString tempDir() const { return m_tempDir; }
    QString settingsFile() const { return m_settingsFile; }
    QString companyDb() const { return m_companyDb; }
    QString contactsDb() const { return m_contactsDb; }

    void setSettingsFile(const QString& value) { m_settingsFile = value; }
    void setCompanyDb(const QString& value) { m_companyDb = value; }
    void setContactsDb(const QString& value) { m_contactsDb = value; }

private:
    const platform::IKnownFolders& m_folders;
    QString m_documentsDir;
    QString m_backupDir;
    QString m_decryptedDir;
    QString m_encryptedDir;
    QString m_exportDbDir;
    QString m_incomingDir;
    QString m_tempDir;
    QString m_settingsFile;
    QString m_companyDb;
    QString m_contactsDb;
};

// The one settings object: layout, identity, language, wipe flags, organisation values and deployment
// configuration, kept in "localsettings.ini" (organisation values and deployment configuration never are).
class QuorvelSettings
{
public:
    // Version of the language content this build carries, times 10000. Raise it with every new or changed text:
    // an existing language database is rebuilt only when its recorded version differs.
    static constexpr qint64 kBuiltInLanguageVersion = 23200;

    // The view receives what the window has to show; null shows nothing. Installs itself as the recovery of the
    // language lookup for its lifetime.
    QuorvelSettings(LanguageTexts& lang, const platform::IKnownFolders& folders, ISettingsView* view = nullptr);
    ~QuorvelSettings();
    QuorvelSettings(const QuorvelSettings&) = delete;
    QuorvelSettings& operator=(const QuorvelSettings&) = delete;

    AppFolders& paths() { return m_paths; }
    const AppFolders& paths() const { return m_paths; }
    UserIdentity& user() { return m_user; }
    const UserIdentity& user() const { return m_user; }

    // Finds the settings (portable copy first, then installed), sets up the folders and reads the file; true when
    // settings with a complete identity were found. Afterwards a language database exists.
    bool loadSettings();
    // Reads the portable settings file if there is one, else the installed one.
    bool readSettingsFile();
    // Reads this settings file into the object; true when it holds a complete identity. False when there is no such
    // file; throws SettingsFileError when it is there but cannot be read.
    bool readSettingsFile(const QString& file);
    // Writes "localsettings.ini" into the settings folder of the current layout; throws SettingsError.
    void saveSettings();
    // The same, for callers that show a failure rather than pass it on: empty when saved, else what failed, where and
    // why.
    [[nodiscard]] QString trySaveSettings();
    // What the settings file would hold now.
    StoredSettings stored() const;
    // Chooses the language database (portable, installed, else a new installed one) and fills the language boxes.
    void openLanguageDatabase();

    // Whether the language database is older or newer than the content of this build.
    bool languageDataOutdated() const;
    // Rebuilds the current language database, records the built-in version, saves and re-opens the database.
    void updateLanguageData();

    static bool isValidUserId(const QString& userId);

    void setOrganisationValues(const QString& company, const QString& userId, const QString& companyKey,
                               const QString& serviceKey, const QString& serviceKeyCaption);
    // Takes organisation values, built-in contact passwords and maker addresses from the deployment file.
    void applyDeployment(const DeploymentConfig& config);

    QString language() const { return m_language; }
    qint64 languageVersion() const { return m_languageVersion; }
    bool portable() const { return m_portable; }
    bool deleteAtStartup() const { return m_deleteAtStartup; }
    bool deleteAtExit() const { return m_deleteAtExit; }
    // New packages and texts carry a seal (on unless the user turned it off for a peer that cannot cope).
    bool sealOutput() const { return m_sealOutput; }
    // Opening refuses packages and texts without a seal.
    bool requireSeal() const { return m_requireSeal; }
    Appearance appearance() const { return m_appearance; }
    QString version() const { return m_version; }
    QString buildDate() const { return m_buildDate; }
    QString companyKey() const { return m_deployment.companyKey; }
    QString serviceKey() const { return m_deployment.serviceKey; }
    QString serviceKeyCaption() const { return m_deployment.serviceKeyCaption; }
    QString globalTestKey() const { return m_deployment.globalTestKey; }
    QString resetContactKey() const { return m_deployment.resetContactKey; }
    QString makerWeb() const { return m_deployment.makerWeb; }
    QString makerMail() const { return m_deployment.makerMail; }
    QString updateServer() const { return m_deployment.updateServer; }

    void setLanguage(const QString& value) { m_language = value; }
    void setLanguageVersion(qint64 value) { m_languageVersion = value; }
    void setPortable(bool value) { m_portable = value; }
    void setDeleteAtStartup(bool value) { m_deleteAtStartup = value; }
    void setDeleteAtExit(bool value) { m_deleteAtExit = value; }
    void setSealOutput(bool value) { m_sealOutput = value; }
    void setRequireSeal(bool value) { m_requireSeal = value; }
    void setAppearance(Appearance value) { m_appearance = value; }
    void setVersion(const QString& value) { m_version = value; }
    void setBuildDate(const QString& value) { m_buildDate = value; }

    // Layout folders and files, derived from the known folders.
    QString portableSettingsFolder() const;
    QString installedSettingsFolder() const;
    // The settings folder the program loads from: the portable one when a settings file is there, else the
    // installed one. It names the user profile a running window holds.
    static QString profileFolder(const platform::IKnownFolders& folders);

private:
    void ensureLanguageDatabase(const QString& settingsFolder);
    void fillLanguageBoxes();

    LanguageTexts& m_lang;
    const platform::IKnownFolders& m_folders;
    ISettingsView m_silentView;
    ISettingsView& m_view;
    AppFolders m_paths;
    UserIdentity m_user;
    DeploymentConfig m_deployment;

    QString m_buildDate = QStringLiteral("2022-05-04");
    QString m_version = QStringLiteral("2.3.0.2");
    QString m_language = QStringLiteral("english");
    qint64 m_languageVersion = 0;
    bool m_portable = false;
    bool m_deleteAtStartup = false;
    bool m_deleteAtExit = false;
    bool m_sealOutput = true;
    bool m_requireSeal = false;
    Appearance m_appearance = Appearance::FollowDesktop;
};

} // namespace quorvel::data
