#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QScrollArea;
class QFrame;
class QTimer;

namespace quorvel {
class PackageEngine;
}
namespace quorvel::data {
class QuorvelSettings;
}

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TEngineSlot;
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

    // The engine slot that Send uses, and the timer after which the contact-database password is forgotten, which
    // activity on this screen restarts while it runs.
    void Attach(TEngineSlot& engines, QTimer& passwordTimer);
    // Texts of this page that the window's language table does not cover, and names for assistive technology.
    void ApplyLanguage();

    // Adds one file to the attachment list, as often as it is added.
    void AddAttachment(const QString& path);
    QStringList Attachments() const;
    // The message memo as high as its text (at least 42), its background 10 higher.
    void FitMessageMemo();

public slots:
    // Clears message, attachments, password and owner label; the chosen contact itself stays selected.
    void RoundRect3Click();
    void RoundRect4Click();
    void RoundRect5Click();
    void RoundRect15Click();
    void lv_attachmentsItemClick(QListWidgetItem* item);
    void Memo1ChangeTracking();
    void Button5Click();
    void Layout113DragDrop(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restartPasswordTimer();
    void fitAttachmentList();
    void startEncryption();
    void prepareAndStart(PackageEngine& engine, const data::QuorvelSettings& settings);

    IWindowContext& m_context;
    TEngineSlot* m_engines = nullptr;
    QTimer* m_passwordTimer = nullptr;
};

} // namespace quorvel::ui
