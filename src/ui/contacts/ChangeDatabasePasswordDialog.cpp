/*
 * A modal form for a new password typed twice, with a strength meter on the first entry. OK goes
 * through confirm, which refuses unequal entries at once. It then goes through the overridden
 * done, which runs checkEntries on every close with ModalResult::OK, whatever started it. Refusals
 * are shown through the IDialogs passed in, which must outlive the dialog. configure fills the
 * texts from a NewPasswordRequest before the dialog is shown, and password() and confirmation()
 * read the entries afterwards.
 */
#include "contacts/ChangeDatabasePasswordDialog.h"

#include "dialogs/IDialogs.h"
#include "widgets/DialogLook.h"
#include "widgets/PasswordStrengthMeter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

ChangeDatabasePasswordDialog::ChangeDatabasePasswordDialog(IDialogs& messages, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleLabel(new QLabel(this))
    , m_passwordLabel(new QLabel(this))
    , m_passwordEdit(new QLineEdit(this))
    , m_strengthMeter(new PasswordStrengthMeter(this))
    , m_confirmationLabel(new QLabel(this))
    , m_confirmationEdit(new QLineEdit(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_messages(messages)
{
    setObjectName(QStringLiteral("changeDatabasePasswordDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_confirmationLabel->setObjectName(QStringLiteral("confirmationLabel"));
    m_confirmationEdit->setObjectName(QStringLiteral("confirmationEdit"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(360);

    setupDialogHeading(m_titleLabel);
    pairPasswordPrompt(m_passwordLabel, m_passwordEdit);
    pairPasswordPrompt(m_confirmationLabel, m_confirmationEdit);
    m_passwordLabel->setWordWrap(true);
    m_confirmationLabel->setWordWrap(true);

    setupOkCancelButtons(m_okButton, m_cancelButton);
    connect(m_okButton, &QPushButton::clicked, this, &ChangeDatabasePasswordDialog::confirm);
    // This goes through the overridden done, which checks only OK results, so Cancel always
    // closes.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = makeDialogColumn(this, 8);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);
    column->addWidget(m_passwordLabel);
    column->addWidget(m_passwordEdit);
    column->addWidget(m_strengthMeter);
    column->addWidget(m_confirmationLabel);
    column->addWidget(m_confirmationEdit);
    column->addSpacing(8);
    column->addLayout(makeTrailingButtonRow(m_cancelButton, m_okButton));

    // Only the first entry is rated; the confirmation is not watched.
    m_strengthMeter->watch(m_passwordEdit);
    // Tab runs from the first entry to the confirmation, then OK, then Cancel, even though Cancel
    // sits first in the button row.
    setTabOrder(m_passwordEdit, m_confirmationEdit);
    setTabOrder(m_confirmationEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
}

void ChangeDatabasePasswordDialog::setRefusalTexts(const QString& missingInput, const QString& mismatch)
{
    m_missingInputText = missingInput;
    m_mismatchText = mismatch;
}

QString ChangeDatabasePasswordDialog::password() const
{
    return m_passwordEdit->text();
}

QString ChangeDatabasePasswordDialog::confirmation() const
{
    return m_confirmationEdit->text();
}

void ChangeDatabasePasswordDialog::confirm()
{
    // A quick refusal for unequal entries. Equal entries still pass through checkEntries inside
    // done, so they can be refused there.
    if (password() != confirmation()) {
        m_messages.showPlainMessage(m_mismatchText);
        retypeConfirmation();
        return;
    }
    done(ModalResult::OK);
}

void ChangeDatabasePasswordDialog::done(int result)
{
    // Every OK close is checked here, including one not started by the OK button; other results
    // close untouched.
    if (result == ModalResult::OK && !checkEntries())
        return;
    QDialog::done(result);
}

bool ChangeDatabasePasswordDialog::checkEntries()
{
    switch (checkNewPassword(password(), confirmation())) {
    case NewPasswordProblem::None:
        return true;
    case NewPasswordProblem::Missing:
        m_messages.showPlainMessage(m_missingInputText);
        return false;
    case NewPasswordProblem::Mismatch:
        m_messages.showPlainMessage(m_mismatchText);
        retypeConfirmation();
        return false;
    }
    // A value outside the three listed problems keeps the dialog open without a message.
    return false;
}

void ChangeDatabasePasswordDialog::retypeConfirmation()
{
    // The first entry keeps its text and takes the focus, with the cursor at its end and nothing
    // selected, so the user can check it or go on typing. The cleared confirmation must be typed
    // again.
    m_confirmationEdit->clear();
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
    m_passwordEdit->deselect();
    m_passwordEdit->end(false);
}

void ChangeDatabasePasswordDialog::configure(const NewPasswordRequest& request)
{
    setPlainText(m_titleLabel, request.title);
    setPlainText(m_passwordLabel, request.label);
    setPlainText(m_confirmationLabel, request.confirmationLabel);
    // Empty texts keep the built-in "OK" and "Cancel".
    if (!request.okText.isEmpty())
        m_okButton->setText(request.okText);
    if (!request.cancelText.isEmpty())
        m_cancelButton->setText(request.cancelText);
    setRefusalTexts(request.missingInputText, request.mismatchText);
    m_strengthMeter->setUserWords(request.userWords);
    m_strengthMeter->setTexts(request.texts);
}

} // namespace quorvel::ui
