#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TSvgIcon;

// Decrypt a package or an armoured text.
class TDecryptPage : public QWidget
{
    Q_OBJECT

public:
    explicit TDecryptPage(IWindowContext& context, QWidget* parent = nullptr);

    static constexpr int kEmptyMemoHeight = 42;
    static constexpr int kEmptyListHeight = 30;
    static constexpr int kPackageItemHeight = 150;
    static constexpr int kPackagePictureHeight = 120;

    QLabel* lbl_DecryptTitel;
    QWidget* LY_DecPwChooser;
    QWidget* LY_DecPwField;
    TActionRect* BTN_DecryptPw;
    QLabel* lbl_Pwdecrypt;
    TSvgIcon* P_PW2;
    QLabel* lbl_DecryptPWInfo;
    QLineEdit* ED_PWDECR;
    TActionRect* Button7;
    TSvgIcon* P_Send2;
    QWidget* LY_SelectDecryptedContent;
    TActionRect* RoundRect7;
    QLabel* lbl_DecryptFile;
    TActionRect* RoundRect6;
    QLabel* lbl_decrypttext;
    QListWidget* LV_FileToDecrypt;
    QTextEdit* MMO_TextToDecrypt;
    TActionRect* Layout115;
    TSvgIcon* Path7;

    // Lists one package to decrypt: its path as the item's data, its file name as the text, the package picture
    // when its extension is part of ".aes" (a file without extension counts), else the plain file picture.
    void AddPackageToDecrypt(const QString& path);
    // The path of the listed package, empty when none is listed.
    QString PackageToDecrypt() const;

private:
    void resizePackageList();

    IWindowContext& m_context;
};

} // namespace quorvel::ui
