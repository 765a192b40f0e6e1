/*
 * A form for choosing where a portable copy goes: a path field that is typed into or filled
 * through the "..." button, two check boxes for what goes along, and OK and Cancel. The caller
 * installs the proposal and the path check before showing it. "..." asks the proposal for the
 * text, OK asks the check before the dialog closes with ModalResult::OK, and Cancel closes at
 * once.
 */
#include "cloneapp.h"

#include "widgets/DialogLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

TF_CloneApp::TF_CloneApp(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , lbl_MsgTitle(new QLabel(this))
    , lbl_Path(new QLabel(this))
    , ED_PAth(new QLineEdit(this))
    , SpeedButton1(new QPushButton(QStringLiteral("..."), this))
    , CHKBDatabase(new QCheckBox(this))
    , CHK_Files(new QCheckBox(this))
    , lbl_Note(new QLabel(this))
    , Bt_MsgOK(new QPushButton(this))
    , Bt_MsgCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("F_CloneApp"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    lbl_Path->setObjectName(QStringLiteral("lbl_Path"));
    ED_PAth->setObjectName(QStringLiteral("ED_PAth"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    CHKBDatabase->setObjectName(QStringLiteral("CHKBDatabase"));
    CHK_Files->setObjectName(QStringLiteral("CHK_Files"));
    lbl_Note->setObjectName(QStringLiteral("lbl_Note"));
    Bt_MsgOK->setObjectName(QStringLiteral("Bt_MsgOK"));
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    ApplyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(460);

    SetupDialogHeading(lbl_MsgTitle);
    lbl_Path->setBuddy(ED_PAth);
    lbl_Path->setWordWrap(true);
    ED_PAth->setMinimumHeight(32);
    SpeedButton1->setFixedSize(40, 32);
    // Keeps "..." from becoming the dialog's default button when it takes the focus, so Enter does
    // not start a proposal.
    SpeedButton1->setAutoDefault(false);
    // Contacts go along unless the box is unticked; files go along only when ticked.
    CHKBDatabase->setChecked(true);
    CHK_Files->setChecked(false);
    SetupMessageText(lbl_Note);
    // The note stays hidden until the caller shows it.
    lbl_Note->hide();
    SetupOkCancelButtons(Bt_MsgOK, Bt_MsgCancel);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_CloneApp::SpeedButton1Click);
    connect(Bt_MsgOK, &QPushButton::clicked, this, &TF_CloneApp::FormCloseQuery);
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 10);
    column->addWidget(lbl_MsgTitle);
    column->addWidget(lbl_Path);
    auto* pathRow = new QHBoxLayout();
    pathRow->setSpacing(6);
    pathRow->addWidget(ED_PAth, 1);
    pathRow->addWidget(SpeedButton1);
    column->addLayout(pathRow);
    column->addWidget(CHKBDatabase);
    column->addWidget(CHK_Files);
    column->addWidget(lbl_Note);
    column->addSpacing(6);
    column->addLayout(MakeTrailingButtonRow(Bt_MsgOK, Bt_MsgCancel));
}

void TF_CloneApp::SpeedButton1Click()
{
    // Without a proposal the button does nothing. A cancelled choice returns empty text, which
    // clears whatever path was typed.
    if (m_propose)
        ED_PAth->setText(m_propose());
}

void TF_CloneApp::FormCloseQuery()
{
    // Without a check any path, an empty one included, closes the dialog. A refusing check must
    // tell the user itself, because the dialog stays open without a word.
    if (m_check && !m_check(ED_PAth->text()))
        return;
    done(ModalResult::OK);
}

} // namespace quorvel::ui
