/*
 * A modal tool dialog with a heading and two caption-and-value rows, closed by OK or Cancel. Each
 * button ends the dialog with the matching ModalResult. The captions in Label1 and Label3 are
 * bold, and the values in Label2 and Label4 wrap and can be selected by mouse or keyboard for
 * copying.
 */
#include "copytolocalform.h"

#include "widgets/DialogLook.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

TF_CopyToPC::TF_CopyToPC(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , lbl_MsgTitle(new QLabel(this))
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , Label3(new QLabel(this))
    , Label4(new QLabel(this))
    , Bt_MsgOK(new QPushButton(this))
    , Bt_MsgCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("F_CopyToPC"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Bt_MsgOK->setObjectName(QStringLiteral("Bt_MsgOK"));
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    ApplyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(460);

    SetupDialogHeading(lbl_MsgTitle);
    for (QLabel* caption : {Label1, Label3}) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    // Plain text format shows any markup in the values exactly as written instead of rendering it.
    for (QLabel* value : {Label2, Label4}) {
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setTextFormat(Qt::PlainText);
    }
    SetupOkCancelButtons(Bt_MsgOK, Bt_MsgCancel);
    // done passes the ModalResult as the dialog's result, which exec returns to the caller.
    connect(Bt_MsgOK, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 10);
    column->addWidget(lbl_MsgTitle);
    auto* rows = new QGridLayout();
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(8);
    // Column 1 takes the spare width for the values. Captions are aligned to the top so they stay
    // level with the first line of a wrapped value.
    rows->setColumnStretch(1, 1);
    rows->addWidget(Label1, 0, 0, Qt::AlignTop);
    rows->addWidget(Label2, 0, 1);
    rows->addWidget(Label3, 1, 0, Qt::AlignTop);
    rows->addWidget(Label4, 1, 1);
    column->addLayout(rows);
    column->addSpacing(6);
    column->addLayout(MakeTrailingButtonRow(Bt_MsgOK, Bt_MsgCancel));
}

} // namespace quorvel::ui
