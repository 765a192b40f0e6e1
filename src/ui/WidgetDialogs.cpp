#include "WidgetDialogs.h"

#include "ChangeDBPassword.h"
#include "DB_Password.h"
#include "F_WaitForWipe.h"
#include "MessageForm.h"
#include "cloneapp.h"
#include "copytolocalform.h"
#include "dbmissing.h"
#include "infodialog.h"
#include "widgets/DialogLook.h"
#include "widgets/LoadingIndicator.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace quorvel::ui {
namespace {

class WaitWindowOnScreen final : public WaitWindow
{
public:
    explicit WaitWindowOnScreen(QWidget* owner)
        : m_window(new TF_Wait(owner))
    {
    }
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

} // namespace

WidgetDialogs::WidgetDialogs(QWidget* owner)
    : m_owner(owner)
{
}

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
    dialog.SetOkText(m_texts ? m_texts(29) : QStringLiteral("OK"));
    dialog.exec();
}

void WidgetDialogs::ShowPlainMessage(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, plain, QMessageBox::Ok, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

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

QStringList WidgetDialogs::ChooseFilesToOpen(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileNames(m_owner, title, QString(), ToQtFilter(filter));
}

QString WidgetDialogs::ChooseFileToOpen(const QString& title, const QString& filter, const QString& startFolder)
{
    return QFileDialog::getOpenFileName(m_owner, title, startFolder, ToQtFilter(filter));
}

QString WidgetDialogs::ChooseFolder(const QString& title, const QString& start)
{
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
    auto wait = std::make_unique<WaitWindowOnScreen>(m_owner);
    wait->window()->StartWaiting(firstLine, secondLine);
    QApplication::processEvents();
    return wait;
}

// --- encrypt and decrypt screens, file information, voice notes ---
FileInfoChoice WidgetDialogs::AskFileInfo(const FileInfoRequest&)
{
    // The dialog itself is still to come.
    return FileInfoChoice::Cancel;
}

// --- contacts screen, sharing, import, password generator ---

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
    dialog.SetProposal([this, &request] {
        const QString chosen = ChooseFolder(request.chooserTitle, QString());
        return chosen.isEmpty() || !request.proposeFolder ? chosen : request.proposeFolder(chosen);
    });
    dialog.SetPathCheck([this, &request](const QString& path) {
        if (!request.acceptPath || request.acceptPath(path))
            return true;
        ShowInfo(request.missingInputText);
        return false;
    });
    if (dialog.exec() != ModalResult::OK)
        return std::nullopt;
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
    return dialog.exec() == ModalResult::OK;
}

} // namespace quorvel::ui
