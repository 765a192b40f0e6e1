#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The missing-database dialog: create a new contact database, restore a backup, or neither.
class TF_DBMissing : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCreateResult = 10;
    static constexpr int kRestoreResult = 11;

    explicit TF_DBMissing(QWidget* parent = nullptr);

    QLabel* lbl_MsgTitle;
    QLabel* Image1;
    QPushButton* BT_CreateNewDB;
    QPushButton* BT_RestoreFromBackup;
    QPushButton* Bt_MsgCancel;
};

} // namespace quorvel::ui
