#pragma once

#include "dialogs/IDialogs.h"

#include <QPointer>
#include <QWidget>

namespace quorvel::ui {

// The dialogs on screen: each question gets a fresh window, centred on the owner, shown modally and released when
// it closes (also when the caller fails in between).
class WidgetDialogs final : public IDialogs
{
public:
    // The owner may be null (no main window yet) and may go away before this object.
    explicit WidgetDialogs(QWidget* owner = nullptr);

    void setOwner(QWidget* owner) { m_owner = owner; }
    QWidget* ownerWidget() const { return m_owner; }

    bool askMessage(const MessageRequest& request) override;
    MessageAnswer askChoice(const MessageRequest& request) override;
    void showInfo(const QString& text) override;
    void showPlainMessage(const QString& text) override;

    QStringList chooseFilesToOpen(const QString& title, const QString& filter) override;
    QString chooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder = {}) override;
    QString chooseFolder(const QString& title, const QString& start) override;

    std::optional<QString> askDatabasePassword(const DatabasePasswordRequest& request) override;
    std::optional<NewPasswordEntry> askNewDatabasePassword(const NewPasswordRequest& request) override;
    bool askUseWeakPassword(const MessageRequest& request) override;
    DatabaseMissingChoice askDatabaseMissing(const DatabaseMissingRequest& request) override;

    std::unique_ptr<WaitWindow> showWait(const QString& firstLine, const QString& secondLine) override;

    // --- encrypt and decrypt screens, file information, voice notes ---
    FileInfoChoice askFileInfo(const FileInfoRequest& request) override;
    bool recordAudio(const AudioRecorderRequest& request) override;

    // --- contacts screen, sharing, import, password generator ---
    std::optional<QString> askGeneratedPassword(const GeneratePasswordRequest& request) override;
    void showUserIdHelp(const UserIdHelpRequest& request) override;
    std::optional<QString> askImportContacts(const ImportContactsRequest& request) override;

    // --- settings screen and portable copies ---
    std::optional<CloneAppChoice> askCloneApp(const CloneAppRequest& request) override;
    bool askCopyToPc(const CopyToPcRequest& request) override;

    // Qt's filter for one given as "Name|*.x;*.y|..." (a Qt filter stays as it is).
    static QString toQtFilter(const QString& filter);

    // Where the info dialog takes its button text from; "OK" without one.
    void setTexts(TextLookup texts) { m_texts = std::move(texts); }

private:
    void centreOnOwner(QWidget& dialog) const;

    QString openStartFolder(const QString& requested) const;
    void rememberOpenFolder(const QString& chosenFile);

    QPointer<QWidget> m_owner;
    TextLookup m_texts;
    QString m_lastOpenFolder;
};

} // namespace quorvel::ui
