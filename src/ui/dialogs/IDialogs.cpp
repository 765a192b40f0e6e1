#include "dialogs/IDialogs.h"

#include "LanguageTexts.h"
#include "QuorvelSettings.h"

#include <QDir>

namespace quorvel::ui {

NewPasswordProblem checkNewPassword(const QString& password, const QString& confirmation)
{
    if (password != confirmation)
        return NewPasswordProblem::Mismatch;
    if (password.trimmed().isEmpty())
        return NewPasswordProblem::Missing;
    return NewPasswordProblem::None;
}

TextLookup textsOf(data::LanguageTexts& lang, const data::QuorvelSettings& settings)
{
    return [&lang, &settings](int number) { return lang.getText(settings.language(), number); };
}

void showMissingInput(IDialogs& dialogs, const TextLookup& text, const QStringList& fields)
{
    MessageRequest request;
    request.caption = dialogCaption(text(8));
    request.title = text(60);
    request.text = text(8);
    if (!fields.isEmpty())
        request.text += kLineBreak + kLineBreak + QStringLiteral("- ") + fields.join(kLineBreak + QStringLiteral("- "));
    request.okText = text(29);
    dialogs.askMessage(request);
}

void showMissingInput(IDialogs& dialogs, data::LanguageTexts& lang, const QString& language)
{
    showMissingInput(dialogs, [&lang, &language](int number) { return lang.getText(language, number); });
}

std::function<void()> tellNothingOpened(IDialogs& dialogs, const TextLookup& text, const QString& path)
{
    const QString shown = text(525) + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path);
    return [&dialogs, shown] { dialogs.showInfo(shown); };
}

} // namespace quorvel::ui
