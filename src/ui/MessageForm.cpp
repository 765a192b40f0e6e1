/*
 * A fixed-size message dialog built as a column: a fixed-height row with the program image and the
 * title, the message text below it, a stretch, and a trailing row with the Cancel and OK buttons.
 * The buttons end the dialog with ModalResult::OK or ModalResult::Cancel, which exec() returns to
 * the caller. The setters fill the texts before it is shown; an empty cancel text hides the second
 * button, and showEvent then gives the initial focus to whichever button remains visible,
 * preferring Cancel.
 */
#include "MessageForm.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kIconSize = 40;
constexpr int kTitleRowHeight = 48;
constexpr int kTitleFontSize = 16;
constexpr int kSideMargin = 8;
// Space between the title row and the message text.
constexpr int kTextTopMargin = 24;
// Both buttons get this fixed size; a longer text is not given more room.
constexpr QSize kButtonSize(90, 32);

} // namespace

TF_Msg::TF_Msg(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , Image1(new QLabel(this))
    , lbl_MsgTitle(new QLabel(this))
    , lbl_MsgText(new QLabel(this))
    , Bt_MsgOK(new QPushButton(QStringLiteral("OK"), this))
    , Bt_MsgCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("F_Msg"));
    Image1->setObjectName(QStringLiteral("Image1"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    lbl_MsgText->setObjectName(QStringLiteral("lbl_MsgText"));
    Bt_MsgOK->setObjectName(QStringLiteral("Bt_MsgOK"));
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    ApplyDialogLook(this);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(ProgramIcon());

    ShowProgramImage(Image1, kIconSize, devicePixelRatioF());
    SetFontPixelSize(lbl_MsgTitle, kTitleFontSize);
    lbl_MsgTitle->setWordWrap(true);
    lbl_MsgTitle->setTextFormat(Qt::PlainText);
    lbl_MsgTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    SetupMessageText(lbl_MsgText);

    for (QPushButton* button : {Bt_MsgOK, Bt_MsgCancel}) {
        button->setFixedSize(kButtonSize);
        // Auto-default lets the focused button react to Enter.
        button->setAutoDefault(true);
    }
    MakeSecondaryButton(Bt_MsgCancel);
    // done() with the ModalResult values makes exec() return them, which is what callers compare
    // against ModalResult::OK.
    connect(Bt_MsgOK, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(kSideMargin, 4, kSideMargin, 4);
    titleRow->setSpacing(10);
    titleRow->addWidget(Image1, 0, Qt::AlignVCenter);
    titleRow->addWidget(lbl_MsgTitle, 1);
    auto* titleBox = new QWidget(this);
    titleBox->setFixedHeight(kTitleRowHeight);
    titleBox->setLayout(titleRow);

    QHBoxLayout* buttonRow = MakeTrailingButtonRow(Bt_MsgCancel, Bt_MsgOK);
    buttonRow->setContentsMargins(kSideMargin, 0, kSideMargin, kSideMargin);
    buttonRow->setSpacing(kSideMargin);

    auto* textBox = new QVBoxLayout;
    textBox->setContentsMargins(kSideMargin, kTextTopMargin, kSideMargin, 0);
    textBox->addWidget(lbl_MsgText);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBox);
    column->addLayout(textBox);
    // The stretch takes any extra height, keeping the buttons at the bottom edge and the text
    // under the title.
    column->addStretch(1);
    column->addLayout(buttonRow);
}

void TF_Msg::SetTitle(const QString& title)
{
    SetPlainText(lbl_MsgTitle, title);
}

void TF_Msg::SetText(const QString& text)
{
    SetPlainText(lbl_MsgText, text);
}

void TF_Msg::SetErrorText(bool isError)
{
    // An empty style sheet drops the error colour again, so the same dialog can be reused for a
    // normal text.
    lbl_MsgText->setStyleSheet(isError ? QStringLiteral("color: %1;").arg(Colors::ErrorText.name()) : QString());
}

void TF_Msg::SetOkText(const QString& text)
{
    Bt_MsgOK->setText(text);
}

void TF_Msg::SetCancelText(const QString& text)
{
    Bt_MsgCancel->setText(text);
    Bt_MsgCancel->setVisible(!text.isEmpty());
}

// A question starts on its second, harmless answer; a notice on its only button.
void TF_Msg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // isVisibleTo(this) reflects only the button's own hidden state relative to the dialog, so it
    // follows SetCancelText even while the dialog itself is still being shown.
    QPushButton* initial = Bt_MsgCancel->isVisibleTo(this) ? Bt_MsgCancel : Bt_MsgOK;
    initial->setDefault(true);
    initial->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel::ui
