#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

class IDialogs;

// The new-password dialog: a password and its confirmation. It closes with ModalResult::OK only when both entries
// are equal and hold more than blanks, and tells the user why it stays open otherwise; Cancel always closes.
class TF_ChangeDBPassword : public QDialog
{
    Q_OBJECT

public:
    // Its refusals are shown through `messages`.
    explicit TF_ChangeDBPassword(IDialogs& messages, QWidget* parent = nullptr);

    // The texts of the two refusals: missing input and mismatched entries.
    void SetRefusalTexts(const QString& missingInput, const QString& mismatch);

    QString Password() const;
    QString Confirmation() const;

    void done(int result) override;

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Ed_DB_Password;
    QLabel* Label3;
    QLineEdit* ED_DB_Password2;
    QPushButton* Button1;
    QPushButton* Button2;

private slots:
    void Button1Click();

private:
    // Whether closing with OK is allowed; shows the reason when it is not.
    bool FormCloseQuery();

    IDialogs& m_messages;
    QString m_missingInputText = QStringLiteral("Required inputs are missing");
    QString m_mismatchText = QStringLiteral("Passwords do not match");
};

} // namespace quorvel::ui
