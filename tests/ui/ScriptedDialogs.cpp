/*
 * Answers the dialog interface from per-kind queues and records every request in public lists and
 * in log. Each question goes through take(), which returns the next queued answer or notes the
 * question in m_unanswered and returns nothing. Each caller then substitutes its own default.
 * Dialogs that can refuse an entry loop, taking further answers until one is accepted or the queue
 * runs dry.
 */
#include "ScriptedDialogs.h"

#include "ContactListModel.h"

#include <QFile>

namespace quorvel::test {
namespace {

// Counts open wait windows by bumping the referenced counter for its lifetime. It holds a
// reference to the owner's openWaitWindows, so the ScriptedDialogs must outlive every window it
// returned.
class ScriptedWaitWindow final : public ui::WaitWindow
{
public:
    explicit ScriptedWaitWindow(int& open)
        : m_open(open)
    {
        ++m_open;
    }
    ~ScriptedWaitWindow() override { --m_open; }

private:
    int& m_open;
};

} // namespace

void ScriptedDialogs::answerNewPassword(const QString& password, const QString& confirmation)
{
    m_newPasswordAnswers.enqueue(ui::NewPasswordEntry {password, confirmation});
}

int ScriptedDialogs::pendingAnswers() const
{
    // Covers the general queues only: the generator and import queues are counted by
    // pendingContactAnswers().
    return int(m_messageAnswers.size() + m_passwordAnswers.size() + m_newPasswordAnswers.size()
               + m_missingAnswers.size() + m_filesAnswers.size() + m_fileAnswers.size() + m_folderAnswers.size()
               + m_fileInfoAnswers.size() + m_recorderAnswers.size() + m_cloneAnswers.size() + m_copyToPcAnswers.size()
               + m_weakPasswordAnswers.size());
}

// An empty queue yields nullopt and records what was asked, so a test can tell an unscripted
// dialog from a scripted one.
template <typename T> std::optional<T> ScriptedDialogs::take(QQueue<T>& answers, const QString& what)
{
    if (answers.isEmpty()) {
        m_unanswered << what;
        return std::nullopt;
    }
    return answers.dequeue();
}

bool ScriptedDialogs::askMessage(const ui::MessageRequest& request)
{
    messages << request;
    log << QStringLiteral("message: %1 | %2").arg(request.title, request.text);
    // A message without cancel text is a notice: it takes no answer and counts as OK.
    if (request.cancelText.isEmpty())
        return true;
    // With no queued answer, the nullopt compares unequal to Ok, so the result is false; a
    // Dismissed answer also gives false.
    return take(m_messageAnswers, QStringLiteral("message: ") + request.title) == ui::MessageAnswer::Ok;
}

ui::MessageAnswer ScriptedDialogs::askChoice(const ui::MessageRequest& request)
{
    messages << request;
    log << QStringLiteral("choice: %1 | %2").arg(request.title, request.text);
    // Without an answer the second choice is returned.
    return take(m_messageAnswers, QStringLiteral("choice: ") + request.title).value_or(ui::MessageAnswer::Second);
}

bool ScriptedDialogs::askUseWeakPassword(const ui::MessageRequest& request)
{
    weakPasswordWarnings << request;
    log << QStringLiteral("weak password: %1 | %2").arg(request.title, request.text);
    // Bypasses take(): an unscripted warning keeps the password and is not noted as unanswered.
    return m_weakPasswordAnswers.isEmpty() ? true : m_weakPasswordAnswers.dequeue();
}

void ScriptedDialogs::showInfo(const QString& text)
{
    infos << text;
    log << QStringLiteral("info: ") + text;
    // Called after the info is recorded, so the callback can already see it in infos and log.
    if (whileInfoShown)
        whileInfoShown();
}

void ScriptedDialogs::showPlainMessage(const QString& text)
{
    plainMessages << text;
    log << QStringLiteral("plain: ") + text;
}

QStringList ScriptedDialogs::chooseFilesToOpen(const QString& title, const QString&)
{
    chooserTitles << title;
    log << QStringLiteral("files: ") + title;
    // No queued answer means nothing was chosen: an empty list.
    return take(m_filesAnswers, QStringLiteral("files: ") + title).value_or(QStringList());
}

QString ScriptedDialogs::chooseFileToOpen(const QString& title, const QString&, const QString&)
{
    chooserTitles << title;
    log << QStringLiteral("file: ") + title;
    return take(m_fileAnswers, QStringLiteral("file: ") + title).value_or(QString());
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString&)
{
    chooserTitles << title;
    log << QStringLiteral("folder: ") + title;
    return take(m_folderAnswers, QStringLiteral("folder: ") + title).value_or(QString());
}

std::optional<QString> ScriptedDialogs::askDatabasePassword(const ui::DatabasePasswordRequest& request)
{
    passwordRequests << request;
    log << QStringLiteral("password: ") + request.title;
    // As the real dialog: a refused password shows the refusal in the dialog, which stays open for the next answer.
    for (;;) {
        // take() returns an optional around the optional answer; value_or(nullopt) flattens it, so
        // a missing answer reads as a cancel. Example: answers "a", "b" with accept refusing "a"
        // record one refusal and return "b".
        const std::optional<QString> typed
            = take(m_passwordAnswers, QStringLiteral("password: ") + request.title).value_or(std::nullopt);
        // A request without an accept function takes the first answer as it is.
        if (!typed || !request.accept || request.accept(*typed))
            return typed;
        passwordRefusals << request.wrongPasswordText;
        log << QStringLiteral("password refused: ") + request.wrongPasswordText;
    }
}

std::optional<ui::NewPasswordEntry> ScriptedDialogs::askNewDatabasePassword(const ui::NewPasswordRequest& request)
{
    newPasswordRequests << request;
    log << QStringLiteral("new password: ") + request.title;
    for (;;) {
        const std::optional<ui::NewPasswordEntry> entry
            = take(m_newPasswordAnswers, QStringLiteral("new password: ") + request.title).value_or(std::nullopt);
        if (!entry)
            return std::nullopt;
        // Missing or mismatched entries show their plain message and loop for the next answer. If
        // the queue is empty, take() yields nullopt and the dialog is cancelled.
        switch (ui::checkNewPassword(entry->password, entry->confirmation)) {
        case ui::NewPasswordProblem::None:
            return entry;
        case ui::NewPasswordProblem::Missing:
            showPlainMessage(request.missingInputText);
            break;
        case ui::NewPasswordProblem::Mismatch:
            showPlainMessage(request.mismatchText);
            break;
        }
    }
}

ui::DatabaseMissingChoice ScriptedDialogs::askDatabaseMissing(const ui::DatabaseMissingRequest& request)
{
    missingRequests << request;
    log << QStringLiteral("missing database: ") + request.title;
    return take(m_missingAnswers, QStringLiteral("missing database: ") + request.title)
        .value_or(ui::DatabaseMissingChoice::Cancel);
}

std::unique_ptr<ui::WaitWindow> ScriptedDialogs::showWait(const QString& firstLine, const QString& secondLine)
{
    waits << QStringList {firstLine, secondLine};
    log << QStringLiteral("wait: %1 | %2").arg(firstLine, secondLine);
    // The window is counted in openWaitWindows until the caller destroys it.
    return std::make_unique<ScriptedWaitWindow>(openWaitWindows);
}

// --- encrypt and decrypt screens, file information, voice notes ---
ui::FileInfoChoice ScriptedDialogs::askFileInfo(const ui::FileInfoRequest& request)
{
    fileInfoRequests << request;
    log << QStringLiteral("file info: ") + request.path;
    return take(m_fileInfoAnswers, QStringLiteral("file info: ") + request.path).value_or(ui::FileInfoChoice::Cancel);
}

void ScriptedDialogs::answerRecording(bool ok, const QByteArray& content)
{
    // Captures the content by value. A failed open or short write returns false, so the recorder
    // sees Cancel rather than a half-written recording.
    answerRecorder([ok, content](const ui::AudioRecorderRequest& request) {
        if (ok) {
            QFile file(request.recordingFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                return false;
        }
        return ok;
    });
}

bool ScriptedDialogs::recordAudio(const ui::AudioRecorderRequest& request)
{
    recorderRequests << request;
    log << QStringLiteral("recorder: ") + request.recordingFile;
    const auto answer = take(m_recorderAnswers, QStringLiteral("recorder: ") + request.recordingFile);
    // No queued function means the recorder closed with Cancel.
    return answer ? (*answer)(request) : false;
}

// --- contacts screen, sharing, import, password generator ---
std::optional<QString> ScriptedDialogs::askGeneratedPassword(const ui::GeneratePasswordRequest& request)
{
    generateRequests << request;
    log << QStringLiteral("generator: ") + request.title;
    return take(m_generatedAnswers, QStringLiteral("generator: ") + request.title).value_or(std::nullopt);
}

void ScriptedDialogs::showUserIdHelp(const ui::UserIdHelpRequest& request)
{
    userIdHelpRequests << request;
    log << QStringLiteral("user ID help: ") + request.heading;
}

std::optional<QString> ScriptedDialogs::askImportContacts(const ui::ImportContactsRequest& request)
{
    importRequests << request;
    // An empty listing is added per request first, so importListings stays aligned with
    // importRequests even when nothing is shown.
    importListings << QStringList();
    log << QStringLiteral("import: %1 | %2").arg(request.title, request.file);
    bool okEnabled = request.okEnabled;
    for (;;) {
        const std::optional<QString> password
            = take(m_importAnswers, QStringLiteral("import: ") + request.title).value_or(std::nullopt);
        if (!password)
            return std::nullopt;
        // When OK is enabled from the start, the password is returned without showing the
        // contents.
        if (okEnabled)
            return password;
        data::ContactListModel list;
        bool shown = false;
        // A fresh model per attempt; a throwing or missing showContents counts as a password that
        // did not open the file.
        try {
            shown = request.showContents && request.showContents(*password, list);
        } catch (const std::exception&) {
            shown = false;
        }
        if (shown) {
            QStringList names;
            for (int row = 0; row < list.rowCount(); ++row)
                names << list.item(row).text(data::ItemObject::Name);
            // Replaces this request's listing, so only the last successful show is kept.
            importListings.last() = names;
            return password;
        }
        // The request's own refusal text wins when it is not empty; otherwise the generic failure
        // text is shown, and the loop takes the next answer.
        const QString refusal = request.refusalText ? request.refusalText() : QString();
        showPlainMessage(refusal.isEmpty() ? request.failureText : refusal);
    }
}

// --- settings screen and portable copies ---
std::optional<ui::CloneAppChoice> ScriptedDialogs::askCloneApp(const ui::CloneAppRequest& request)
{
    cloneRequests << request;
    log << QStringLiteral("clone: ") + request.title;
    for (;;) {
        const std::optional<ui::CloneAppChoice> choice
            = take(m_cloneAnswers, QStringLiteral("clone: ") + request.title).value_or(std::nullopt);
        // A rejected path shows the missing-input text through showInfo, which also runs
        // whileInfoShown, and the next answer is taken.
        if (!choice || !request.acceptPath || request.acceptPath(choice->path))
            return choice;
        showInfo(request.missingInputText);
    }
}

bool ScriptedDialogs::askCopyToPc(const ui::CopyToPcRequest& request)
{
    copyToPcRequests << request;
    log << QStringLiteral("copy to PC: ") + request.title;
    // Unanswered means the copy is declined.
    return take(m_copyToPcAnswers, QStringLiteral("copy to PC: ") + request.title).value_or(false);
}

} // namespace quorvel::test
