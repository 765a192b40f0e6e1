#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::test {

// An IDialogs for tests: every question is answered from a queue of scripted answers, and everything shown is
// recorded. A notice (a message without a second button) needs no answer and takes none. A question without a queued
// answer gets the second choice (cancel, no, nothing chosen) and is noted in
// Unanswered(), so a test can tell an unexpected dialog from an expected one.
//
// The new-password dialog is emulated as the real one behaves: an entry it would refuse shows its refusal text as a
// plain message and the dialog stays open, which takes the next queued answer.
class ScriptedDialogs final : public ui::IDialogs
{
public:
    // --- answers, each kind used in the order queued ---------------------------------------------------------------
    // For the next message that has a second button.
    void AnswerMessage(bool ok) { m_messageAnswers.enqueue(ok); }
    void AnswerPassword(const QString& password) { m_passwordAnswers.enqueue(password); }
    void CancelPassword() { m_passwordAnswers.enqueue(std::nullopt); }
    void AnswerNewPassword(const QString& password, const QString& confirmation);
    void AnswerNewPassword(const QString& password) { AnswerNewPassword(password, password); }
    void CancelNewPassword() { m_newPasswordAnswers.enqueue(std::nullopt); }
    void AnswerDatabaseMissing(ui::DatabaseMissingChoice choice) { m_missingAnswers.enqueue(choice); }
    void AnswerFiles(const QStringList& files) { m_filesAnswers.enqueue(files); }
    void AnswerFile(const QString& file) { m_fileAnswers.enqueue(file); }
    void AnswerFolder(const QString& folder) { m_folderAnswers.enqueue(folder); }
    void AnswerFileInfo(ui::FileInfoChoice choice) { m_fileInfoAnswers.enqueue(choice); }
    // --- settings screen and portable copies ---
    // The USB clone dialog closes with OK and this choice (its path checked as the dialog checks it), or cancelled.
    void AnswerCloneApp(const ui::CloneAppChoice& choice) { m_cloneAnswers.enqueue(choice); }
    void CancelCloneApp() { m_cloneAnswers.enqueue(std::nullopt); }
    void AnswerCopyToPc(bool ok) { m_copyToPcAnswers.enqueue(ok); }
    QList<ui::CloneAppRequest> cloneRequests;
    QList<ui::CopyToPcRequest> copyToPcRequests;

    // Answers queued but never asked for.
    int PendingAnswers() const;
    // Questions asked without an answer queued, by kind and title.
    QStringList Unanswered() const { return m_unanswered; }

    // --- what was shown, in order per kind -------------------------------------------------------------------------
    QList<ui::MessageRequest> messages;
    QStringList infos;
    QStringList plainMessages;
    QList<ui::DatabasePasswordRequest> passwordRequests;
    QList<ui::NewPasswordRequest> newPasswordRequests;
    QList<ui::DatabaseMissingRequest> missingRequests;
    QList<QStringList> waits; // first and second line of each wait window
    QStringList chooserTitles;
    int openWaitWindows = 0;
    QList<ui::FileInfoRequest> fileInfoRequests;
    // Every dialog in the order shown, as "kind: title | text" lines, for failure output.
    QStringList log;

    // --- IDialogs --------------------------------------------------------------------------------------------------
    bool AskMessage(const ui::MessageRequest& request) override;
    void ShowInfo(const QString& text) override;
    void ShowPlainMessage(const QString& text) override;
    QStringList ChooseFilesToOpen(const QString& title, const QString& filter) override;
    QString ChooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder = {}) override;
    QString ChooseFolder(const QString& title, const QString& start) override;
    std::optional<QString> AskDatabasePassword(const ui::DatabasePasswordRequest& request) override;
    std::optional<ui::NewPasswordEntry> AskNewDatabasePassword(const ui::NewPasswordRequest& request) override;
    ui::DatabaseMissingChoice AskDatabaseMissing(const ui::DatabaseMissingRequest& request) override;
    std::unique_ptr<ui::WaitWindow> ShowWait(const QString& firstLine, const QString& secondLine) override;

    // --- encrypt and decrypt screens, file information, voice notes ---
    ui::FileInfoChoice AskFileInfo(const ui::FileInfoRequest& request) override;

    // --- contacts screen, sharing, import, password generator ---

    // --- settings screen and portable copies ---
    std::optional<ui::CloneAppChoice> AskCloneApp(const ui::CloneAppRequest& request) override;
    bool AskCopyToPc(const ui::CopyToPcRequest& request) override;

private:
    template <typename T> std::optional<T> take(QQueue<T>& answers, const QString& what);

    QQueue<bool> m_messageAnswers;
    QQueue<std::optional<QString>> m_passwordAnswers;
    QQueue<std::optional<ui::NewPasswordEntry>> m_newPasswordAnswers;
    QQueue<ui::DatabaseMissingChoice> m_missingAnswers;
    QQueue<QStringList> m_filesAnswers;
    QQueue<QString> m_fileAnswers;
    QQueue<QString> m_folderAnswers;
    QStringList m_unanswered;

    // --- encrypt and decrypt screens, file information, voice notes ---
    QQueue<ui::FileInfoChoice> m_fileInfoAnswers;

    // --- contacts screen, sharing, import, password generator ---

    // --- settings screen and portable copies ---
    QQueue<std::optional<ui::CloneAppChoice>> m_cloneAnswers;
    QQueue<bool> m_copyToPcAnswers;
};

} // namespace quorvel::test
