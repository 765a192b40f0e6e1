#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The clone-to-PC dialog: where the program and its settings will be put, to confirm or cancel.
class CopyToPcDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CopyToPcDialog(QWidget* parent = nullptr);

    // The window caption and title, the two rows (caption and folder) and the buttons.
    void setTexts(const CopyToPcRequest& request);

private:
    QLabel* m_titleLabel;
    QLabel* m_programCaptionLabel;
    QLabel* m_programFolderLabel;
    QLabel* m_settingsCaptionLabel;
    QLabel* m_settingsFolderLabel;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

} // namespace quorvel::ui
