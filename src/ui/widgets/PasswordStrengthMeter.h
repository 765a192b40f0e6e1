#pragma once

#include "PasswordStrength.h"
#include "TextIds.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace quorvel::ui {

using StrengthTexts = std::function<QString(TextId number)>;

// "Strong", "Weak" … for a level; empty for no password.
QString strengthLevelText(PasswordStrength::Level level, const StrengthTexts& texts);
// "3 years", "instantly" … for a time to crack.
QString crackTimeText(double seconds, const StrengthTexts& texts);

// A small meter under a password field: a bar of five steps and a line with the level and the time to crack. It
// follows the field it watches as the user types; assistive technology reads the same as its accessible
// description.
class PasswordStrengthMeter : public QWidget
{
    Q_OBJECT

public:
    explicit PasswordStrengthMeter(QWidget* parent = nullptr);

    // Language texts; without them the meter speaks English.
    void setTexts(StrengthTexts texts);
    // Names and addresses that make a password easy to guess when it contains them.
    void setUserWords(const QStringList& words) { m_userWords = words; }
    // Shows the strength of the field's text now and whenever it changes.
    void watch(QLineEdit* field);
    void showStrength(const QString& password);

    PasswordStrength strength() const { return m_strength; }
    QString summary() const;

protected:
    // The language may have changed while the meter was hidden.
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    class Bar;
    Bar* m_bar;
    QLabel* m_text;
    StrengthTexts m_texts;
    QStringList m_userWords;
    PasswordStrength m_strength;
};

} // namespace quorvel::ui
