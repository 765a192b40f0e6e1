#pragma once

#include "settings/SettingsBlock.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {

class IWindowContext;

// The user's card: the company line, names, e-mail and user ID with their save button, and the language.
class IdentityBlock : public SettingsBlock
{
    Q_OBJECT

public:
    IdentityBlock(IWindowContext& context, QWidget* parent);

    // Puts the user's names, e-mail and user ID into their fields; proposes a user ID from the names when the user
    // has none and the organisation assigns none.
    void load(const data::QuorvelSettings& settings) override;
    void showLanguageTexts(const TextSource& text) override;
    // The trimmed fields into the identity; a user ID the organisation assigns stays as it is.
    void save(data::QuorvelSettings& settings) const override;
    void applyTexts() override;

    // Marks missing and wrong fields and returns why they are wrong (language texts); empty when all are right.
    QStringList markProblems(const data::QuorvelSettings& settings);
    void focusFirstProblem();
    void showSaved();

    // The language box: filled with these names and nothing selected; an entry shown without a change signal.
    void setLanguageList(const QStringList& languages);
    void showLanguage(int index);
    void showLanguage(const QString& language);
    QString languageAt(int index) const;

signals:
    // Save button or Return in a field.
    void saveRequested();
    // The user picked an entry of the language box.
    void languageChosen(int index);

private:
    QLayout* buildForm(QWidget* parent);
    void alignLabels();

    IWindowContext& m_context;
    QLabel* m_userAccountLabel;
    QLabel* m_userInfoLabel;
    QLabel* m_firstNameLabel;
    QLineEdit* m_firstNameEdit;
    QLabel* m_lastNameLabel;
    QLineEdit* m_lastNameEdit;
    QLabel* m_emailLabel;
    QLineEdit* m_emailEdit;
    QLabel* m_userIdLabel;
    QLineEdit* m_userIdEdit;
    QLabel* m_userIdHint;
    QPushButton* m_saveIdentityButton;
    QLabel* m_identityStatus;
    QLabel* m_languageLabel;
    QComboBox* m_languageBox;
    QLineEdit* m_firstProblem = nullptr;
};

} // namespace quorvel::ui
