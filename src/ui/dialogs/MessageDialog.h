#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The message dialog: a title, a text and an OK button with an optional second one. The caller fills it, shows it
// modally and reads the result: ModalResult::OK for the OK button, anything else for the other choice.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 346;
    static constexpr int kClientHeight = 220;

    explicit MessageDialog(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setText(const QString& text);
    // Red for a failure, black otherwise.
    void setErrorStyle(bool isError);
    void setOkText(const QString& text);
    void setOkToolTip(const QString& text);
    // An empty text hides the second button.
    void setCancelText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_programIcon;
    QLabel* m_titleLabel;
    QLabel* m_textLabel;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

} // namespace quorvel::ui
