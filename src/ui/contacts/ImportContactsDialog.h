#pragma once

#include "contacts/ContactOutcomeText.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace quorvel::data {
class ContactListModel;
class ContactStore;
} // namespace quorvel::data

namespace quorvel::ui {

class IDialogs;
struct ImportContactsRequest;
class ActionButton;
class ContactListView;
class Drawer;
class SvgIcon;

// Shows what an encrypted contact file holds before it is used: the user types the file's password, or picks the
// contact whose password it is, presses the show button and sees the file's contacts. The caller configures the
// texts, shows the dialog modally and, after OK, reads fileName and the typed password.
class ImportContactsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 575;
    static constexpr int kClientHeight = 443;
    static constexpr int kDrawerWidth = 233;

    // Lists a file's contacts; false when the password does not open it.
    using ShowContents = std::function<bool(const QString& password, data::ContactListModel& list)>;

    ImportContactsDialog(IDialogs& dialogs, QWidget* parent = nullptr);

    QString fileName;
    ShowContents showContents;
    // Shown in the plain message box when the password does not open the file.
    QString failureText;
    // Why a file that opened was refused; shown in place of failureText when it gives a reason.
    std::function<QString()> refusalText;

    QString password() const;
    // Takes the request's texts, file and handlers, and fills the contact chooser.
    void configure(const ImportContactsRequest& request);

public slots:
    void chooseContactPassword();
    void onChooserContactClicked(const QModelIndex& index);
    void showFileContents();

protected:
    void showEvent(QShowEvent* event) override;

private:
    IDialogs& m_dialogs;

    QLabel* m_titleLabel;
    QLabel* m_programImage;
    ActionButton* m_contactChooserButton;
    SvgIcon* m_contactChooserIcon;
    QLabel* m_contactChooserLabel;
    QLineEdit* m_passwordEdit;
    QLabel* m_fileNameLabel;
    ActionButton* m_showContentsButton;
    SvgIcon* m_showContentsIcon;
    ContactListView* m_fileContactList;
    Drawer* m_chooserDrawer;
    ContactListView* m_chooserList;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

// Lets the request list `request.file` through the store: a password that does not open the file shows the
// request's failure text, a file that opens but is no contact file shows why it was refused (the store's refusal).
void listReceivedFileThrough(data::ContactStore& store, const TextLookup& text, ImportContactsRequest& request);

} // namespace quorvel::ui
