#pragma once

#include <QWidget>

class QComboBox;
class QModelIndex;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

class IContactsHost;
class IWindowContext;
class TActionRect;
class TClickLabel;
class TContactListView;
class TSlideStack;

// The contacts screen: the button bar, the import drop panel and three sub-pages (list, form, group members).
class TContactsPage : public QWidget
{
    Q_OBJECT

public:
    explicit TContactsPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_ContactsTitle;
    TActionRect* P_ImportUsers;
    QWidget* Rectangle19; // button bar
    TActionRect* AddNeContact;
    QLabel* lbl_AddContact;
    TActionRect* RoundRect12;
    QLabel* lbl_EditContact;
    TActionRect* RoundRect10;
    QLabel* lbl_contactTools;
    TSlideStack* TabContacts;

    // Tab_Contact_List
    QWidget* Tab_Contact_List;
    TContactListView* ListView1;

    // Tab_Contact_edit
    QWidget* Tab_Contact_edit;
    QLabel* lbl_contacttype;
    QComboBox* cb_usertype;
    QWidget* LY_SingleUser;
    QLabel* lbl_firstname;
    QLineEdit* ed_firstname;
    QLabel* lbl_lastname;
    QLineEdit* Ed_Lastname;
    QLabel* lbl_company;
    QLineEdit* ED_Company;
    QLabel* Lbl_UIDC;
    QLineEdit* EDUserIDSingle;
    TClickLabel* Label5;
    QLabel* lbl_password1;
    QLineEdit* pw1;
    TActionRect* img_showpw1;
    TActionRect* img_changepw1;
    QWidget* LY_Group;
    QLabel* lbl_Group;
    QLineEdit* ED_Group;
    QLabel* lbl_description;
    QLineEdit* Ed_Description;
    QLabel* Lbl_UserID;
    QLineEdit* Ed_UserIDGroup;
    TClickLabel* Label6;
    QLabel* lbl_pw2;
    QLineEdit* pw2;
    TActionRect* Image8;
    TActionRect* Image6;
    QPushButton* BTN_Save;
    QPushButton* BTN_Cancel;
    QPushButton* Btn_ShareContact;
    QPushButton* Btn_DeleteContact;

    // Tab_GroupMembers
    QWidget* Tab_GroupMembers;
    QPushButton* Button4;
    QLabel* lbl_GroupMembers;
    TContactListView* lv_members;

    // The error look of a field that failed validation.
    static inline const QString kErrorStyle = QStringLiteral("ED_FN1Style1");
    // The style of a field: empty for the default look, kErrorStyle for the error look.
    static QString FieldStyle(const QWidget* field);

    // Connects the handlers; the host stays for the page's life.
    void Bind(IContactsHost& host);
    // Puts the language texts where the window's table does not reach (accessible names of the fields).
    void ApplyTexts();
    // Refills the contact list and the contact chooser from the store.
    void RefreshContactLists();
    // Imports a contact list by its extension: ".cpwl" (any case) as the company list, anything else through the
    // personal import dialog.
    void ImportListFile(const QString& path);
    // The personal import dialog for an exchange file; on OK its contacts are added to the contact database.
    void ImportPersonalList(const QString& path);

public slots:
    void ListView1ItemClick(const QModelIndex& index);
    void ListView1DblClick();
    void AddNeContactClick();
    void RoundRect12Click();
    void cb_usertypeChange(int index);
    void img_showpw1Click();
    void Image8Click();
    void img_changepw1Click();
    void Label5Click();
    void BTN_SaveClick();
    void BTN_CancelClick();
    void Btn_DeleteContactClick();
    void Btn_ShareContactClick();
    void Button4Click();
    void RoundRect10Click();
    void Rectangle37Click();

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
    void togglePasswordMask(QLineEdit* field, TActionRect* icon);
    void setPasswordsMasked(bool masked);
    void showMembers();
    void showContactForm();
    bool storeForm();
    void importCompanyList(const QString& path);
    void P_ImportUsersDragDrop(const QStringList& files);

    IWindowContext& m_context;
    IContactsHost* m_host = nullptr;
};

} // namespace quorvel::ui
