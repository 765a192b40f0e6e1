#pragma once

#include <QString>

#include <memory>

namespace quorvel::platform {
class IKnownFolders;
}

namespace quorvel::data {
class ContactStore;
class ISettingsView;
class LanguageTexts;
class QuorvelSettings;
} // namespace quorvel::data

namespace quorvel::ui {

class DatabaseLogin;
class IDatabaseLoginView;
class IDialogs;

// The profile the window works with: the settings object, the contact store and the contact-database login. Each
// start builds them anew from the folders; the store refers to the settings object and the login to both, so
// they are released in the opposite order.
class WindowProfile
{
public:
    struct Sources
    {
        data::LanguageTexts& lang;
        IDialogs& dialogs;
        const platform::IKnownFolders& folders;
        data::ISettingsView* view;
        IDatabaseLoginView& loginView;
    };

    explicit WindowProfile(const Sources& sources);
    ~WindowProfile();
    WindowProfile(const WindowProfile&) = delete;
    WindowProfile& operator=(const WindowProfile&) = delete;

    // New settings (the deployment's values, the program's version, English until the file says otherwise), an
    // empty contact store and its login; nothing is read from the settings file yet.
    void load(const QString& version, const QString& buildDate);
    void release();

    data::QuorvelSettings* settings() const { return m_settings.get(); }
    data::ContactStore* store() const { return m_store.get(); }
    DatabaseLogin* login() const { return m_login.get(); }

    // Whether the settings file of a confirmed first run was found.
    bool settingsFound() const { return m_settingsFound; }
    void setSettingsFound(bool found) { m_settingsFound = found; }

private:
    Sources m_sources;
    std::unique_ptr<data::QuorvelSettings> m_settings;
    std::unique_ptr<data::ContactStore> m_store;
    std::unique_ptr<DatabaseLogin> m_login;
    bool m_settingsFound = false;
};

} // namespace quorvel::ui
