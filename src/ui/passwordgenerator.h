#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quorvel::ui {

// The password generator: a title, the password in an editable memo, a renew picture that draws a new one, and
// OK and Cancel. The caller reads the memo after OK.
class TF_GeneratePw : public QDialog
{
    Q_OBJECT

public:
    // `generate` draws a new password; the cryptographic generator when empty.
    explicit TF_GeneratePw(QWidget* parent = nullptr, std::function<QString()> generate = {});

    QString Password() const;

    QLabel* lbl_MsgTitle;
    QToolButton* Image1;
    QPlainTextEdit* Memo1;
    QPushButton* Bt_MsgOK;
    QPushButton* Bt_MsgCancel;

public slots:
    void Image1Click();

private:
    std::function<QString()> m_generate;
};

} // namespace quorvel::ui
