#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The message dialog: a title, a text and an OK button with an optional second one. The caller fills it, shows it
// modally and reads the result: ModalResult::OK for the OK button, anything else for the other choice.
class TF_Msg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 346;
    static constexpr int kClientHeight = 220;

    explicit TF_Msg(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetText(const QString& text);
    // Red for a failure, black otherwise.
    void SetErrorText(bool isError);
    void SetOkText(const QString& text);
    // An empty text hides the second button.
    void SetCancelText(const QString& text);

    QLabel* Image1;
    QLabel* lbl_MsgTitle;
    QLabel* lbl_MsgText;
    QPushButton* Bt_MsgOK;
    QPushButton* Bt_MsgCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace quorvel::ui
