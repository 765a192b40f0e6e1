#pragma once

#include "Dialogs.h"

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

    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }

    bool AskMessage(const MessageRequest& request) override;
    void ShowInfo(const QString& text) override;
    void ShowPlainMessage(const QString& text) override;

    QStringList ChooseFilesToOpen(const QString& title, const QString& filter) override;
    QString ChooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder = {}) override;
    QString ChooseFolder(const QString& title, const QString& start) override;

    std::optional<QString> AskDatabasePassword(const DatabasePasswordRequest& request) override;
    std::optional<NewPasswordEntry> AskNewDatabasePassword(const NewPasswordRequest& request) override;
    DatabaseMissingChoice AskDatabaseMissing(const DatabaseMissingRequest& request) override;

    std::unique_ptr<WaitWindow> ShowWait(const QString& firstLine, const QString& secondLine) override;

    // --- encrypt and decrypt screens, file information, voice notes ---
    FileInfoChoice AskFileInfo(const FileInfoRequest& request) override;
    bool RecordAudio(const AudioRecorderRequest& request) override;

    // --- contacts screen, sharing, import, password generator ---
    std::optional<QString> AskGeneratedPassword(const GeneratePasswordRequest& request) override;
    void ShowUserIdHelp(const UserIdHelpRequest& request) override;
    std::optional<QString> AskImportContacts(const ImportContactsRequest& request) override;

    // --- settings screen and portable copies ---
    std::optional<CloneAppChoice> AskCloneApp(const CloneAppRequest& request) override;
    bool AskCopyToPc(const CopyToPcRequest& request) override;

    // Qt's filter for one given as "Name|*.x;*.y|..." (a Qt filter stays as it is).
    static QString ToQtFilter(const QString& filter);

    // Where the info dialog takes its button text from; "OK" without one.
    void SetTexts(TextLookup texts) { m_texts = std::move(texts); }

private:
    void centreOnOwner(QWidget& dialog) const;

    QString openStartFolder(const QString& requested) const;
    void rememberOpenFolder(const QString& chosenFile);

    QPointer<QWidget> m_owner;
    TextLookup m_texts;
    QString m_lastOpenFolder;
};

} // namespace quorvel::ui
