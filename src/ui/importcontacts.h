#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace quorvel::data {
class ContactListModel;
}

namespace quorvel::ui {

class IDialogs;
class TActionRect;
class TContactListView;
class TDrawer;
class TSvgIcon;

// Shows what an encrypted contact file holds before it is used: the user types the file's password, or picks the
// contact whose password it is, presses the show button and sees the file's contacts. The caller configures the
// texts, shows the dialog modally and, after OK, reads FileName and the typed password.
class TImportUser : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 575;
    static constexpr int kClientHeight = 443;
    static constexpr int kDrawerWidth = 233;

    // Lists a file's contacts; false when the password does not open it.
    using ShowContents = std::function<bool(const QString& password, data::ContactListModel& list)>;

    TImportUser(IDialogs& dialogs, QWidget* parent = nullptr);

    QString FileName;
    ShowContents showContents;
    // Shown in the plain message box when the password does not open the file.
    QString failureText;

    QString Password() const;

    QLabel* lbl_MsgTitle;
    QLabel* Image1;
    TActionRect* BTN_DecryptPw;
    TSvgIcon* P_PW2;
    QLabel* lbl_decryptpw;
    QLineEdit* ED_PW;
    QLabel* lbl_Filename;
    TActionRect* Button7;
    TSvgIcon* P_Send2;
    TContactListView* ListView1;
    TDrawer* MultiView1;
    TContactListView* ListView5;
    QPushButton* Bt_MsgOK;
    QPushButton* Bt_MsgCancel;

public slots:
    void BTN_DecryptPwClick();
    void ListView5ItemClick(const QModelIndex& index);
    void Button7Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    IDialogs& m_dialogs;
};

} // namespace quorvel::ui
