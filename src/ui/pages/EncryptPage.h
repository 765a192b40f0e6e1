#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QScrollArea;
class QFrame;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TSvgIcon;

// Compose and encrypt: password, message, attachments.
class TEncryptPage : public QWidget
{
    Q_OBJECT

public:
    explicit TEncryptPage(IWindowContext& context, QWidget* parent = nullptr);

    static constexpr int kEmptyMemoHeight = 42;
    static constexpr int kEmptyBackgroundHeight = 52;
    static constexpr int kEmptyListHeight = 30;

    QLabel* lbl_Encrypttitle;
    QWidget* LY_EncPwChooser; // row with the contact-chooser button
    QWidget* LY_EncPwField; // row with the password field
    TActionRect* BTN_Enc_Password;
    QLabel* lbl_Pwencrypt;
    TSvgIcon* Path6;
    QLabel* lbl_UID_Encrypt;
    QLineEdit* EdPW_Encrypt;
    TActionRect* Button5;
    TSvgIcon* P_Send1;
    TActionRect* RoundRect4;
    QLabel* lbl_EncryptText;
    TActionRect* RoundRect5;
    QLabel* lbl_EncryptFile;
    TActionRect* RoundRect15;
    QLabel* Label3;
    TActionRect* RoundRect3;
    QLabel* lbl_encryptClearAll;
    QScrollArea* VertScrollBox1;
    QFrame* Rectangle45;
    QTextEdit* Memo1;
    QListWidget* lv_attachments;
    TActionRect* Layout113;
    TSvgIcon* Path4;

public slots:
    // Clears message, attachments, password and owner label; the chosen contact itself stays selected.
    void RoundRect3Click();

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
