#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

// The database login dialog: asks for the contact-database password. Enter or OK close it with
// ModalResult::OK, Cancel with ModalResult::Cancel.
class DatabasePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DatabasePasswordDialog(QWidget* parent = nullptr);

    QString password() const;
    // Checks the password on OK; a refused one shows `refusal` under the field, which is selected, and the dialog
    // stays open.
    void setCheck(std::function<bool(const QString& password)> accept, const QString& refusal);
    // The texts of the request and its password check.
    void configure(const DatabasePasswordRequest& request);

private:
    void confirm();

    QLabel* m_titleLabel;
    QLabel* m_passwordLabel;
    QLineEdit* m_passwordEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QLabel* m_problemLabel;

    std::function<bool(const QString& password)> m_accept;
};

} // namespace quorvel::ui
