#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TContactListView;
class TSvgIcon;

// Share a contact, a group or the whole list as an encrypted exchange file.
class TExportUserPage : public QWidget
{
    Q_OBJECT

public:
    explicit TExportUserPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_ShareContact;
    QWidget* Ly_shareTitel;
    TSvgIcon* img_shareDBUser;
    QLabel* lbl_shareDB_titel;
    QWidget* LY_SharePwChooser;
    QWidget* LY_SharePwField;
    TActionRect* BTN_PWShareContact;
    QLabel* lbl_PwshareContact;
    TSvgIcon* P_sharecontacts;
    QLabel* lbl_ShareContact_Pwinfo;
    QLineEdit* ed_pw_shareContact;
    TActionRect* Button2;
    TSvgIcon* P_Send3;

    QWidget* RectShareContacts;
    QWidget* Layout112;
    QWidget* LY_User_toshare;
    QWidget* Ly_SelectedUserTitle;
    QLabel* lbl_contactToShare;
    QLineEdit* Ed_fn_f;
    QLineEdit* Ed_ln_f;
    QLineEdit* Ed_Cp_f;
    QLineEdit* ED_UID_f;
    QLineEdit* ED_pw_f;
    QWidget* ly_exportcontact;
    QLabel* lbl_sharewith;
    QWidget* LY_sharewithsingleuser;
    QRadioButton* Checkbox1;
    QRadioButton* Checkbox2;
    QLineEdit* Ed_fn_t;
    QLineEdit* Ed_ln_t;
    QLineEdit* Ed_Cp_t;
    QLineEdit* ED_UID_t;
    QLineEdit* ED_pw_t;
    TContactListView* LV_Preview;

    QWidget* ly_sharedb;
    TContactListView* ListView2;

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
