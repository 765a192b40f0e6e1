#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

// The database login dialog: asks for the contact-database password. Enter or m_okButton close it with
// ModalResult::OK, m_cancelButton with ModalResult::Cancel.
class DatabasePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DatabasePasswordDialog(QWidget* parent = nullptr);

    QString password() const;

    QLabel* m_titleLabel;
    QLabel* m_passwordLabel;
    QLineEdit* m_passwordEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

} // namespace quorvel::ui
