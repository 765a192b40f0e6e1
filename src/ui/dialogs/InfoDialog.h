#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The info dialog: one text under the program's heading and an OK button that Enter presses.
class InfoDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 372;
    static constexpr int kClientHeight = 249;

    explicit InfoDialog(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setOkText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_programIcon;
    QLabel* m_headingLabel;
    QLabel* m_textLabel;
    QPushButton* m_okButton;
};

} // namespace quorvel::ui
