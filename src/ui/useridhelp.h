#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The user-ID help window: a heading over a picture of where a user ID appears (the name of a package) and which
// characters it may not hold.
class TF_InfoUserID : public QDialog
{
    Q_OBJECT

public:
    explicit TF_InfoUserID(QWidget* parent = nullptr);

    QLabel* Label1;
    QWidget* Image1;
    QPushButton* Bt_MsgOK;
};

} // namespace quorvel::ui
