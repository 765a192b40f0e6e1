/*
 * Helpers every dialog caller shares: the new-password check, a text lookup tied to the settings,
 * the missing-input message and the callback for a location nothing could open.
 */
#include "dialogs/IDialogs.h"

#include "LanguageTexts.h"
#include "QuorvelSettings.h"

#include <QDir>

namespace quorvel::ui {

NewPasswordProblem checkNewPassword(const QString& password, const QString& confirmation)
{
    // Compared before the blank check, so two different entries are a Mismatch even when both are
    // blank.
    if (password != confirmation)
        return NewPasswordProblem::Mismatch;
    if (password.trimmed().isEmpty())
        return NewPasswordProblem::Missing;
    return NewPasswordProblem::None;
}

TextLookup textsOf(data::LanguageTexts& lang, const data::QuorvelSettings& settings)
{
    // Both are held by reference and must outlive the lookup; the language is read anew on each
    // call.
    return [&lang, &settings](TextId number) { return lang.getText(settings.language(), number); };
}

void showMissingInput(IDialogs& dialogs, const TextLookup& text, const QStringList& fields)
{
    MessageRequest request;
    request.caption = dialogCaption(text(TextId::MissingInput));
    request.title = text(TextId::Error);
    request.text = text(TextId::MissingInput);
    if (!fields.isEmpty())
        request.text += kLineBreak + kLineBreak + QStringLiteral("- ") + fields.join(kLineBreak + QStringLiteral("- "));
    request.okText = text(TextId::Ok);
    dialogs.askMessage(request);
}

void showMissingInput(IDialogs& dialogs, data::LanguageTexts& lang, const QString& language)
{
    showMissingInput(dialogs, [&lang, &language](TextId number) { return lang.getText(language, number); });
}

std::function<void()> tellNothingOpened(IDialogs& dialogs, const TextLookup& text, const QString& path)
{
    const QString shown
        = text(TextId::NothingCouldShowLocation) + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path);
    // The text is built now and copied in; only the dialogs are held by reference.
    return [&dialogs, shown] { dialogs.showInfo(shown); };
}

} // namespace quorvel::ui
