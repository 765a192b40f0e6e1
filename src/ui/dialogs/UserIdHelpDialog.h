#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The user-ID help window: a heading over a picture of where a user ID appears (the name of a package) and which
// characters it may not hold.
class UserIdHelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UserIdHelpDialog(QWidget* parent = nullptr);

    QLabel* m_headingLabel;
    QWidget* m_userIdPicture;
    QPushButton* m_okButton;
};

} // namespace quorvel::ui
