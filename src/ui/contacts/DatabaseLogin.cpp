#include "contacts/DatabaseLogin.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "LanguageTexts.h"
#include "PasswordStrength.h"
#include "QuorvelSettings.h"
#include "widgets/PasswordStrengthMeter.h"

#include <QFileInfo>

namespace quorvel::ui {
namespace {

// Language texts of these flows.
namespace Text {
constexpr int MissingInput = 8;
constexpr int DatabaseLogin = 9;
constexpr int CreateYourLogin = 10;
constexpr int PasswordsDoNotMatch = 12;
constexpr int Cancel = 26;
constexpr int Ok = 29;
constexpr int Password = 38;
constexpr int ChangeDbLogin = 46;
constexpr int NewPassword = 48;
constexpr int CouldNotDecrypt = 72;
constexpr int PasswordConfirmation = 80;
constexpr int createNewDatabase = 96;
constexpr int AllContactsDeleted = 97;
constexpr int ReallyCreateNewDatabase = 98;
constexpr int RestoreDatabase = 99;
constexpr int Yes = 110;
constexpr int No = 111;
constexpr int PasswordChanged = 172;
constexpr int DatabaseNotFound = 198;
constexpr int WrongPassword = 472;
constexpr int ProcessFailed = 211;
} // namespace Text

} // namespace

DatabaseLogin::DatabaseLogin(IDialogs& dialogs, std::unique_ptr<data::ContactStore>& store,
                             const data::QuorvelSettings& settings, data::LanguageTexts& lang,
                             data::IMessageSink& storeMessages, IDatabaseLoginView& view)
    : m_dialogs(dialogs)
    , m_store(store)
    , m_settings(settings)
    , m_lang(lang)
    , m_storeMessages(storeMessages)
    , m_view(view)
{
}

QString DatabaseLogin::text(int number) const
{
    return m_lang.getText(m_settings.language(), number);
}

QString DatabaseLogin::contactsDb() const
{
    return m_settings.paths().contactsDb();
}

bool DatabaseLogin::openContactDatabase()
{
    if (!m_store)
        return false;
    m_store->setContactsDatabase(contactsDb());

    if (!QFileInfo(contactsDb()).isFile()) {
        const DatabaseMissingChoice choice
            = m_dialogs.askDatabaseMissing({text(Text::DatabaseNotFound), text(Text::createNewDatabase),
                                            text(Text::RestoreDatabase), text(Text::Cancel)});
        if (choice == DatabaseMissingChoice::Create)
            createNewDatabase();
        else if (choice == DatabaseMissingChoice::Restore)
            m_view.restoreBackup();
        return false;
    }

    if (!m_store->contactsPassword().isEmpty())
        return true;

    bool open = false;
    DatabasePasswordRequest request {text(Text::DatabaseLogin), text(Text::Password), text(Text::Ok),
                                     text(Text::Cancel)};
    // A wrong password is said to be wrong, in the dialog, which stays open for another try.
    request.accept = [this](const QString& typed) { return m_store->canOpen(contactsDb(), typed); };
    request.wrongPasswordText = text(Text::WrongPassword);
    const std::optional<QString> password = m_dialogs.askDatabasePassword(request);
    if (password) {
        m_store->setContactsPassword(*password);
        if (m_store->canOpen(contactsDb(), *password)) {
            m_store->openLocal();
            refreshLists();
            m_view.showContactListPage();
            open = true;
        } else {
            m_dialogs.showPlainMessage(text(Text::CouldNotDecrypt));
            m_store->setContactsPassword(QString());
        }
    }
    m_view.startPasswordTimeout();
    return open;
}

void DatabaseLogin::createContactDatabase()
{
    if (!m_store)
        return;
    const std::optional<QString> password = askNewPassword(Text::createNewDatabase, Text::Password);
    if (!password)
        return;
    m_store->setContactsPassword(*password);
    if (createEmptyDatabase())
        m_view.startPasswordTimeout();
    else
        m_store->setContactsPassword(QString());
}

void DatabaseLogin::changeDatabasePassword()
{
    m_view.hideContactTools();
    if (!m_store)
        return;
    // Re-keying needs the current password; without one held there is nothing to re-key with.
    if (m_store->contactsPassword().isEmpty() && !openContactDatabase())
        return;

    const std::optional<QString> newPassword = askNewPassword(Text::ChangeDbLogin, Text::NewPassword);
    if (!newPassword)
        return;
    const QString oldPassword = m_store->contactsPassword();
    if (m_store->changePassword(oldPassword, *newPassword)) {
        m_dialogs.showInfo(text(Text::PasswordChanged));
        return;
    }
    holdWorkingPassword(oldPassword, *newPassword);
    MessageRequest failure;
    failure.caption = kMessageCaption;
    failure.title = text(Text::ChangeDbLogin);
    failure.text = text(Text::ProcessFailed);
    failure.okText = text(Text::Ok);
    failure.isError = true;
    m_dialogs.askMessage(failure);
}

// After a failed re-key the store keeps whichever password opens the file, or none.
void DatabaseLogin::holdWorkingPassword(const QString& oldPassword, const QString& newPassword)
{
    const QString path = contactsDb();
    if (m_store->canOpen(path, oldPassword))
        m_store->setContactsPassword(oldPassword);
    else if (m_store->canOpen(path, newPassword))
        m_store->setContactsPassword(newPassword);
    else
        m_store->setContactsPassword(QString());
}

void DatabaseLogin::resetDatabase()
{
    m_view.hideContactTools();
    if (!m_store || !confirmNewDatabase())
        return;

    const std::optional<NewPasswordEntry> entry
        = askAcceptedNewPassword(newPasswordRequest(Text::CreateYourLogin, Text::Password));
    if (!entry)
        return;
    if (checkNewPassword(entry->password, entry->confirmation) != NewPasswordProblem::None) {
        m_dialogs.showPlainMessage(text(Text::PasswordsDoNotMatch));
        return;
    }

    m_store->setContactsDatabase(contactsDb());
    m_store->resetDatabase(entry->password);
    m_view.showStartPage();
    replaceStore(entry->password);
    refreshLists();
}

// The old store goes only once a new one exists, so the window is never left without one.
void DatabaseLogin::replaceStore(const QString& password)
{
    std::unique_ptr<data::ContactStore> fresh
        = data::ContactStore::create(contactsDb(), password, m_settings, m_lang, m_storeMessages);
    if (!fresh) {
        m_store->setContactsPassword(password);
        return;
    }
    fresh->setCompanyDatabase(m_store->companyDbPath());
    fresh->setCompanyPassword(m_store->companyPassword());
    m_store = std::move(fresh);
}

void DatabaseLogin::createNewDatabase()
{
    m_view.hideContactTools();
    if (!m_store || !confirmNewDatabase())
        return;
    const bool newLogin = m_store->contactsPassword().isEmpty();
    if (newLogin) {
        // Without a held password the new file would not be encrypted at all.
        const std::optional<QString> password = askNewPassword(Text::createNewDatabase, Text::Password);
        if (!password)
            return;
        m_store->setContactsPassword(*password);
    }
    if (createEmptyDatabase()) {
        if (newLogin)
            m_view.startPasswordTimeout();
    } else if (newLogin) {
        m_store->setContactsPassword(QString());
    }
}

bool DatabaseLogin::confirmNewDatabase()
{
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = text(Text::createNewDatabase);
    question.text = text(Text::ReallyCreateNewDatabase) + kLineBreak + text(Text::AllContactsDeleted);
    question.okText = text(Text::Yes);
    question.cancelText = text(Text::No);
    return m_dialogs.askMessage(question);
}

NewPasswordRequest DatabaseLogin::newPasswordRequest(int title, int label) const
{
    NewPasswordRequest request;
    request.title = text(title);
    request.label = text(label);
    request.confirmationLabel = text(Text::PasswordConfirmation);
    request.missingInputText = text(Text::MissingInput);
    request.mismatchText = text(Text::PasswordsDoNotMatch);
    request.texts = [this](int number) { return text(number); };
    request.userWords = userWords();
    return request;
}

QStringList DatabaseLogin::userWords() const
{
    const data::UserIdentity& user = m_settings.user();
    return {user.firstName(), user.lastName(), user.email(), user.userId()};
}

// The contact database keeps every contact's password: a weak password for it is used only when the user says so
// after seeing how soon it could be guessed; otherwise the dialog comes again.
std::optional<NewPasswordEntry> DatabaseLogin::askAcceptedNewPassword(const NewPasswordRequest& request)
{
    for (;;) {
        std::optional<NewPasswordEntry> entry = m_dialogs.askNewDatabasePassword(request);
        if (!entry || checkNewPassword(entry->password, entry->confirmation) != NewPasswordProblem::None)
            return entry;
        const PasswordStrength strength = PasswordStrength::estimate(entry->password, userWords());
        if (!strength.isWeak())
            return entry;
        const auto texts = [this](int number) { return text(number); };
        MessageRequest question;
        question.caption = kMessageCaption;
        question.title = text(StrengthText::WeakPasswordTitle);
        question.text = text(StrengthText::WeakPasswordQuestion).arg(crackTimeText(strength.secondsToCrack(), texts));
        question.okText = text(StrengthText::UseAnyway);
        question.cancelText = text(StrengthText::ChooseAnother);
        if (m_dialogs.askUseWeakPassword(question))
            return entry;
    }
}

std::optional<QString> DatabaseLogin::askNewPassword(int title, int label)
{
    NewPasswordRequest request = newPasswordRequest(title, label);
    request.okText = text(Text::Ok);
    request.cancelText = text(Text::Cancel);
    const std::optional<NewPasswordEntry> entry = askAcceptedNewPassword(request);
    if (!entry)
        return std::nullopt;
    switch (checkNewPassword(entry->password, entry->confirmation)) {
    case NewPasswordProblem::None:
        return entry->password;
    case NewPasswordProblem::Missing:
        m_dialogs.showPlainMessage(text(Text::MissingInput));
        return std::nullopt;
    case NewPasswordProblem::Mismatch:
        m_dialogs.showPlainMessage(text(Text::PasswordsDoNotMatch));
        return std::nullopt;
    }
    return std::nullopt;
}

// A new, empty database under the held password, listed at once.
bool DatabaseLogin::createEmptyDatabase()
{
    if (m_store->createDatabase(contactsDb())) {
        refreshLists();
        return true;
    }
    m_dialogs.showPlainMessage(text(Text::ProcessFailed));
    return false;
}

// A new or re-opened database changes every list that shows its contacts.
// One rebuild of the working list serves both.
void DatabaseLogin::refreshLists()
{
    data::ContactListModel* chooser = m_view.contactChooser();
    data::ContactListModel* list = m_view.contactList();
    const bool rebuilt = chooser && m_store->refreshContactList(*chooser);
    if (list && !(rebuilt && m_store->fillContactList(*list)))
        m_store->refreshContactList(*list);
}

} // namespace quorvel::ui
