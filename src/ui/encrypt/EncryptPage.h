#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QScrollArea;
class QFrame;
class QTimer;

namespace quorvel {
struct EncryptFilesRequest;
struct EncryptTextRequest;
} // namespace quorvel
namespace quorvel::data {
class QuorvelSettings;
}

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class AttachmentRow;
class ContactChooser;
class EngineSlot;
class FileDropArea;
class SvgIcon;

// Compose and encrypt: password, message, attachments.
class EncryptPage : public QWidget
{
    Q_OBJECT

public:
    explicit EncryptPage(IWindowContext& context, QWidget* parent = nullptr);

    static constexpr int kEmptyMemoHeight = 42;
    static constexpr int kEmptyBackgroundHeight = 52;
    static constexpr int kEmptyListHeight = 30;

    // The engine slot that Send uses, and the timer after which the contact-database password is forgotten, which
    // activity on this screen restarts while it runs.
    void attach(EngineSlot& engines, QTimer& passwordTimer);
    // The texts in the current language, and names for assistive technology.
    void applyTexts();
    // Puts the chosen contact's password into the password field and its name into the recipient line.
    void takeContact(ContactChooser& chooser, qint64 listId);

    // Adds one file to the attachment list, as often as it is added.
    void addAttachment(const QString& path);
    QStringList attachments() const;
    // The row that shows the attachment at `index`; null when there is none.
    AttachmentRow* attachmentRow(int index) const;
    // Takes the attachment at `index` out of the list; the message and the other attachments stay.
    void removeAttachment(int index);
    // The message memo as high as its text (at least 42), its background 10 higher.
    void fitMessageToText();
    // A typed message or attached files that were not sent yet.
    bool hasUnsentContent() const;

public slots:
    // Clears message, attachments, password and owner label; the chosen contact itself stays selected.
    void clearAll();
    // The clear-all button: asks before it discards anything the user typed or attached.
    void confirmClearAll();
    void writeText();
    void addFiles();
    void recordVoiceNote();
    void onAttachmentClicked(QListWidgetItem* item);
    void onMessageChanged();
    void send();
    void addDroppedFiles(const QList<QUrl>& urls);

signals:
    // The contact-chooser button: the user wants to pick the recipient.
    void contactChooserRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restartPasswordTimer();
    void fitAttachmentList();
    void describeAttachment(AttachmentRow* row) const;
    void removeAttachmentOf(const AttachmentRow* row);
    void startEncryption();
    // The format of a message without files: true for the armoured text, false for a package, nothing when the
    // question was closed without an answer.
    std::optional<bool> askTextFormat();
    // What Send packs: the password as typed, the message and the attachments, into the folders of the peer. The
    // peer is the chosen contact only when the password is the contact's own.
    QString peerUserId() const;
    EncryptTextRequest textRequest(const data::QuorvelSettings& settings) const;
    EncryptFilesRequest packageRequest(const data::QuorvelSettings& settings) const;

    IWindowContext& m_context;
    EngineSlot* m_engines = nullptr;
    QTimer* m_passwordTimer = nullptr;

    QLabel* m_encryptTitleLabel;
    QWidget* m_encryptChooserRow; // row with the contact-chooser button
    QWidget* m_encryptPasswordRow; // row with the password field
    ActionButton* m_encryptChooserButton;
    QLabel* m_encryptChooserLabel;
    SvgIcon* m_encryptChooserIcon;
    QLabel* m_recipientLabel;
    QLineEdit* m_encryptPasswordEdit;
    ActionButton* m_sendButton;
    SvgIcon* m_sendIcon;
    ActionButton* m_writeTextButton;
    QLabel* m_writeTextLabel;
    ActionButton* m_addFilesButton;
    QLabel* m_addFilesLabel;
    ActionButton* m_voiceNoteButton;
    QLabel* m_voiceNoteLabel;
    ActionButton* m_clearAllButton;
    QLabel* m_clearAllLabel;
    QScrollArea* m_encryptScrollArea;
    QFrame* m_messageFrame;
    QTextEdit* m_message;
    QListWidget* m_attachments;
    ActionButton* m_attachDropZone;
    SvgIcon* m_attachDropIcon;
    // Files dragged anywhere over the screen are attached; it shows the drop frame meanwhile.
    FileDropArea* m_dropArea;
};

} // namespace quorvel::ui
