#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

// The USB clone dialog: the target folder (typed or proposed through "..."), whether contacts and all files go along.
class UsbCloneDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UsbCloneDialog(QWidget* parent = nullptr);

    // The texts of the request: title, path prompt, box texts, buttons and the optional note.
    void setTexts(const CloneAppRequest& request);
    // The path and the two boxes as the user left them.
    CloneAppChoice choice() const;

    // Runs behind "...": gives the text for the path field (empty when the choice was cancelled).
    void setProposal(std::function<QString()> propose) { m_propose = std::move(propose); }
    // Checks the path before OK closes the dialog; false keeps it open.
    void setPathCheck(std::function<bool(const QString& path)> check) { m_check = std::move(check); }

public slots:
    void chooseFolder();

private:
    void confirm();

    QLabel* m_titleLabel;
    QLabel* m_pathLabel;
    QLineEdit* m_pathEdit;
    QPushButton* m_chooseFolderButton;
    QCheckBox* m_copyContactsBox;
    QCheckBox* m_copyFilesBox;
    QLabel* m_noteLabel;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

    std::function<QString()> m_propose;
    std::function<bool(const QString& path)> m_check;
};

} // namespace quorvel::ui
