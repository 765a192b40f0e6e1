#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The info dialog: one text under the program's heading and an OK button that Enter presses.
class TF_Info : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 372;
    static constexpr int kClientHeight = 249;

    explicit TF_Info(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetOkText(const QString& text);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* lbl_MsgText;
    QPushButton* Bt_MsgOK;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel::ui
