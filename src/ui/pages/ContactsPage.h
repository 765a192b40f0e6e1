#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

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

private:
    QWidget* buildListPage();
    QWidget* buildEditPage();
    QWidget* buildMembersPage();

    IWindowContext& m_context;
};

} // namespace quorvel::ui
