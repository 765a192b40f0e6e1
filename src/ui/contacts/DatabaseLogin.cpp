/*
 * Opens, creates, resets and re-keys the encrypted contact database, talking to the user through
 * IDialogs and to the screen through IDatabaseLoginView. The store is reached through a reference
 * to a unique_ptr owned elsewhere, so replaceStore swaps the owner's store and every method reads
 * m_store afresh on each use. The password held in the store's contacts() is the shared state: the
 * create flows set it before the operation and clear it again on failure, and a non-empty value
 * means the database counts as logged in. After any database change, refreshLists rebuilds the
 * chooser and the list.
 */
#include "contacts/DatabaseLogin.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "LanguageTexts.h"
#include "PasswordStrength.h"
#include "QuorvelSettings.h"
#include "contacts/ContactOutcomeText.h"
#include "widgets/PasswordStrengthMeter.h"

#include <QFileInfo>

namespace quorvel::ui {
namespace {

} // namespace

// Holds references only; the dialogs, settings, texts, view and the store pointer must outlive
// this object.
DatabaseLogin::DatabaseLogin(IDialogs& dialogs, std::unique_ptr<data::ContactStore>& store,
                             const data::QuorvelSettings& settings, data::LanguageTexts& lang, IDatabaseLoginView& view)
    : m_dialogs(dialogs)
    , m_store(store)
    , m_settings(settings)
    , m_lang(lang)
    , m_view(view)
{
}

QString DatabaseLogin::text(TextId number) const
{
    // The language is read from settings on every call, so a language change shows up in the next
    // dialog without rebuilding anything.
    return m_lang.getText(m_settings.language(), number);
}

QString DatabaseLogin::contactsDb() const
{
    return m_settings.paths().contactsDb();
}

// Returns true only when a password is already held or a typed one opens the file; false on a
// missing store, missing file, cancel or a failed open.
bool DatabaseLogin::openContactDatabase()
{
    if (!m_store)
        return false;
    // The path is set before any check so that later calls, including createNewDatabase from the
    // missing-file branch, act on the current settings path.
    m_store->contacts().setContactsDatabase(contactsDb());

    if (!QFileInfo(contactsDb()).isFile()) {
        const DatabaseMissingChoice choice
            = m_dialogs.askDatabaseMissing({text(TextId::DatabaseNotFound), text(TextId::CreateNewDatabase),
                                            text(TextId::RestoreDatabase), text(TextId::Cancel)});
        if (choice == DatabaseMissingChoice::Create)
            createNewDatabase();
        else if (choice == DatabaseMissingChoice::Restore)
            m_view.restoreBackup();
        // Even after a create or restore this call reports false; the caller must ask again to get
        // an open database.
        return false;
    }

    // A held password is trusted without checking the file again.
    if (!m_store->contacts().contactsPassword().isEmpty())
        return true;

    bool open = false;
    DatabasePasswordRequest request {text(TextId::DatabaseLogin), text(TextId::Password), text(TextId::Ok),
                                     text(TextId::Cancel)};
    // A wrong password is said to be wrong, in the dialog, which stays open for another try.
    request.accept = [this](const QString& typed) { return m_store->contacts().canOpen(contactsDb(), typed).ok(); };
    request.wrongPasswordText = text(TextId::WrongPassword);
    const std::optional<QString> password = m_dialogs.askDatabasePassword(request);
    if (password) {
        m_store->contacts().setContactsPassword(*password);
        // The typed password is checked again after the dialog closes; if it fails, the held
        // password is cleared so the store never keeps one that does not open the file.
        if (m_store->contacts().canOpen(contactsDb(), *password)) {
            m_store->contacts().openLocal();
            refreshLists();
            m_view.showContactListPage();
            open = true;
        } else {
            m_dialogs.showPlainMessage(text(TextId::DatabaseNotDecrypted));
            m_store->contacts().setContactsPassword(QString());
        }
    }
    // The timeout starts on every path that reaches the dialog, including cancel and failure.
    m_view.startPasswordTimeout();
    return open;
}

// Unlike createNewDatabase, this path asks for no confirmation and always sets a new password; the
// password is held first because createEmptyDatabase encrypts with the held one.
void DatabaseLogin::createContactDatabase()
{
    if (!m_store)
        return;
    const std::optional<QString> password = askNewPassword(TextId::CreateNewDatabase, TextId::Password);
    if (!password)
        return;
    m_store->contacts().setContactsPassword(*password);
    if (createEmptyDatabase())
        m_view.startPasswordTimeout();
    else
        m_store->contacts().setContactsPassword(QString());
}

void DatabaseLogin::changeDatabasePassword()
{
    m_view.hideContactTools();
    if (!m_store)
        return;
    // Re-keying needs the current password; without one held there is nothing to re-key with.
    if (m_store->contacts().contactsPassword().isEmpty() && !openContactDatabase())
        return;

    const std::optional<QString> newPassword = askNewPassword(TextId::ChangeDbLogin, TextId::NewPassword);
    if (!newPassword)
        return;
    // Read after the check above, which may just have set it through the login dialog.
    const QString oldPassword = m_store->contacts().contactsPassword();
    const data::ContactOutcome changed = m_store->contacts().changePassword(oldPassword, *newPassword);
    if (changed) {
        m_dialogs.showInfo(text(TextId::PasswordChanged));
        return;
    }
    // A failed change may have left the file under either password, so the held one is chosen by
    // testing the file.
    holdWorkingPassword(oldPassword, *newPassword);
    showFailure(TextId::ChangeDbLogin, changed);
}

void DatabaseLogin::showFailure(TextId title, const data::ContactOutcome& outcome)
{
    MessageRequest failure;
    failure.caption = kMessageCaption;
    failure.title = text(title);
    // The message shows the generic failure line first, then the outcome's own text on the next
    // line.
    failure.text = text(TextId::ProcessFailed) + kLineBreak
        + contactOutcomeText(outcome, [this](TextId number) { return text(number); });
    failure.okText = text(TextId::Ok);
    failure.isError = true;
    m_dialogs.askMessage(failure);
}

// After a failed re-key the store keeps whichever password opens the file, or none.
void DatabaseLogin::holdWorkingPassword(const QString& oldPassword, const QString& newPassword)
{
    // Old is tried first. For example, if the file was already re-keyed before the failure, old
    // fails, new opens, and new is held; if neither opens, nothing is held and the next action
    // asks for a login.
    const QString path = contactsDb();
    if (m_store->contacts().canOpen(path, oldPassword))
        m_store->contacts().setContactsPassword(oldPassword);
    else if (m_store->contacts().canOpen(path, newPassword))
        m_store->contacts().setContactsPassword(newPassword);
    else
        m_store->contacts().setContactsPassword(QString());
}

void DatabaseLogin::resetDatabase()
{
    m_view.hideContactTools();
    if (!m_store || !confirmNewDatabase())
        return;

    const std::optional<NewPasswordEntry> entry
        = askAcceptedNewPassword(newPasswordRequest(TextId::CreateYourLogin, TextId::Password));
    if (!entry)
        return;
    // askAcceptedNewPassword hands back entries with a problem unchanged, so the check is made
    // here before anything is deleted.
    if (checkNewPassword(entry->password, entry->confirmation) != NewPasswordProblem::None) {
        m_dialogs.showPlainMessage(text(TextId::PasswordsDoNotMatch));
        return;
    }

    m_store->contacts().setContactsDatabase(contactsDb());
    const data::ContactOutcome reset = m_store->contacts().resetDatabase(entry->password);
    if (!reset)
        m_dialogs.showPlainMessage(contactOutcomeText(reset, [this](TextId number) { return text(number); }));
    // The start page, the new store and the refresh follow even when the reset reported a failure.
    m_view.showStartPage();
    replaceStore(entry->password);
    refreshLists();
}

// The old store goes only once a new one exists, so the window is never left without one.
void DatabaseLogin::replaceStore(const QString& password)
{
    std::unique_ptr<data::ContactStore> fresh = data::ContactStore::create(contactsDb(), password, m_settings, m_lang);
    if (!fresh) {
        // On failure the old store stays, now holding the new password.
        m_dialogs.showPlainMessage(QStringLiteral("Error creating PWLConnection"));
        m_store->contacts().setContactsPassword(password);
        return;
    }
    // The company list settings are carried over from the old store, so only the personal database
    // changes.
    fresh->contacts().setCompanyDatabase(m_store->contacts().companyDbPath());
    fresh->contacts().setCompanyPassword(m_store->contacts().companyPassword());
    m_store = std::move(fresh);
}

void DatabaseLogin::createNewDatabase()
{
    m_view.hideContactTools();
    if (!m_store || !confirmNewDatabase())
        return;
    // Records whether this call supplied the password, so only then does success start the timeout
    // and failure clear it; a password held before this call is kept either way.
    const bool newLogin = m_store->contacts().contactsPassword().isEmpty();
    if (newLogin) {
        // Without a held password the new file would not be encrypted at all.
        const std::optional<QString> password = askNewPassword(TextId::CreateNewDatabase, TextId::Password);
        if (!password)
            return;
        m_store->contacts().setContactsPassword(*password);
    }
    if (createEmptyDatabase()) {
        if (newLogin)
            m_view.startPasswordTimeout();
    } else if (newLogin) {
        m_store->contacts().setContactsPassword(QString());
    }
}

bool DatabaseLogin::confirmNewDatabase()
{
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = text(TextId::CreateNewDatabase);
    question.text = text(TextId::CreateNewDatabaseQuestion) + kLineBreak + text(TextId::AllContactsDeletedWarning);
    question.okText = text(TextId::Yes);
    question.cancelText = text(TextId::No);
    // True only when the user picks Yes.
    return m_dialogs.askMessage(question);
}

NewPasswordRequest DatabaseLogin::newPasswordRequest(TextId title, TextId label) const
{
    NewPasswordRequest request;
    request.title = text(title);
    request.label = text(label);
    request.confirmationLabel = text(TextId::PasswordConfirmation);
    request.missingInputText = text(TextId::MissingInput);
    request.mismatchText = text(TextId::PasswordsDoNotMatch);
    request.texts = [this](TextId number) { return text(number); };
    request.userWords = userWords();
    return request;
}

QStringList DatabaseLogin::userWords() const
{
    const data::UserIdentity& user = m_settings.user();
    // The user's names, email and ID go to the strength estimate as words tied to this user.
    return {user.firstName(), user.lastName(), user.email(), user.userId()};
}

// The contact database keeps every contact's password: a weak password for it is used only when the user says so
// after seeing how soon it could be guessed; otherwise the dialog comes again.
std::optional<NewPasswordEntry> DatabaseLogin::askAcceptedNewPassword(const NewPasswordRequest& request)
{
    // The loop ends on cancel, on an entry with a problem, on a password that is not weak, or when
    // the user accepts a weak one; choosing another shows the dialog again.
    for (;;) {
        std::optional<NewPasswordEntry> entry = m_dialogs.askNewDatabasePassword(request);
        // Missing or mismatched entries are returned unchanged so the caller can report them.
        if (!entry || checkNewPassword(entry->password, entry->confirmation) != NewPasswordProblem::None)
            return entry;
        const PasswordStrength strength = PasswordStrength::estimate(entry->password, userWords());
        if (!strength.isWeak())
            return entry;
        const auto texts = [this](TextId number) { return text(number); };
        MessageRequest question;
        question.caption = kMessageCaption;
        question.title = text(TextId::WeakPasswordTitle);
        question.text = text(TextId::WeakPasswordQuestion).arg(crackTimeText(strength.secondsToCrack(), texts));
        question.okText = text(TextId::UseAnyway);
        question.cancelText = text(TextId::ChooseAnother);
        if (m_dialogs.askUseWeakPassword(question))
            return entry;
    }
}

std::optional<QString> DatabaseLogin::askNewPassword(TextId title, TextId label)
{
    NewPasswordRequest request = newPasswordRequest(title, label);
    request.okText = text(TextId::Ok);
    request.cancelText = text(TextId::Cancel);
    const std::optional<NewPasswordEntry> entry = askAcceptedNewPassword(request);
    if (!entry)
        return std::nullopt;
    // Each problem ends in a message and no password; only NewPasswordProblem::None yields the
    // password.
    switch (checkNewPassword(entry->password, entry->confirmation)) {
    case NewPasswordProblem::None:
        return entry->password;
    case NewPasswordProblem::Missing:
        m_dialogs.showPlainMessage(text(TextId::MissingInput));
        return std::nullopt;
    case NewPasswordProblem::Mismatch:
        m_dialogs.showPlainMessage(text(TextId::PasswordsDoNotMatch));
        return std::nullopt;
    }
    // Reached only by a value outside the listed cases.
    return std::nullopt;
}

// A new, empty database under the held password, listed at once.
bool DatabaseLogin::createEmptyDatabase()
{
    // Uses the password held in the store; on failure this method leaves the held password as it
    // is, and clearing it is up to the caller.
    const data::ContactOutcome created = m_store->contacts().createDatabase(contactsDb());
    if (created) {
        refreshLists();
        return true;
    }
    m_dialogs.showPlainMessage(text(TextId::ProcessFailed) + kLineBreak
                               + contactOutcomeText(created, [this](TextId number) { return text(number); }));
    return false;
}

// A new or re-opened database changes every list that shows its contacts.
// One rebuild of the working list serves both.
void DatabaseLogin::refreshLists()
{
    // Either view model may be null, and each is skipped when it is.
    data::ContactListModel* chooser = m_view.contactChooser();
    data::ContactListModel* list = m_view.contactList();
    data::ContactDatabase& contacts = m_store->contacts();
    const TextLookup texts = [this](TextId number) { return text(number); };
    // Only a chooser that exists and rebuilds without error counts as rebuilt; reportRebuild's
    // result decides this.
    const bool rebuilt = chooser && reportRebuild(contacts.refreshContactList(*chooser), m_dialogs, texts);
    // If the chooser was rebuilt and fillContactList copies it into the list, no second refresh
    // runs; if the chooser is missing, failed, or the fill returns false, the list is refreshed on
    // its own.
    if (list && !(rebuilt && contacts.fillContactList(*list)))
        reportRebuild(contacts.refreshContactList(*list), m_dialogs, texts);
}

} // namespace quorvel::ui
