/*
 * Builds a modal dialog that previews an encrypted contact file before it is used. The user either
 * types the password or opens a side drawer and picks a contact, whose stored password then fills
 * the field. The show button, or Enter in the field, passes the password and the visible list's
 * model to the caller's showContents callback. A successful call enables OK and leaves the listed
 * contacts in view. A failed or throwing call disables OK, empties the list and shows failureText
 * through IDialogs. OK and Cancel end the dialog with a ModalResult, after which the caller reads
 * Password().
 */
#include "importcontacts.h"

#include "ContactListModel.h"
#include "Dialogs.h"
#include "pages/PageWidgets.h"
#include "widgets/DialogLook.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace quorvel::ui {
namespace {

// Width in pixels given to the vertical scroll bar of both contact lists in this dialog.
constexpr int kScrollBarWidth = 18;

// Only the area's vertical bar gets this sheet, so other scroll bars in the application keep their
// width.
void widenScrollBars(QAbstractScrollArea* area)
{
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kScrollBarWidth));
}

} // namespace

// The IDialogs reference is stored, not copied, and is used later by Button7Click to show the
// failure message. It must therefore outlive the dialog.
TImportUser::TImportUser(IDialogs& dialogs, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ImportUser"));
    // The title string passed to the frame is empty.
    ApplyDialogFrame(this, QString());
    // The dialog opens at its design size, and the user may shrink it down to 480 × 360.
    resize(kClientWidth, kClientHeight);
    setMinimumSize(480, 360);

    // The zero-margin outer layout only holds the content widget. MakeDialogColumn then lays the
    // padded column with spacing 8 on that widget.
    auto* content = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    QVBoxLayout* column = MakeDialogColumn(content, 8);

    auto* titleRow = new QHBoxLayout;
    Image1 = new QLabel(content);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A 40-pixel program image, drawn for the screen's device pixel ratio so it stays sharp when
    // scaled.
    ShowProgramImage(Image1, 40, devicePixelRatioF());
    lbl_MsgTitle = new QLabel(content);
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    SetupDialogHeading(lbl_MsgTitle);
    titleRow->addWidget(Image1);
    titleRow->addWidget(lbl_MsgTitle, 1);
    column->addLayout(titleRow);

    lbl_Filename = new QLabel(content);
    lbl_Filename->setObjectName(QStringLiteral("lbl_Filename"));
    // Plain text, so a file name that contains markup characters is shown literally rather than
    // interpreted.
    lbl_Filename->setTextFormat(Qt::PlainText);
    lbl_Filename->setWordWrap(true);
    column->addWidget(lbl_Filename);

    // The helper builds the chooser row and names its parts after the given strings. The returned
    // pointers are kept in the public members so the slots and callers can reach them.
    const TPasswordChooser chooser = MakePasswordChooser({.row = QStringLiteral("LY_ImportPwChooser"),
                                                          .button = QStringLiteral("BTN_DecryptPw"),
                                                          .buttonIcon = QStringLiteral("P_PW2"),
                                                          .buttonLabel = QStringLiteral("lbl_decryptpw"),
                                                          .info = QStringLiteral("lbl_ImportPwInfo")},
                                                         content);
    BTN_DecryptPw = chooser.button;
    P_PW2 = chooser.buttonIcon;
    lbl_decryptpw = chooser.buttonLabel;
    // The chooser's info label is not used in this dialog.
    chooser.info->hide();
    column->addWidget(chooser.row);

    // The password row is built the same way: the edit, the show button and its icon are kept as
    // members.
    const TPasswordField field = MakePasswordField({.row = QStringLiteral("LY_ImportPwField"),
                                                    .edit = QStringLiteral("ED_PW"),
                                                    .sendButton = QStringLiteral("Button7"),
                                                    .sendIcon = QStringLiteral("P_Send2")},
                                                   content);
    ED_PW = field.edit;
    Button7 = field.sendButton;
    P_Send2 = field.sendIcon;
    column->addWidget(field.row);

    // ListView1 shows the file's contents and is only for reading, so selection is switched off.
    ListView1 = new TContactListView(QStringLiteral("ListView1"), false, content);
    ListView1->setSelectionMode(QAbstractItemView::NoSelection);
    widenScrollBars(ListView1);
    column->addWidget(ListView1, 1);

    Bt_MsgOK = new QPushButton(QStringLiteral("OK"), content);
    Bt_MsgOK->setObjectName(QStringLiteral("Bt_MsgOK"));
    Bt_MsgCancel = new QPushButton(QStringLiteral("Cancel"), content);
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    SetupOkCancelButtons(Bt_MsgOK, Bt_MsgCancel);
    column->addLayout(MakeTrailingButtonRow(Bt_MsgCancel, Bt_MsgOK));

    // The drawer holds ListView5, the contact picker, at kDrawerWidth. It stays closed until
    // BTN_DecryptPwClick opens it.
    MultiView1 = new TDrawer(QStringLiteral("MultiView1"), content);
    MultiView1->setDrawerWidth(kDrawerWidth);
    ListView5 = new TContactListView(QStringLiteral("ListView5"), true, MultiView1);
    widenScrollBars(ListView5);
    MultiView1->contentLayout()->addWidget(ListView5, 1);

    connect(BTN_DecryptPw, &TActionRect::clicked, this, &TImportUser::BTN_DecryptPwClick);
    // Both a mouse click and keyboard activation of a contact pick it.
    connect(ListView5, &QListView::clicked, this, &TImportUser::ListView5ItemClick);
    connect(ListView5, &QListView::activated, this, &TImportUser::ListView5ItemClick);
    connect(Button7, &TActionRect::clicked, this, &TImportUser::Button7Click);
    // Enter in the password field shows the file, as the show button does.
    connect(ED_PW, &QLineEdit::returnPressed, this, &TImportUser::Button7Click);
    // done() makes exec() return the given ModalResult, so the caller can tell OK from Cancel.
    connect(Bt_MsgOK, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    // The tab order runs chooser button, password field, show button, contents list, Cancel, OK.
    setTabOrder(BTN_DecryptPw, ED_PW);
    setTabOrder(ED_PW, Button7);
    setTabOrder(Button7, ListView1);
    setTabOrder(ListView1, Bt_MsgCancel);
    setTabOrder(Bt_MsgCancel, Bt_MsgOK);
    // Focus starts in the password field so the user can type at once.
    ED_PW->setFocus(Qt::OtherFocusReason);
}

// Reads the field live. Nothing in the dialog clears it, so it still holds the last text after the
// dialog closes.
QString TImportUser::Password() const
{
    return ED_PW->text();
}

void TImportUser::showEvent(QShowEvent* event)
{
    // After the base handling, the parent's whole top-level window is repainted, when there is a
    // parent.
    QDialog::showEvent(event);
    if (parentWidget())
        parentWidget()->window()->update();
}

void TImportUser::BTN_DecryptPwClick()
{
    MultiView1->ShowDrawer();
}

// The picked contact's password goes into the field; the file is shown only by the show button.
void TImportUser::ListView5ItemClick(const QModelIndex& index)
{
    // An invalid index, such as one from a click on empty space, changes nothing.
    if (!index.isValid())
        return;
    // modelRow turns the view index into a row of the contact model. itemObject then reads that
    // row's "Text3" field, which is placed in the field as the password.
    const int row = ListView5->modelRow(index);
    ED_PW->setText(ListView5->contactModel()->itemObject(row, QStringLiteral("Text3")).toString());
    // The drawer closes and focus returns to the field, so Enter runs the show button next.
    MultiView1->HideDrawer();
    ED_PW->setFocus(Qt::OtherFocusReason);
}

void TImportUser::Button7Click()
{
    bool shown = false;
    try {
        // With no callback set, the && short-circuits and the call counts as a failure.
        shown = showContents && showContents(ED_PW->text(), *ListView1->contactModel());
    } catch (const std::exception&) {
        // An exception from the callback is handled like a wrong password.
        shown = false;
    }
    // On success the list keeps whatever the callback put into the model.
    if (shown) {
        Bt_MsgOK->setEnabled(true);
        return;
    }
    // On failure any partial contents are removed. For example, a wrong password makes the
    // callback return false, so OK is disabled, ListView1 is emptied and failureText appears in a
    // plain message box.
    Bt_MsgOK->setEnabled(false);
    ListView1->contactModel()->clear();
    m_dialogs.ShowPlainMessage(failureText);
}

} // namespace quorvel::ui
