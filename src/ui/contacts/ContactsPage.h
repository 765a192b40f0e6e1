#pragma once

#include <QWidget>

class QComboBox;
class QModelIndex;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::data {
class ContactListModel;
struct ContactOutcome;
} // namespace quorvel::data

namespace quorvel::ui {

class IContactsHost;
class IWindowContext;
class ActionButton;
class ClickableLabel;
class ContactListView;
class SlideStack;
class PasswordStrengthMeter;

// The contacts screen: the button bar, the import drop panel and three sub-pages (list, form, group members).
class ContactsPage : public QWidget
{
    Q_OBJECT

public:
    explicit ContactsPage(IWindowContext& context, QWidget* parent = nullptr);

    // The error look of a field that failed validation.
    static inline const QString kErrorStyle = QStringLiteral("fieldError");
    // The style of a field: empty for the default look, kErrorStyle for the error look.
    static QString fieldStyle(const QWidget* field);

    // Connects the handlers; the host stays for the page's life.
    void bind(IContactsHost& host);
    // Puts the language texts where the window's table does not reach (accessible names of the fields).
    void applyTexts();
    // Leaves the list without a selection and its buttons usable.
    void reset();
    // Refills the contact list and the contact chooser from the store.
    void refreshContactLists();
    // Imports a contact list by its extension: ".cpwl" (any case) as the company list, anything else through the
    // personal import dialog.
    void importListFile(const QString& path);
    // The personal import dialog for an exchange file; on OK its contacts are added to the contact database.
    void importPersonalList(const QString& path);
    // Installs a company list and says how that went.
    void importCompanyList(const QString& path);
    // The list page of the screen (the button bar stays as it is).
    void showContactList();
    // Whether the contact form is the page showing.
    bool isEditingContact() const;
    // The button bar is off while a form, the members or the whole-list share screen is open.
    void setButtonBarEnabled(bool enabled);
    // The contacts of the contact list.
    data::ContactListModel& contactListModel();

signals:
    // The form's share button: the share screen for the selected contact.
    void shareRequested();
    // The tools button: the contact tools drawer.
    void toolsRequested();

public slots:
    // Empties the contact list and the chooser and fills both again.
    void reloadContactLists();
    void onContactClicked(const QModelIndex& index);
    void onContactDoubleClicked();
    void addContact();
    void editContact();
    void onContactTypeChanged(int index);
    void togglePersonPassword();
    void toggleGroupPassword();
    void generateNewPassword();
    void showUserIdHelp();
    void saveContact();
    void cancelEdit();
    void deleteContact();
    void shareContact();
    void closeGroupMembers();
    void openContactTools();
    void importContacts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildListPage();
    QWidget* buildEditPage();
    QWidget* buildMembersPage();

    QList<QLineEdit*> formFields() const;
    void setFieldStyle(QLineEdit* field, const QString& style);
    void resetFieldStyles();
    void clearFieldsForNewContact();
    void showListPage();
    void reportFailure(const data::ContactOutcome& outcome);
    void togglePasswordMask(QLineEdit* field, ActionButton* icon);
    void setPasswordsMasked(bool masked);
    void showMembers();
    void showContactForm();
    bool storeForm();
    void importDroppedFiles(const QStringList& files);

    IWindowContext& m_context;
    IContactsHost* m_host = nullptr;

    QLabel* m_contactsTitle;
    ActionButton* m_importDropZone;
    QWidget* m_contactButtonBar; // button bar
    ActionButton* m_addContactButton;
    QLabel* m_addContactLabel;
    ActionButton* m_editContactButton;
    QLabel* m_editContactLabel;
    ActionButton* m_contactToolsButton;
    QLabel* m_contactToolsLabel;
    SlideStack* m_contactPages;

    // m_contactListPage
    QWidget* m_contactListPage;
    ContactListView* m_contactList;

    // m_contactFormPage
    QWidget* m_contactFormPage;
    QLabel* m_contactTypeLabel;
    QComboBox* m_contactTypeCombo;
    QWidget* m_personFields;
    QLabel* m_firstNameLabel;
    QLineEdit* m_firstNameEdit;
    QLabel* m_lastNameLabel;
    QLineEdit* m_lastNameEdit;
    QLabel* m_companyLabel;
    QLineEdit* m_companyEdit;
    QLabel* m_personUserIdLabel;
    QLineEdit* m_personUserIdEdit;
    ClickableLabel* m_personUserIdHelp;
    QLabel* m_personPasswordLabel;
    QLineEdit* m_personPasswordEdit;
    PasswordStrengthMeter* m_personPasswordStrength;
    ActionButton* m_showPersonPasswordButton;
    ActionButton* m_generatePersonPasswordButton;
    QWidget* m_groupFields;
    QLabel* m_groupNameLabel;
    QLineEdit* m_groupNameEdit;
    QLabel* m_groupDescriptionLabel;
    QLineEdit* m_groupDescriptionEdit;
    QLabel* m_groupUserIdLabel;
    QLineEdit* m_groupUserIdEdit;
    ClickableLabel* m_groupUserIdHelp;
    QLabel* m_groupPasswordLabel;
    QLineEdit* m_groupPasswordEdit;
    PasswordStrengthMeter* m_groupPasswordStrength;
    ActionButton* m_showGroupPasswordButton;
    ActionButton* m_generateGroupPasswordButton;
    QPushButton* m_saveContactButton;
    QPushButton* m_cancelEditButton;
    QPushButton* m_shareContactButton;
    QPushButton* m_deleteContactButton;

    // m_groupMembersPage
    QWidget* m_groupMembersPage;
    QPushButton* m_membersBackButton;
    QLabel* m_groupMembersTitle;
    ContactListView* m_groupMembers;
};

} // namespace quorvel::ui
