#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The missing-database dialog: create a new contact database, restore a backup, or neither.
class MissingDatabaseDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCreateResult = 10;
    static constexpr int kRestoreResult = 11;

    explicit MissingDatabaseDialog(QWidget* parent = nullptr);

    // The title and the three button texts of the request.
    void configure(const DatabaseMissingRequest& request);

private:
    QLabel* m_titleLabel;
    QLabel* m_programImage;
    QPushButton* m_createDatabaseButton;
    QPushButton* m_restoreBackupButton;
    QPushButton* m_cancelButton;
};

} // namespace quorvel::ui
