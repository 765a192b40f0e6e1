/*
 * Implements the dialog interface with Qt widgets. Each ask or show method builds its dialog on
 * the stack with the guarded owner as parent, fills it from the request, runs exec and maps the
 * exit code to the interface's answer, so the window is gone when the method returns. The wait
 * window is the exception: it goes to the caller inside a WaitWindow whose destructor stops and
 * deletes it. The open dialogs share one remembered folder, and some texts fall back to built-in
 * ones when no lookup is set.
 */
#include "dialogs/WidgetDialogs.h"

#include "contacts/ChangeDatabasePasswordDialog.h"
#include "contacts/DatabasePasswordDialog.h"
#include "contacts/ImportContactsDialog.h"
#include "contacts/MissingDatabaseDialog.h"
#include "contacts/PasswordGeneratorDialog.h"
#include "dialogs/FileInfoDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/UserIdHelpDialog.h"
#include "dialogs/WaitDialog.h"
#include "encrypt/VoiceNoteRecorder.h"
#include "settings/CopyToPcDialog.h"
#include "settings/UsbCloneDialog.h"
#include "widgets/DialogLook.h"
#include "widgets/LoadingIndicator.h"
#include "widgets/PageWidgets.h"
#include "widgets/PasswordStrengthMeter.h"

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

// Holds the wait window through a QPointer. If the owner is deleted first, it takes its child
// window with it and the pointer turns null, so the destructor then does nothing rather than
// deleting the window a second time.
class WaitWindowOnScreen final : public WaitWindow
{
public:
    explicit WaitWindowOnScreen(QWidget* owner)
        : m_window(new WaitDialog(owner))
    {
    }
    ~WaitWindowOnScreen() override
    {
        if (m_window) {
            m_window->stopWaiting();
            delete m_window.data();
        }
    }
    WaitDialog* window() const { return m_window; }

private:
    QPointer<WaitDialog> m_window;
};

// The file information dialog's texts for a window without language texts yet.
QString builtInFileInfoText(TextId number)
{
    switch (number) {
    case TextId::Cancel:
        return QStringLiteral("Cancel");
    case TextId::Remove:
        return QStringLiteral("Remove");
    case TextId::FileNotFound:
        return QStringLiteral("File not fond");
    case TextId::Open:
        return QStringLiteral("Open");
    case TextId::Browse:
        return QStringLiteral("Browse");
    case TextId::Properties:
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

namespace {

void fillMessageDialog(MessageDialog& dialog, const MessageRequest& request)
{
    dialog.setWindowTitle(request.caption);
    dialog.setTitle(request.title);
    dialog.setText(request.text);
    dialog.setErrorStyle(request.isError);
    dialog.setOkText(request.okText);
    dialog.setCancelText(request.cancelText);
    dialog.setOkToolTip(request.okToolTip);
}

} // namespace

bool WidgetDialogs::askMessage(const MessageRequest& request)
{
    MessageDialog dialog(m_owner);
    fillMessageDialog(dialog, request);
    // Any exit code other than ModalResult::OK gives false, so the second button and every other
    // way out look the same.
    return dialog.exec() == ModalResult::OK;
}

MessageAnswer WidgetDialogs::askChoice(const MessageRequest& request)
{
    MessageDialog dialog(m_owner);
    fillMessageDialog(dialog, request);
    // Unlike askMessage, this tells the second button (ModalResult::Cancel) apart from any other
    // exit code, which counts as Dismissed.
    switch (dialog.exec()) {
    case ModalResult::OK:
        return MessageAnswer::Ok;
    case ModalResult::Cancel:
        return MessageAnswer::Second;
    default:
        return MessageAnswer::Dismissed;
    }
}

void WidgetDialogs::showInfo(const QString& text)
{
    InfoDialog dialog(m_owner);
    dialog.setText(text);
    dialog.setOkText(m_texts ? m_texts(TextId::Ok) : QStringLiteral("OK"));
    dialog.exec();
}

void WidgetDialogs::showPlainMessage(const QString& text)
{
    QString plain = text;
    // CR LF pairs become single newlines before the text reaches the plain-text message box.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, plain, QMessageBox::Ok, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString WidgetDialogs::toQtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    // The parts are read in pairs of name and patterns. For example, "Packages|*.aes;*.bin|All|*"
    // becomes "Packages (*.aes *.bin);;All (*)". An odd last part without patterns is dropped, and
    // empty entries between semicolons are skipped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // A name that already lists its patterns in brackets is what Qt reads them from.
        static const QRegularExpression listsPatterns(QStringLiteral("\\([^)]*\\)\\s*$"));
        // A name such as "Text files (*.txt)" is kept as it is, and its patterns are not appended
        // a second time.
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
    // A remembered folder that no longer exists as a directory is skipped, and the home folder is
    // used instead.
    if (!m_lastOpenFolder.isEmpty() && QFileInfo(m_lastOpenFolder).isDir())
        return m_lastOpenFolder;
    return QDir::homePath();
}

void WidgetDialogs::rememberOpenFolder(const QString& chosenFile)
{
    // A cancelled dialog returns an empty name, which leaves the remembered folder as it was.
    if (!chosenFile.isEmpty())
        m_lastOpenFolder = QFileInfo(chosenFile).absolutePath();
}

QStringList WidgetDialogs::chooseFilesToOpen(const QString& title, const QString& filter)
{
    const QStringList files = QFileDialog::getOpenFileNames(m_owner, title, openStartFolder({}), toQtFilter(filter));
    // Only the folder of the first file is remembered; files picked in one open dialog come from
    // the same folder.
    if (!files.isEmpty())
        rememberOpenFolder(files.first());
    return files;
}

QString WidgetDialogs::chooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder)
{
    const QString file = QFileDialog::getOpenFileName(m_owner, title, openStartFolder(startFolder), toQtFilter(filter));
    rememberOpenFolder(file);
    return file;
}

QString WidgetDialogs::chooseFolder(const QString& title, const QString& start)
{
    // The folder chooser neither reads nor updates the remembered open folder; the caller passes
    // its own start.
    return QFileDialog::getExistingDirectory(m_owner, title, start);
}

std::optional<QString> WidgetDialogs::askDatabasePassword(const DatabasePasswordRequest& request)
{
    DatabasePasswordDialog dialog(m_owner);
    dialog.setWindowTitle(dialogCaption(request.title));
    dialog.configure(request);
    const bool ok = dialog.exec() == ModalResult::OK;
    if (!ok)
        return std::nullopt;
    return dialog.password();
}

std::optional<NewPasswordEntry> WidgetDialogs::askNewDatabasePassword(const NewPasswordRequest& request)
{
    ChangeDatabasePasswordDialog dialog(*this, m_owner);
    NewPasswordRequest withTexts = request;
    // A request without its own lookup borrows this object's, so the dialog still gets texts when
    // the caller left them out.
    if (!withTexts.texts)
        withTexts.texts = m_texts;
    dialog.configure(withTexts);
    const bool ok = dialog.exec() == ModalResult::OK;
    if (!ok)
        return std::nullopt;
    return NewPasswordEntry {dialog.password(), dialog.confirmation()};
}

bool WidgetDialogs::askUseWeakPassword(const MessageRequest& request)
{
    return askMessage(request);
}

DatabaseMissingChoice WidgetDialogs::askDatabaseMissing(const DatabaseMissingRequest& request)
{
    MissingDatabaseDialog dialog(m_owner);
    dialog.configure(request);
    switch (dialog.exec()) {
    case MissingDatabaseDialog::kCreateResult:
        return DatabaseMissingChoice::Create;
    case MissingDatabaseDialog::kRestoreResult:
        return DatabaseMissingChoice::Restore;
    default:
        return DatabaseMissingChoice::Cancel;
    }
}

std::unique_ptr<WaitWindow> WidgetDialogs::showWait(const QString& firstLine, const QString& secondLine)
{
    auto wait = std::make_unique<WaitWindowOnScreen>(m_owner);
    wait->window()->startWaiting(firstLine, secondLine);
    // Processing events lets the new wait window appear and paint before the caller goes on with
    // its work on this thread.
    QApplication::processEvents();
    return wait;
}

// --- encrypt and decrypt screens, file information, voice notes ---
FileInfoChoice WidgetDialogs::askFileInfo(const FileInfoRequest& request)
{
    // Without a lookup, the built-in texts above are used.
    const TextLookup texts = m_texts ? m_texts : TextLookup(builtInFileInfoText);
    FileInfoDialog dialog(request, texts, m_owner);
    return FileInfoDialog::choiceOf(dialog.exec());
}

bool WidgetDialogs::recordAudio(const AudioRecorderRequest& request)
{
    VoiceNoteRecorder dialog(request, m_owner);
    return dialog.exec() == ModalResult::OK;
}

// --- contacts screen, sharing, import, password generator ---
std::optional<QString> WidgetDialogs::askGeneratedPassword(const GeneratePasswordRequest& request)
{
    PasswordGeneratorDialog dialog(m_owner);
    GeneratePasswordRequest withTexts = request;
    if (!withTexts.texts)
        withTexts.texts = m_texts;
    dialog.configure(withTexts);
    // Centred by hand before exec, from the dialog's size at this point.
    centreOnOwner(dialog);
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
    return dialog.password();
}

void WidgetDialogs::showUserIdHelp(const UserIdHelpRequest& request)
{
    UserIdHelpDialog dialog(m_owner);
    dialog.setWindowTitle(request.caption);
    dialog.setTexts(request.heading, request.okText);
    dialog.exec();
}

std::optional<QString> WidgetDialogs::askImportContacts(const ImportContactsRequest& request)
{
    ImportContactsDialog dialog(*this, m_owner);
    dialog.configure(request);
    centreOnOwner(dialog);
    QApplication::processEvents();
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
    return dialog.password();
}

// Left and top: the owner's plus the rounded half of the size difference.
void WidgetDialogs::centreOnOwner(QWidget& dialog) const
{
    // Without an owner, or once the QPointer has gone null, the dialog keeps the position Qt gives
    // it.
    if (!m_owner)
        return;
    const QWidget* window = m_owner->window();
    const QSize size = dialog.size();
    // Example: an owner at x 100 and 800 wide, with a dialog 301 wide, gives 100 + round(499 /
    // 2.0) = 100 + 250 = 350.
    dialog.move(window->x() + qRound((window->width() - size.width()) / 2.0),
                window->y() + qRound((window->height() - size.height()) / 2.0));
}

// --- settings screen and portable copies ---
std::optional<CloneAppChoice> WidgetDialogs::askCloneApp(const CloneAppRequest& request)
{
    UsbCloneDialog dialog(m_owner);
    dialog.setTexts(request);
    // Both lambdas hold this object and the request by reference. That stays valid because the
    // dialog that stores them is destroyed at the end of this call. A cancelled chooser gives an
    // empty string; otherwise proposeFolder, when set, turns the chosen folder into the proposed
    // path.
    dialog.setProposal([this, &request] {
        const QString chosen = chooseFolder(request.chooserTitle, QString());
        return chosen.isEmpty() || !request.proposeFolder ? chosen : request.proposeFolder(chosen);
    });
    // A path passes when there is no check or the check accepts it; a refused path shows
    // missingInputText and reports false to the dialog.
    dialog.setPathCheck([this, &request](const QString& path) {
        if (!request.acceptPath || request.acceptPath(path))
            return true;
        showInfo(request.missingInputText);
        return false;
    });
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
    return dialog.choice();
}

bool WidgetDialogs::askCopyToPc(const CopyToPcRequest& request)
{
    CopyToPcDialog dialog(m_owner);
    dialog.setTexts(request);
    return dialog.exec() == ModalResult::OK;
}

} // namespace quorvel::ui
