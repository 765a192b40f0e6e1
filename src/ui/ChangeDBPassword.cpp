/*
 * Builds the new-password dialog and decides when it may close. A click on OK first compares the
 * two entries and stays open with the mismatch text. Equal entries go on to done. For OK, done
 * asks FormCloseQuery, which classifies the entries with CheckNewPassword and shows the refusal
 * that fits. Any other result closes the dialog unchecked, and SetRefusalTexts replaces the
 * default refusal texts.
 */
#include "ChangeDBPassword.h"

#include "Dialogs.h"
#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

TF_ChangeDBPassword::TF_ChangeDBPassword(IDialogs& messages, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , Ed_DB_Password(new QLineEdit(this))
    , Label3(new QLabel(this))
    , ED_DB_Password2(new QLineEdit(this))
    , Button1(new QPushButton(QStringLiteral("OK"), this))
    , Button2(new QPushButton(QStringLiteral("Cancel"), this))
    , m_messages(messages)
{
    setObjectName(QStringLiteral("F_ChangeDBPassword"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Ed_DB_Password->setObjectName(QStringLiteral("Ed_DB_Password"));
    Label3->setObjectName(QStringLiteral("Label3"));
    ED_DB_Password2->setObjectName(QStringLiteral("ED_DB_Password2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    ApplyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(360);

    SetupDialogHeading(Label1);
    PairPasswordPrompt(Label2, Ed_DB_Password);
    PairPasswordPrompt(Label3, ED_DB_Password2);
    Label2->setWordWrap(true);
    Label3->setWordWrap(true);

    SetupOkCancelButtons(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &TF_ChangeDBPassword::Button1Click);
    // Cancel goes through the overridden done with a non-OK result, so no check runs and the
    // dialog always closes.
    connect(Button2, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 8);
    column->addWidget(Label1);
    column->addSpacing(8);
    column->addWidget(Label2);
    column->addWidget(Ed_DB_Password);
    column->addWidget(Label3);
    column->addWidget(ED_DB_Password2);
    column->addSpacing(8);
    column->addLayout(MakeTrailingButtonRow(Button2, Button1));

    // Tab moves from the password to its confirmation, then OK, then Cancel.
    setTabOrder(Ed_DB_Password, ED_DB_Password2);
    setTabOrder(ED_DB_Password2, Button1);
    setTabOrder(Button1, Button2);
    Ed_DB_Password->setFocus(Qt::OtherFocusReason);
}

void TF_ChangeDBPassword::SetRefusalTexts(const QString& missingInput, const QString& mismatch)
{
    m_missingInputText = missingInput;
    m_mismatchText = mismatch;
}

QString TF_ChangeDBPassword::Password() const
{
    return Ed_DB_Password->text();
}

QString TF_ChangeDBPassword::Confirmation() const
{
    return ED_DB_Password2->text();
}

void TF_ChangeDBPassword::Button1Click()
{
    // Equal entries can still be refused later: two empty fields pass this test and are then
    // stopped in FormCloseQuery as missing input.
    if (Password() != Confirmation()) {
        m_messages.ShowPlainMessage(m_mismatchText);
        return;
    }
    done(ModalResult::OK);
}

void TF_ChangeDBPassword::done(int result)
{
    // accept() and any other call of done with OK also pass through this check; returning without
    // QDialog::done leaves the dialog open.
    if (result == ModalResult::OK && !FormCloseQuery())
        return;
    QDialog::done(result);
}

bool TF_ChangeDBPassword::FormCloseQuery()
{
    switch (CheckNewPassword(Password(), Confirmation())) {
    case NewPasswordProblem::None:
        return true;
    case NewPasswordProblem::Missing:
        m_messages.ShowPlainMessage(m_missingInputText);
        return false;
    case NewPasswordProblem::Mismatch:
        m_messages.ShowPlainMessage(m_mismatchText);
        return false;
    }
    // Reached only if CheckNewPassword returns a value none of the cases names; the dialog then
    // stays open without a message.
    return false;
}

} // namespace quorvel::ui
