#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TEngineSlot;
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

    // The engine slot that Send uses.
    void Attach(TEngineSlot& engines) { m_engines = &engines; }
    // The clock that names output folders; the local time when unset.
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Entering the screen: the paste button only while the clipboard holds text, the text memo usable.
    void PrepareScreen();
    void ApplyLanguage();

    // The folder a package decryption writes into: DECRYPTED/peer/"yyyy-MM-dd-HHmm", then "-1", "-2", … until
    // the name is free.
    static QString OutputFolderName(const QString& decryptedDir, const QString& peer, const QDateTime& now);

public slots:
    void RoundRect6Click();
    void RoundRect7Click();
    void MMO_TextToDecryptChangeTracking();
    void Button7Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizePackageList();
    void clearPackages();
    void clearTextSilently();
    void takeDroppedPackage(const QString& path);
    void startPackageDecryption(const QString& package, const QString& password, const QString& peer);
    void startTextDecryption(const QString& password, const QString& peer);

    IWindowContext& m_context;
    TEngineSlot* m_engines = nullptr;
    std::function<QDateTime()> m_clock;
};

} // namespace quorvel::ui
