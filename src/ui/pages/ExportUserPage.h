#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;

namespace quorvel::ui {

// The folder joined with the name when no such file exists; otherwise the first free path that puts 1, 2, 3 ...
// between the name and its extension. The folder is made when it is missing.
QString UniqueFilePath(const QString& folder, const QString& fileName, const QString& extension);

class IContactsHost;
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

    // What the export button writes: one contact, one group or the whole personal list (the header icon's tag).
    enum ShareMode { SingleContact = 0, SingleGroup = 1, WholeList = 2 };
    ShareMode Mode() const;

    void Bind(IContactsHost& host);
    // The share screen for the contact store's selected contact.
    void OpenForSelectedContact();
    // The share screen for the whole personal list.
    void OpenForWholeList();

public slots:
    void CheckBox1Change();
    void BTN_PWShareContactClick();
    void ListView5ItemClick(const QModelIndex& index);
    void Button2Click();

private:
    void nameFields();
    void setMode(ShareMode mode);
    void showUnknownPassword();
    void fillRecord(const QString& firstName, const QString& lastName, const QString& company, const QString& userId,
                    const QString& password);
    void addPreview(const QString& name, const QString& company, const QString& userId, int image);
    QString receiverTag() const;
    // Writes the file of the current mode; its path, or empty after a failure (the reason in `failure`).
    QString writeExchangeFile(const QString& password, QString& failure);

    IWindowContext& m_context;
    IContactsHost* m_host = nullptr;
};

} // namespace quorvel::ui
