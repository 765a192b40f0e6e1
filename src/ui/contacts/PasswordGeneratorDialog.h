#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quorvel::ui {

class PasswordStrengthMeter;

// The password generator: a title, the password in an editable memo, a renew picture that draws a new one, and
// OK and Cancel. The caller reads the memo after OK.
class PasswordGeneratorDialog : public QDialog
{
    Q_OBJECT

public:
    // `generate` draws a new password; the cryptographic generator when empty.
    explicit PasswordGeneratorDialog(QWidget* parent = nullptr, std::function<QString()> generate = {});

    QString password() const;
    // The caption, title, first password, button texts and strength meter texts of the request.
    void configure(const GeneratePasswordRequest& request);

public slots:
    void renewPassword();

private:
    QLabel* m_titleLabel;
    QToolButton* m_renewButton;
    QPlainTextEdit* m_passwordEdit;
    PasswordStrengthMeter* m_strengthMeter;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

    std::function<QString()> m_generate;
};

} // namespace quorvel::ui
