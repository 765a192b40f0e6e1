/*
 * Implements the program's dialog requests with widget dialogs parented to the owner widget. Each
 * method builds its dialog, copies the texts and callbacks from the request, runs it modally and
 * turns the result code into a bool, an optional value or an enum choice. File choosers convert
 * filters written as name|patterns pairs into Qt's form and remember the folder of the last opened
 * file as the next start folder. ShowWait returns an object whose destruction takes the wait
 * window down again, and several dialogs are centred on the owner's window before they run.
 */
#include "WidgetDialogs.h"

#include "ChangeDBPassword.h"
#include "DB_Password.h"
#include "F_WaitForWipe.h"
#include "MessageForm.h"
#include "cloneapp.h"
#include "copytolocalform.h"
#include "dbmissing.h"
#include "fileinformation.h"
#include "importcontacts.h"
#include "infodialog.h"
#include "pages/PageWidgets.h"
#include "passwordgenerator.h"
#include "recordaudio.h"
#include "useridhelp.h"
#include "widgets/DialogLook.h"
#include "widgets/LoadingIndicator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace quorvel::ui {
namespace {

// Owns the wait window for as long as the caller keeps the returned object.
class WaitWindowOnScreen final : public WaitWindow
{
public:
    explicit WaitWindowOnScreen(QWidget* owner)
        : m_window(new TF_Wait(owner))
    {
    }
    // The QPointer turns null if the window was already deleted elsewhere, e.g. together with its
    // owner, so it is then neither hidden nor deleted twice.
    ~WaitWindowOnScreen() override
    {
        if (m_window) {
            m_window->ProgressIndicator->stop();
            m_window->hide();
            delete m_window.data();
        }
    }
    TF_Wait* window() const { return m_window; }

private:
    QPointer<TF_Wait> m_window;
};

// The file information dialog's texts for a window without language texts yet.
QString BuiltInFileInfoText(int number)
{
    switch (number) {
    case 26:
        return QStringLiteral("Cancel");
    case 27:
        return QStringLiteral("Remove");
    case 64:
        return QStringLiteral("File not fond");
    case 150:
        return QStringLiteral("Open");
    case 193:
        return QStringLiteral("Browse");
    case 200:
        return QStringLiteral("Properties");
    default:
        return QString();
    }
}

} // namespace

WidgetDialogs::WidgetDialogs(QWidget* owner)
    : m_owner(owner)
{
}

// True only when the dialog ends with ModalResult::OK; any other way of closing counts as the
// second choice.
bool WidgetDialogs::AskMessage(const MessageRequest& request)
{
    TF_Msg dialog(m_owner);
    dialog.setWindowTitle(request.caption);
    dialog.SetTitle(request.title);
    dialog.SetText(request.text);
    dialog.SetErrorText(request.isError);
    dialog.SetOkText(request.okText);
    dialog.SetCancelText(request.cancelText);
    return dialog.exec() == ModalResult::OK;
}

void WidgetDialogs::ShowInfo(const QString& text)
{
    TF_Info dialog(m_owner);
    dialog.SetText(text);
    // Text 29 from the lookup when one is set, the literal OK otherwise.
    dialog.SetOkText(m_texts ? m_texts(29) : QStringLiteral("OK"));
    dialog.exec();
}

void WidgetDialogs::ShowPlainMessage(const QString& text)
{
    QString plain = text;
    // Texts made with CRLF pairs, as elsewhere in the program, reach the message box with single
    // line feeds.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, plain, QMessageBox::Ok, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// A filter without '|' is returned unchanged. Otherwise parts are read in name and pattern pairs:
// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". A trailing name without
// patterns is dropped, since the loop needs both parts of a pair.
QString WidgetDialogs::ToQtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // A name that already lists its patterns in brackets is what Qt reads them from.
        static const QRegularExpression listsPatterns(QStringLiteral("\\([^)]*\\)\\s*$"));
        entries << (listsPatterns.match(name).hasMatch() ? name : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return entries.join(QStringLiteral(";;"));
}

// Like the desktop's own dialogs, an open dialog without a folder of its own starts where the last one ended,
// and at first in the home folder rather than wherever the program was started from.
QString WidgetDialogs::openStartFolder(const QString& requested) const
{
    if (!requested.isEmpty())
        return requested;
    // A remembered folder that has since been removed or renamed is passed over for the home
    // folder.
    if (!m_lastOpenFolder.isEmpty() && QFileInfo(m_lastOpenFolder).isDir())
        return m_lastOpenFolder;
    return QDir::homePath();
}

void WidgetDialogs::rememberOpenFolder(const QString& chosenFile)
{
    // A cancelled dialog returns an empty name and leaves the remembered folder as it was.
    if (!chosenFile.isEmpty())
        m_lastOpenFolder = QFileInfo(chosenFile).absolutePath();
}

QStringList WidgetDialogs::ChooseFilesToOpen(const QString& title, const QString& filter)
{
    const QStringList files = QFileDialog::getOpenFileNames(m_owner, title, openStartFolder({}), ToQtFilter(filter));
    // All files come from one folder, so the first one's folder stands for all of them.
    if (!files.isEmpty())
        rememberOpenFolder(files.first());
    return files;
}

QString WidgetDialogs::ChooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder)
{
    const QString file = QFileDialog::getOpenFileName(m_owner, title, openStartFolder(startFolder), ToQtFilter(filter));
    rememberOpenFolder(file);
    return file;
}

QString WidgetDialogs::ChooseFolder(const QString& title, const QString& start)
{
    // Neither uses nor updates the folder remembered for open dialogs.
    return QFileDialog::getExistingDirectory(m_owner, title, start);
}

std::optional<QString> WidgetDialogs::AskDatabasePassword(const DatabasePasswordRequest& request)
{
    TF_DBPassword dialog(m_owner);
    SetPlainText(dialog.Label1, request.title);
    SetPlainText(dialog.Label2, request.label);
    dialog.Button1->setText(request.okText);
    dialog.Button2->setText(request.cancelText);
    const bool ok = dialog.exec() == ModalResult::OK;
    // Cancelling gives no value, which callers can tell apart from an empty password.
    if (!ok)
        return std::nullopt;
    return dialog.Password();
}

std::optional<NewPasswordEntry> WidgetDialogs::AskNewDatabasePassword(const NewPasswordRequest& request)
{
    TF_ChangeDBPassword dialog(*this, m_owner);
    SetPlainText(dialog.Label1, request.title);
    SetPlainText(dialog.Label2, request.label);
    SetPlainText(dialog.Label3, request.confirmationLabel);
    // Empty button texts keep the dialog's own captions.
    if (!request.okText.isEmpty())
        dialog.Button1->setText(request.okText);
    if (!request.cancelText.isEmpty())
        dialog.Button2->setText(request.cancelText);
    dialog.SetRefusalTexts(request.missingInputText, request.mismatchText);
    const bool ok = dialog.exec() == ModalResult::OK;
    if (!ok)
        return std::nullopt;
    return NewPasswordEntry {dialog.Password(), dialog.Confirmation()};
}

DatabaseMissingChoice WidgetDialogs::AskDatabaseMissing(const DatabaseMissingRequest& request)
{
    TF_DBMissing dialog(m_owner);
    SetPlainText(dialog.lbl_MsgTitle, request.title);
    dialog.BT_CreateNewDB->setText(request.createText);
    dialog.BT_RestoreFromBackup->setText(request.restoreText);
    dialog.Bt_MsgCancel->setText(request.cancelText);
    // Results other than create and restore, including closing the dialog, count as Cancel.
    switch (dialog.exec()) {
    case TF_DBMissing::kCreateResult:
        return DatabaseMissingChoice::Create;
    case TF_DBMissing::kRestoreResult:
        return DatabaseMissingChoice::Restore;
    default:
        return DatabaseMissingChoice::Cancel;
    }
}

std::unique_ptr<WaitWindow> WidgetDialogs::ShowWait(const QString& firstLine, const QString& secondLine)
{
    // The returned object must be kept for as long as the wait lasts: destroying it hides and
    // deletes the window.
    auto wait = std::make_unique<WaitWindowOnScreen>(m_owner);
    wait->window()->StartWaiting(firstLine, secondLine);
    // Pending events are handled so the window is drawn before the caller starts its work.
    QApplication::processEvents();
    return wait;
}

// --- encrypt and decrypt screens, file information, voice notes ---
FileInfoChoice WidgetDialogs::AskFileInfo(const FileInfoRequest& request)
{
    // Without a text lookup the built-in texts stand in for the numbered ones the dialog asks for.
    const TextLookup texts = m_texts ? m_texts : TextLookup(BuiltInFileInfoText);
    TF_FileInfo dialog(request, texts, m_owner);
    return TF_FileInfo::ChoiceOf(dialog.exec());
}

bool WidgetDialogs::RecordAudio(const AudioRecorderRequest& request)
{
    TF_Audio dialog(request, m_owner);
    return dialog.exec() == ModalResult::OK;
}

// --- contacts screen, sharing, import, password generator ---
std::optional<QString> WidgetDialogs::AskGeneratedPassword(const GeneratePasswordRequest& request)
{
    TF_GeneratePw dialog(m_owner);
    dialog.setWindowTitle(request.caption);
    SetPlainText(dialog.lbl_MsgTitle, request.title);
    dialog.Memo1->setPlainText(request.password);
    dialog.Memo1->setAccessibleName(request.caption);
    dialog.Image1->setToolTip(request.title);
    dialog.Image1->setAccessibleName(request.title);
    dialog.Bt_MsgOK->setText(request.okText);
    dialog.Bt_MsgCancel->setText(request.cancelText);
    centreOnOwner(dialog);
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
    return dialog.Password();
}

void WidgetDialogs::ShowUserIdHelp(const UserIdHelpRequest& request)
{
    TF_InfoUserID dialog(m_owner);
    dialog.setWindowTitle(request.caption);
    SetPlainText(dialog.Label1, request.heading);
    dialog.Image1->setAccessibleName(request.heading);
    dialog.Bt_MsgOK->setText(request.okText);
    dialog.exec();
}

std::optional<QString> WidgetDialogs::AskImportContacts(const ImportContactsRequest& request)
{
    TImportUser dialog(*this, m_owner);
    dialog.setWindowTitle(request.caption);
    SetPlainText(dialog.lbl_MsgTitle, request.title);
    dialog.Bt_MsgOK->setText(request.okText);
    dialog.Bt_MsgCancel->setText(request.cancelText);
    // At least the width asked for; a longer text in another language widens the button instead of being cut.
    for (QPushButton* button : {dialog.Bt_MsgOK, dialog.Bt_MsgCancel}) {
        button->setMinimumWidth(request.buttonWidth);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        // The maximum is lifted first so the size hint reflects the text; a request of 90 with a
        // hint of 120 gives a minimum of 120.
        button->setMinimumWidth(qMax(request.buttonWidth, button->sizeHint().width()));
    }
    dialog.Bt_MsgOK->setEnabled(request.okEnabled);
    dialog.lbl_decryptpw->setText(request.passwordLabel);
    dialog.ED_PW->setAccessibleName(request.passwordLabel);
    // The contact list is filled through the callback only when one is given.
    dialog.MultiView1->HideDrawer();
    if (request.fillChooser)
        request.fillChooser(*dialog.ListView5->contactModel());
    dialog.FileName = request.file;
    dialog.showContents = request.showContents;
    dialog.failureText = request.failureText;
    SetPlainText(dialog.lbl_Filename, QFileInfo(request.file).fileName());
    centreOnOwner(dialog);
    // Pending events are handled so the file name and contact list are laid out before the modal
    // loop starts.
    QApplication::processEvents();
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
    return dialog.Password();
}

// Left and top: the owner's plus the rounded half of the size difference.
void WidgetDialogs::centreOnOwner(QWidget& dialog) const
{
    if (!m_owner)
        return;
    // Without an owner the dialog keeps its own position. The frame's x and y are combined with
    // the client width and height: an owner at x 100 and 801 wide with a 300-wide dialog gives 100
    // + qRound(250.5) = 351.
    const QWidget* window = m_owner->window();
    const QSize size = dialog.size();
    dialog.move(window->x() + qRound((window->width() - size.width()) / 2.0),
                window->y() + qRound((window->height() - size.height()) / 2.0));
}

// --- settings screen and portable copies ---
std::optional<CloneAppChoice> WidgetDialogs::AskCloneApp(const CloneAppRequest& request)
{
    TF_CloneApp dialog(m_owner);
    SetPlainText(dialog.lbl_MsgTitle, request.title);
    SetPlainText(dialog.lbl_Path, request.pathPrompt);
    dialog.ED_PAth->setPlaceholderText(request.pathPrompt);
    dialog.ED_PAth->setAccessibleName(request.pathPrompt);
    dialog.SpeedButton1->setAccessibleName(request.chooserTitle);
    dialog.SpeedButton1->setToolTip(request.chooserTitle);
    dialog.CHKBDatabase->setText(request.contactsText);
    dialog.CHK_Files->setText(request.filesText);
    dialog.Bt_MsgOK->setText(request.okText);
    dialog.Bt_MsgCancel->setText(request.cancelText);
    if (!request.note.isEmpty()) {
        SetPlainText(dialog.lbl_Note, request.note);
        dialog.lbl_Note->show();
    }
    // The chooser starts without a folder; a cancelled choice or a request without proposeFolder
    // returns the chosen text as it is, otherwise the folder is passed through proposeFolder.
    dialog.SetProposal([this, &request] {
        const QString chosen = ChooseFolder(request.chooserTitle, QString());
        return chosen.isEmpty() || !request.proposeFolder ? chosen : request.proposeFolder(chosen);
    });
    // Without acceptPath every path is accepted; a rejected path shows missingInputText and keeps
    // the dialog open.
    dialog.SetPathCheck([this, &request](const QString& path) {
        if (!request.acceptPath || request.acceptPath(path))
            return true;
        ShowInfo(request.missingInputText);
        return false;
    });
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
    // The result is read from the widgets after the dialog closed with OK, so the path is whatever
    // the field holds at that point.
    return CloneAppChoice {dialog.ED_PAth->text(), dialog.CHKBDatabase->isChecked(), dialog.CHK_Files->isChecked()};
}

bool WidgetDialogs::AskCopyToPc(const CopyToPcRequest& request)
{
    TF_CopyToPC dialog(m_owner);
    dialog.setWindowTitle(request.title);
    SetPlainText(dialog.lbl_MsgTitle, request.title);
    dialog.Label1->setText(request.programCaption);
    dialog.Label2->setText(request.programFolder);
    dialog.Label3->setText(request.settingsCaption);
    dialog.Label4->setText(request.settingsFolder);
    dialog.Bt_MsgOK->setText(request.okText);
    dialog.Bt_MsgCancel->setText(request.cancelText);
    // True only when the dialog ends with ModalResult::OK.
    return dialog.exec() == ModalResult::OK;
}

} // namespace quorvel::ui
