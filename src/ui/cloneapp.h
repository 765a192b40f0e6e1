#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

// The USB clone dialog: the target folder (typed or proposed through "..."), whether contacts and all files go along.
class TF_CloneApp : public QDialog
{
    Q_OBJECT

public:
    explicit TF_CloneApp(QWidget* parent = nullptr);

    QLabel* lbl_MsgTitle;
    QLabel* lbl_Path;
    QLineEdit* ED_PAth;
    QPushButton* SpeedButton1;
    QCheckBox* CHKBDatabase;
    QCheckBox* CHK_Files;
    QLabel* lbl_Note;
    QPushButton* Bt_MsgOK;
    QPushButton* Bt_MsgCancel;

    // Runs behind "...": gives the text for the path field (empty when the choice was cancelled).
    void SetProposal(std::function<QString()> propose) { m_propose = std::move(propose); }
    // Checks the path before OK closes the dialog; false keeps it open.
    void SetPathCheck(std::function<bool(const QString& path)> check) { m_check = std::move(check); }

public slots:
    void SpeedButton1Click();

private:
    void FormCloseQuery();

    std::function<QString()> m_propose;
    std::function<bool(const QString& path)> m_check;
};

} // namespace quorvel::ui
