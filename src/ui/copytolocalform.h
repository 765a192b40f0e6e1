#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The clone-to-PC dialog: where the program and its settings will be put, to confirm or cancel.
class TF_CopyToPC : public QDialog
{
    Q_OBJECT

public:
    explicit TF_CopyToPC(QWidget* parent = nullptr);

    QLabel* lbl_MsgTitle;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Bt_MsgOK;
    QPushButton* Bt_MsgCancel;
};

} // namespace quorvel::ui
