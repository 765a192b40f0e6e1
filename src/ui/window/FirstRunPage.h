#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel::ui {

class IWindowContext;

// Shown while no settings exist: language, names, email and the installation type.
class FirstRunPage : public QWidget
{
    Q_OBJECT

public:
    explicit FirstRunPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* m_introTitle;
    QLabel* m_firstRunLanguageLabel;
    QComboBox* m_firstRunLanguageBox;
    QLabel* m_userDetailsHeading;
    QLabel* m_userFirstNameLabel;
    QLineEdit* m_userFirstNameEdit;
    QLabel* m_userLastNameLabel;
    QLineEdit* m_userLastNameEdit;
    QLabel* m_userEmailLabel;
    QLineEdit* m_userEmailEdit;
    QLabel* m_installationTypeTitle;
    QRadioButton* m_localInstallationButton;
    QRadioButton* m_portableInstallationButton;
    QPushButton* m_firstRunConfirmButton;

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
