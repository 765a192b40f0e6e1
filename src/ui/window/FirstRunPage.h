#pragma once

#include <QString>
#include <QStringList>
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

    // What the user typed, without the spaces around it.
    struct Entries
    {
        QString firstName;
        QString lastName;
        QString email;
    };
    Entries entries() const;
    // The identity and installation type a settings file names.
    void showIdentity(const QString& firstName, const QString& lastName, const QString& email, bool portable);

    // The languages to choose from, none chosen; the choice is not announced.
    void setLanguages(const QStringList& languages);
    // Chooses a language as the user would: languageChosen follows. An unknown name chooses none.
    void selectLanguage(const QString& language);
    void selectLanguage(int index);
    int languageIndex() const;
    QString languageAt(int index) const;

    void applyTexts();

signals:
    // The user chose the language at `index` (-1: none).
    void languageChosen(int index);
    // The confirm button, or Enter in a field.
    void confirmRequested();

private:
    IWindowContext& m_context;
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
};

} // namespace quorvel::ui
