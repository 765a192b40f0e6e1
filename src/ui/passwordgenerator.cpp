/*
 * Shows a small modal dialog that offers a password the user can edit or renew before confirming.
 * The renew button calls Image1Click, which replaces the memo's text with whatever the generation
 * function returns, and OK and Cancel close the dialog with ModalResult::OK or
 * ModalResult::Cancel. The constructor draws no password itself, so Password() returns an empty
 * string until Image1Click runs or the user types.
 */
#include "passwordgenerator.h"

#include "PasswordGenerator.h"
#include "Theme.h"
#include "widgets/DialogLook.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::ui {

TF_GeneratePw::TF_GeneratePw(QWidget* parent, std::function<QString()> generate)
    : QDialog(parent, kToolDialogFlags)
    , lbl_MsgTitle(new QLabel(this))
    , Image1(new QToolButton(this))
    , Memo1(new QPlainTextEdit(this))
    , Bt_MsgOK(new QPushButton(QStringLiteral("OK"), this))
    , Bt_MsgCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_generate(std::move(generate))
{
    // An empty function falls back to GeneratePassword with kGeneratedPasswordLower and
    // kGeneratedPasswordUpper, so m_generate is never empty when Image1Click calls it.
    if (!m_generate)
        m_generate = [] { return GeneratePassword(kGeneratedPasswordLower, kGeneratedPasswordUpper); };
    setObjectName(QStringLiteral("F_GeneratePw"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Bt_MsgOK->setObjectName(QStringLiteral("Bt_MsgOK"));
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    ApplyDialogFrame(this, QString());
    setMinimumWidth(420);

    SetupDialogHeading(lbl_MsgTitle);

    // The renew picture is a button: reachable with Tab, pressed with Space.
    Image1->setFixedSize(50, 50);
    Image1->setIconSize(QSize(34, 34));
    Image1->setIcon(Theme::Icon(QStringLiteral("refresh-cw"), QColor(Theme::kBlue)));
    Image1->setAutoRaise(true);
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &QToolButton::clicked, this, &TF_GeneratePw::Image1Click);

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(13);
    Memo1->setFont(mono);
    Memo1->setFixedHeight(64);
    // Tab moves the focus on instead of inserting a tab character into the password.
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("Password"));

    SetupOkCancelButtons(Bt_MsgOK, Bt_MsgCancel);
    connect(Bt_MsgOK, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 10);
    column->addWidget(lbl_MsgTitle);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(Memo1, 1);
    row->addWidget(Image1, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addSpacing(6);
    column->addLayout(MakeTrailingButtonRow(Bt_MsgCancel, Bt_MsgOK));

    // Keyboard order runs memo, renew, OK, Cancel, although Cancel is laid out to the left of OK.
    setTabOrder(Memo1, Image1);
    setTabOrder(Image1, Bt_MsgOK);
    setTabOrder(Bt_MsgOK, Bt_MsgCancel);
}

QString TF_GeneratePw::Password() const
{
    // Reads the memo as it stands, so changes typed by hand after renewing are what the caller
    // gets.
    return Memo1->toPlainText();
}

void TF_GeneratePw::Image1Click()
{
    // The whole memo is replaced, discarding any edits.
    Memo1->setPlainText(m_generate());
}

} // namespace quorvel::ui
