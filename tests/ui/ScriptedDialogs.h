#pragma once

#include "dialogs/IDialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::test {

// An IDialogs for tests: every question is answered from a queue of scripted answers, and everything shown is
// recorded. A notice (a message without a second button) needs no answer and takes none. A question without a queued
// answer gets the second choice (cancel, no, nothing chosen) and is noted in
// unanswered(), so a test can tell an unexpected dialog from an expected one.
//
// The new-password dialog is emulated as the real one behaves: an entry it would refuse shows its refusal text as a
// plain message and the dialog stays open, which takes the next queued answer.
class ScriptedDialogs final : public ui::IDialogs
{
public:
    // --- answers, each kind used in the order queued ---------------------------------------------------------------
    // For the next message that has a second button.
    void answerMessage(bool ok) { m_messageAnswers.enqueue(ok ? ui::MessageAnswer::Ok : ui::MessageAnswer::Second); }
    // The next message with a second button is closed by Escape or its window's close button.
    void dismissMessage() { m_messageAnswers.enqueue(ui::MessageAnswer::Dismissed); }
    void answerPassword(const QString& password) { m_passwordAnswers.enqueue(password); }
    void cancelPassword() { m_passwordAnswers.enqueue(std::nullopt); }
    void answerNewPassword(const QString& password, const QString& confirmation);
    void answerNewPassword(const QString& password) { answerNewPassword(password, password); }
    void cancelNewPassword() { m_newPasswordAnswers.enqueue(std::nullopt); }
    // The weak-password warning after a new contact-database password: keep it (true) or choose another. Without a
    // queued answer the password is kept, since most tests open a database under a short password only to use it;
    // every warning is recorded in weakPasswordWarnings either way.
    void answerWeakPassword(bool keep) { m_weakPasswordAnswers.enqueue(keep); }
    void answerDatabaseMissing(ui::DatabaseMissingChoice choice) { m_missingAnswers.enqueue(choice); }
    void answerFiles(const QStringList& files) { m_filesAnswers.enqueue(files); }
    void answerFile(const QString& file) { m_fileAnswers.enqueue(file); }
    void answerFolder(const QString& folder) { m_folderAnswers.enqueue(folder); }
    void answerFileInfo(ui::FileInfoChoice choice) { m_fileInfoAnswers.enqueue(choice); }
    // The next recorder: the function plays the user's part (it may run the real window) and returns whether OK
    // closed it. AnswerRecording writes `content` as the recording and closes with OK, or closes with Cancel.
    void answerRecorder(std::function<bool(const ui::AudioRecorderRequest&)> answer)
    {
        m_recorderAnswers.enqueue(std::move(answer));
    }
    void answerRecording(bool ok, const QByteArray& content = QByteArray());

    // --- settings screen and portable copies ---
    // The USB clone dialog closes with OK and this choice (its path checked as the dialog checks it), or cancelled.
    void answerCloneApp(const ui::CloneAppChoice& choice) { m_cloneAnswers.enqueue(choice); }
    void cancelCloneApp() { m_cloneAnswers.enqueue(std::nullopt); }
    void answerCopyToPc(bool ok) { m_copyToPcAnswers.enqueue(ok); }
    QList<ui::CloneAppRequest> cloneRequests;
    QList<ui::CopyToPcRequest> copyToPcRequests;

    // Answers queued but never asked for (the contacts screen's own answers are in pendingContactAnswers()).
    int pendingAnswers() const;
    // Questions asked without an answer queued, by kind and title.
    QStringList unanswered() const { return m_unanswered; }

    // --- what was shown, in order per kind -------------------------------------------------------------------------
    QList<ui::MessageRequest> messages;
    QStringList infos;
    // Runs while an info is shown, as the user reads it: the real dialog runs the window's event loop meanwhile.
    std::function<void()> whileInfoShown;
    QStringList plainMessages;
    QList<ui::DatabasePasswordRequest> passwordRequests;
    // The refusals the login dialog showed inside itself, one per refused password.
    QStringList passwordRefusals;
    QList<ui::NewPasswordRequest> newPasswordRequests;
    QList<ui::MessageRequest> weakPasswordWarnings;
    QList<ui::DatabaseMissingRequest> missingRequests;
    QList<QStringList> waits; // first and second line of each wait window
    QStringList chooserTitles;
    int openWaitWindows = 0;
    QList<ui::FileInfoRequest> fileInfoRequests;
    QList<ui::AudioRecorderRequest> recorderRequests;
    // Every dialog in the order shown, as "kind: title | text" lines, for failure output.
    QStringList log;

    // --- IDialogs --------------------------------------------------------------------------------------------------
    bool askMessage(const ui::MessageRequest& request) override;
    ui::MessageAnswer askChoice(const ui::MessageRequest& request) override;
    void showInfo(const QString& text) override;
    void showPlainMessage(const QString& text) override;
    QStringList chooseFilesToOpen(const QString& title, const QString& filter) override;
    QString chooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder = {}) override;
    QString chooseFolder(const QString& title, const QString& start) override;
    std::optional<QString> askDatabasePassword(const ui::DatabasePasswordRequest& request) override;
    std::optional<ui::NewPasswordEntry> askNewDatabasePassword(const ui::NewPasswordRequest& request) override;
    bool askUseWeakPassword(const ui::MessageRequest& request) override;
    ui::DatabaseMissingChoice askDatabaseMissing(const ui::DatabaseMissingRequest& request) override;
    std::unique_ptr<ui::WaitWindow> showWait(const QString& firstLine, const QString& secondLine) override;

    // --- encrypt and decrypt screens, file information, voice notes ---
    ui::FileInfoChoice askFileInfo(const ui::FileInfoRequest& request) override;
    bool recordAudio(const ui::AudioRecorderRequest& request) override;

    // --- contacts screen, sharing, import, password generator ---
    std::optional<QString> askGeneratedPassword(const ui::GeneratePasswordRequest& request) override;
    void showUserIdHelp(const ui::UserIdHelpRequest& request) override;
    std::optional<QString> askImportContacts(const ui::ImportContactsRequest& request) override;

    // The generator dialog closes with OK and this memo text, or with Cancel.
    void answerGeneratedPassword(const QString& password) { m_generatedAnswers.enqueue(password); }
    void cancelGeneratedPassword() { m_generatedAnswers.enqueue(std::nullopt); }
    // The import dialog: the password is typed and, unless OK is enabled from the start, shown first; a password
    // that does not open the file shows the failure text, OK stays disabled and the next answer is taken.
    void answerImport(const QString& password) { m_importAnswers.enqueue(password); }
    void cancelImport() { m_importAnswers.enqueue(std::nullopt); }
    int pendingContactAnswers() const { return int(m_generatedAnswers.size() + m_importAnswers.size()); }
    QList<ui::GeneratePasswordRequest> generateRequests;
    QList<ui::UserIdHelpRequest> userIdHelpRequests;
    QList<ui::ImportContactsRequest> importRequests;
    // The contacts each import dialog listed after its last successful show (Name of each row).
    QList<QStringList> importListings;

    // --- settings screen and portable copies ---
    std::optional<ui::CloneAppChoice> askCloneApp(const ui::CloneAppRequest& request) override;
    bool askCopyToPc(const ui::CopyToPcRequest& request) override;

private:
    template <typename T> std::optional<T> take(QQueue<T>& answers, const QString& what);

    QQueue<ui::MessageAnswer> m_messageAnswers;
    QQueue<std::optional<QString>> m_passwordAnswers;
    QQueue<std::optional<ui::NewPasswordEntry>> m_newPasswordAnswers;
    QQueue<bool> m_weakPasswordAnswers;
    QQueue<ui::DatabaseMissingChoice> m_missingAnswers;
    QQueue<QStringList> m_filesAnswers;
    QQueue<QString> m_fileAnswers;
    QQueue<QString> m_folderAnswers;
    QStringList m_unanswered;

    // --- encrypt and decrypt screens, file information, voice notes ---
    QQueue<ui::FileInfoChoice> m_fileInfoAnswers;
    QQueue<std::function<bool(const ui::AudioRecorderRequest&)>> m_recorderAnswers;

    // --- contacts screen, sharing, import, password generator ---
    QQueue<std::optional<QString>> m_generatedAnswers;
    QQueue<std::optional<QString>> m_importAnswers;

    // --- settings screen and portable copies ---
    QQueue<std::optional<ui::CloneAppChoice>> m_cloneAnswers;
    QQueue<bool> m_copyToPcAnswers;
};

} // namespace quorvel::test
