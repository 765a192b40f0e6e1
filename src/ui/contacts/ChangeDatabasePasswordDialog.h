#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

class PasswordStrengthMeter;

// The new-password dialog: a password and its confirmation. It closes with ModalResult::OK only when both entries
// are equal and hold more than blanks, and tells the user why it stays open otherwise; Cancel always closes.
class ChangeDatabasePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // Its refusals are shown through `messages`.
    explicit ChangeDatabasePasswordDialog(IDialogs& messages, QWidget* parent = nullptr);

    // The texts of the two refusals: missing input and mismatched entries.
    void setRefusalTexts(const QString& missingInput, const QString& mismatch);
    // The texts of the request, its refusals and the strength meter's texts and user words; empty button texts
    // keep the built-in "OK" and "Cancel".
    void configure(const NewPasswordRequest& request);

    QString password() const;
    QString confirmation() const;

    void done(int result) override;

private slots:
    void confirm();

private:
    QLabel* m_titleLabel;
    QLabel* m_passwordLabel;
    QLineEdit* m_passwordEdit;
    PasswordStrengthMeter* m_strengthMeter;
    QLabel* m_confirmationLabel;
    QLineEdit* m_confirmationEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

    // Whether closing with OK is allowed; shows the reason when it is not.
    bool checkEntries();
    // After a mismatch the first entry stays and takes the focus; the repetition is typed again.
    void retypeConfirmation();

    IDialogs& m_messages;
    QString m_missingInputText = QStringLiteral("Required inputs are missing");
    QString m_mismatchText = QStringLiteral("Passwords do not match");
};

} // namespace quorvel::ui
