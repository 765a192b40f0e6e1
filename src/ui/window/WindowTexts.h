#pragma once

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

namespace quorvel::ui {

// The language texts of the window's controls that take a text by number: one table from a control's object name
// to its text, applied to every control of that name under a root widget. Controls missing under the root are
// passed over, so one table serves the window in every state.
class WindowTexts
{
public:
    using TextSource = std::function<QString(int number)>;

    explicit WindowTexts(TextSource text);

    // Sets each named control's text, or for a hint its tooltip and accessible name.
    void apply(QWidget* root, const QString& programLine) const;

    // Name, word size, version and build date, as the start and about pages show them. The edition text takes the
    // word size for %1; the date is written as the locale writes it.
    static QString programLine(const QString& version, const QString& buildDate, const QString& versionWord,
                               const QString& edition, const QLocale& locale);

private:
    TextSource m_text;
};

} // namespace quorvel::ui
