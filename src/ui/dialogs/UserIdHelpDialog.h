#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The user-ID help window: a heading over a picture of where a user ID appears (the name of a package) and which
// characters it may not hold.
class UserIdHelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UserIdHelpDialog(QWidget* parent = nullptr);

    // The heading, which also names the picture for assistive technology, and the button's text.
    void setTexts(const QString& heading, const QString& okText);

private:
    QLabel* m_headingLabel;
    QWidget* m_userIdPicture;
    QPushButton* m_okButton;
};

} // namespace quorvel::ui
