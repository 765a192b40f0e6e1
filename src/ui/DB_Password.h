#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

// The database login dialog: asks for the contact-database password. Enter or Button1 close it with
// ModalResult::OK, Button2 with ModalResult::Cancel.
class TF_DBPassword : public QDialog
{
    Q_OBJECT

public:
    explicit TF_DBPassword(QWidget* parent = nullptr);

    QString Password() const;

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Ed_DB_Password;
    QPushButton* Button1;
    QPushButton* Button2;
};

} // namespace quorvel::ui
