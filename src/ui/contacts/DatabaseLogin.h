#pragma once

#include "TextIds.h"
#include "dialogs/IDialogs.h"

#include <memory>

namespace quorvel::data {
struct ContactOutcome;
class ContactListModel;
class QuorvelSettings;
class LanguageTexts;
class ContactStore;
} // namespace quorvel::data

namespace quorvel::ui {

// What the database flows change in the window. Every call defaults to doing nothing.
class IDatabaseLoginView
{
public:
    virtual ~IDatabaseLoginView() = default;

    // The contact list and the contact chooser; null while there is none.
    virtual data::ContactListModel* contactList() { return nullptr; }
    virtual data::ContactListModel* contactChooser() { return nullptr; }
    // The list page of the contacts screen.
    virtual void showContactListPage() { }
    virtual void showStartPage() { }
    virtual void hideContactTools() { }
    // Starts the password time-out afresh.
    virtual void startPasswordTimeout() { }
    // The tools-drawer command that restores a backup.
    virtual void restoreBackup() { }
};

// Logging in to the contact database and the flows that create, re-key and reset it. The contact-database password
// lives only in the contact store; these flows ask for it and hand it over.
//
// The store is held by its owner's slot, because a reset replaces it by a fresh one; whoever uses the store reads
// it from that slot afterwards.
class DatabaseLogin
{
public:
    DatabaseLogin(IDialogs& dialogs, std::unique_ptr<data::ContactStore>& store, const data::QuorvelSettings& settings,
                  data::LanguageTexts& lang, IDatabaseLoginView& view);

    // True when the contact database is open with a held password; asks for the password when none is held and
    // offers to create or restore a missing database (then false: the caller asks again later).
    bool openContactDatabase();
    // First start without a contact database: asks for a new password and creates the database under it.
    void createContactDatabase();
    // Re-encrypts the contact database under a new password.
    void changeDatabasePassword();
    // After a confirmation, replaces the contact database by a new one holding the starting contact.
    void resetDatabase();
    // After a confirmation, replaces the contact database by an empty one under the held password, asking for a new
    // password first when none is held.
    void createNewDatabase();

private:
    QString text(TextId number) const;
    QString contactsDb() const;
    std::optional<QString> askNewPassword(TextId title, TextId label);
    // A new-password request with the given title and label and the common confirmation and refusal texts.
    NewPasswordRequest newPasswordRequest(TextId title, TextId label) const;
    // The new-password dialog until its entry is strong enough or the user keeps a weak one; nothing when cancelled.
    std::optional<NewPasswordEntry> askAcceptedNewPassword(const NewPasswordRequest& request);
    // The user's names and addresses, easy to guess inside a password.
    QStringList userWords() const;
    bool confirmNewDatabase();
    bool createEmptyDatabase();
    void refreshLists();
    void showFailure(TextId title, const data::ContactOutcome& outcome);
    void holdWorkingPassword(const QString& oldPassword, const QString& newPassword);
    void replaceStore(const QString& password);

    IDialogs& m_dialogs;
    std::unique_ptr<data::ContactStore>& m_store;
    const data::QuorvelSettings& m_settings;
    data::LanguageTexts& m_lang;
    IDatabaseLoginView& m_view;
};

} // namespace quorvel::ui
