#pragma once

#include "TextIds.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::data {
class ContactListModel;
class QuorvelSettings;
class LanguageTexts;
} // namespace quorvel::data

namespace quorvel::ui {

// What a message dialog shows: caption, title, text and one or two buttons.
struct MessageRequest
{
    QString caption;
    QString title;
    QString text;
    QString okText;
    QString cancelText; // the second button; hidden when empty
    bool isError = false; // text shown in red
    QString okToolTip = {}; // what the OK button's choice means, shown when pointed at
};

// How a question with two answers was closed: by either answer's button, or by Escape or the window's close button,
// which chooses neither.
enum class MessageAnswer { Ok, Second, Dismissed };

// The database login dialog: a title, the label of the password edit and the two buttons.
struct DatabasePasswordRequest
{
    QString title;
    QString label;
    QString okText;
    QString cancelText;
    // Checks the typed password before OK closes the dialog: a refused one shows `wrongPasswordText` in the dialog,
    // whose field is selected for another try. Without a check OK always closes.
    std::function<bool(const QString& password)> accept = {};
    QString wrongPasswordText = {};
};

// The new-password dialog: a title, the labels of the password and confirmation edits, the two buttons (empty:
// their built-in "OK" and "Cancel") and the two texts it shows when it refuses to close.
struct NewPasswordRequest
{
    QString title;
    QString label;
    QString confirmationLabel;
    QString okText;
    QString cancelText;
    QString missingInputText;
    QString mismatchText;
    // Language texts of the strength meter under the password (empty: English), and the words that make a
    // password easy to guess.
    std::function<QString(TextId number)> texts;
    QStringList userWords;
};

// What the new-password dialog closed with.
struct NewPasswordEntry
{
    QString password;
    QString confirmation;
};

// Why a new password cannot be accepted yet. The entries must be equal first; then the password must hold more than
// blanks (the blanks themselves are kept).
enum class NewPasswordProblem { None, Mismatch, Missing };
NewPasswordProblem checkNewPassword(const QString& password, const QString& confirmation);

// The missing-database dialog: a title and its three buttons.
struct DatabaseMissingRequest
{
    QString title;
    QString createText;
    QString restoreText;
    QString cancelText;
};

enum class DatabaseMissingChoice { Create, Restore, Cancel };

// The file information dialog for one file; Remove is offered for attachments only.
struct FileInfoRequest
{
    QString path;
    bool canRemove = false;
};

// The button that closed the file information dialog; closing the window counts as Cancel.
enum class FileInfoChoice { Open, Properties, Browse, Remove, Cancel };

class IAudioCapture;

class IDialogs;

// The voice-note recorder: the capture device found for it, the recording file it captures into (the only thing it
// hands back besides its result), the language texts it shows and where its error notices go.
struct AudioRecorderRequest
{
    std::shared_ptr<IAudioCapture> capture;
    QString recordingFile;
    std::function<QString(TextId number)> texts;
    IDialogs* notices = nullptr;
};

// --- settings screen and portable copies ---
// The USB clone dialog (UsbCloneDialog): title, path prompt, the two boxes, the buttons, and an optional note on what
// the copy takes along.
struct CloneAppRequest
{
    QString title;
    QString pathPrompt;
    QString contactsText;
    QString filesText;
    QString okText;
    QString cancelText;
    QString note;
    // The folder chooser behind "...": its title, and the folder proposed for the one chosen.
    QString chooserTitle;
    std::function<QString(const QString& chosen)> proposeFolder;
    // Checked when OK closes the dialog; false keeps it open after `missingInputText` was shown.
    std::function<bool(const QString& path)> acceptPath;
    QString missingInputText;
};

struct CloneAppChoice
{
    QString path;
    bool copyContacts = true;
    bool copyFiles = false;
};

// The clone-to-PC dialog (CopyToPcDialog): where the program and the settings go.
struct CopyToPcRequest
{
    QString title;
    QString programCaption;
    QString programFolder;
    QString settingsCaption;
    QString settingsFolder;
    QString okText;
    QString cancelText;
};

// The password generator dialog: it starts with `password` in its memo; its renew picture draws a new one.
struct GeneratePasswordRequest
{
    QString caption;
    QString title;
    QString password;
    QString okText;
    QString cancelText;
    // Language texts of its strength meter (empty: English).
    std::function<QString(TextId number)> texts;
};

// The user-ID help window: a heading over an explanatory picture and one OK button.
struct UserIdHelpRequest
{
    QString caption;
    QString heading;
    QString okText;
};

// The contact import dialog for one file. The caller configures the texts; the dialog lists the file's contacts
// with `showContents` (false when the password does not open the file, then `failureText` is shown) and fills its
// contact chooser with `fillChooser`, whose picked contact gives the password. With `okEnabled` false, OK is
// enabled only by a successful show.
struct ImportContactsRequest
{
    QString caption;
    QString title;
    QString okText;
    QString cancelText;
    int buttonWidth = 150;
    QString passwordLabel;
    QString file;
    // Shown when showContents fails, unless refusalText gives a reason.
    QString failureText;
    bool okEnabled = false;
    std::function<bool(const QString& password, data::ContactListModel& list)> showContents;
    // Why the last showContents failed on a file that opened but was refused (no contact file); empty when the
    // password did not open it.
    std::function<QString()> refusalText;
    std::function<void(data::ContactListModel& list)> fillChooser;
};

// A wait window on screen while a worker runs; it closes when released.
class WaitWindow
{
public:
    virtual ~WaitWindow() = default;
};

// The one way the window reaches modal dialogs, message boxes and file
// choosers, so that tests can answer them with a scripted implementation.
class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // The message dialog: true when its OK button closed it; the second
    // button or closing the window counts as the other choice.
    virtual bool askMessage(const MessageRequest& request) = 0;
    // The message dialog as a question whose second button is an answer of its own, not a way out.
    virtual MessageAnswer askChoice(const MessageRequest& request) = 0;
    // The info dialog: one text and an OK button.
    virtual void showInfo(const QString& text) = 0;
    // The platform's plain message box: a single text with an OK button.
    virtual void showPlainMessage(const QString& text) = 0;

    // File and folder choosers; an empty result means cancelled. Filters are Qt's "Name (*.x *.y);;..." or the
    // "Name|*.x;*.y|..." form.
    virtual QStringList chooseFilesToOpen(const QString& title, const QString& filter) = 0;
    virtual QString chooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder = {}) = 0;
    virtual QString chooseFolder(const QString& title, const QString& start) = 0;

    // The database login dialog: the typed password, or nothing when cancelled.
    virtual std::optional<QString> askDatabasePassword(const DatabasePasswordRequest& request) = 0;
    // The new-password dialog. It closes with OK only for an acceptable entry (checkNewPassword); nothing when
    // cancelled.
    virtual std::optional<NewPasswordEntry> askNewDatabasePassword(const NewPasswordRequest& request) = 0;
    // The warning about a weak new contact-database password, a question with two buttons: true when the user keeps
    // the password (its OK button), false to choose another.
    virtual bool askUseWeakPassword(const MessageRequest& request) = 0;
    // The missing-database dialog; closing the window counts as Cancel.
    virtual DatabaseMissingChoice askDatabaseMissing(const DatabaseMissingRequest& request) = 0;

    // Shows the wait window with its indicator running, without blocking; the caller keeps processing UI events
    // while it waits and releases the window when the worker has finished.
    virtual std::unique_ptr<WaitWindow> showWait(const QString& firstLine, const QString& secondLine) = 0;

    // --- encrypt and decrypt screens, file information, voice notes ---
    virtual FileInfoChoice askFileInfo(const FileInfoRequest& request) = 0;
    // The recorder window; true when its OK button closed it (a finished recording is in the recording file).
    virtual bool recordAudio(const AudioRecorderRequest& request) = 0;

    // --- contacts screen, sharing, import, password generator ---
    // The password generator: the memo's text when OK closed it.
    virtual std::optional<QString> askGeneratedPassword(const GeneratePasswordRequest& request) = 0;
    // The user-ID help window.
    virtual void showUserIdHelp(const UserIdHelpRequest& request) = 0;
    // The contact import dialog: the password typed in it when OK closed it.
    virtual std::optional<QString> askImportContacts(const ImportContactsRequest& request) = 0;

    // --- settings screen and portable copies ---
    // The USB clone dialog: the target folder and the two choices, or nothing when cancelled.
    virtual std::optional<CloneAppChoice> askCloneApp(const CloneAppRequest& request) = 0;
    // The clone-to-PC dialog: true when OK closed it.
    virtual bool askCopyToPc(const CopyToPcRequest& request) = 0;
};

// Language text by number.
using TextLookup = std::function<QString(TextId number)>;
// Texts in the language the settings name at the time of each lookup.
TextLookup textsOf(data::LanguageTexts& lang, const data::QuorvelSettings& settings);

// The caption of the application's message dialogs.
inline const QString kMessageCaption = QStringLiteral("quorvel 256");
// The caption of a dialog about one thing: the program's name, a dash and the subject, never run together.
inline QString dialogCaption(const QString& subject)
{
    return subject.isEmpty() ? kMessageCaption : kMessageCaption + QStringLiteral(" – ") + subject;
}
// A line break inside a dialog text, written as the language texts write theirs; the dialogs show one break.
inline const QString kLineBreak = QStringLiteral("\r\n");

// The required-inputs error: a message dialog with the text "Required inputs are missing" and one OK button.
// The missing-input message; `fields` names the fields that need an entry, one line each.
void showMissingInput(IDialogs& dialogs, const TextLookup& text, const QStringList& fields = {});
void showMissingInput(IDialogs& dialogs, data::LanguageTexts& lang, const QString& language);

// What the desktop calls back when no file manager or program could show a file or folder: an information that
// says so and gives the location to copy. The dialogs must outlive the call, which may come from the event loop.
std::function<void()> tellNothingOpened(IDialogs& dialogs, const TextLookup& text, const QString& path);

} // namespace quorvel::ui
