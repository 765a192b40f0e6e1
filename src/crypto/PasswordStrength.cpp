#include "PasswordStrength.h"

#include "PasswordCodec.h"

#include <zxcvbn.h>

#include <cmath>
#include <vector>

namespace quorvel {

PasswordStrength PasswordStrength::estimate(const QString& password, const QStringList& userWords)
{
    PasswordStrength result;
    if (password.isEmpty())
        return result;

    // The estimator's work grows fast with the length; a pasted page of text must not stall the meter at each key.
    // What the first characters are worth is a lower bound for the whole.
    QByteArray utf8 = password.left(kLongestEstimated).toUtf8();
    std::vector<QByteArray> words;
    words.reserve(userWords.size());
    for (const QString& word : userWords) {
        if (!word.trimmed().isEmpty())
            words.push_back(word.trimmed().toUtf8());
    }
    std::vector<const char*> dictionary;
    for (const QByteArray& word : words)
        dictionary.push_back(word.constData());
    dictionary.push_back(nullptr);

    result.m_bits = std::max(0.0, ZxcvbnMatch(utf8.constData(), dictionary.data(), nullptr));
    wipeBytes(utf8);
    // On average the attacker finds it after half of the guesses.
    result.m_seconds = std::exp2(result.m_bits - 1.0) / kGuessesPerSecond;
    result.m_level = levelForBits(result.m_bits);
    return result;
}

PasswordStrength::Level PasswordStrength::levelForBits(double bits)
{
    if (bits < 28.0)
        return Level::VeryWeak;
    if (bits < 40.0)
        return Level::Weak;
    if (bits < 60.0)
        return Level::Fair;
    if (bits < 80.0)
        return Level::Strong;
    return Level::VeryStrong;
}

CrackTime describeCrackTime(double seconds)
{
    struct Step
    {
        CrackTime::Unit unit;
        double seconds;
    };
    constexpr double kMinute = 60.0;
    constexpr double kHour = 60.0 * kMinute;
    constexpr double kDay = 24.0 * kHour;
    constexpr double kYear = 365.25 * kDay;
    constexpr double kMonth = kYear / 12.0;
    // A unit is used from two of it on ("90 minutes", not "1 hours"), so the texts need no singular forms.
    if (!(seconds >= 2.0))
        return {CrackTime::Unit::Instantly, 0};
    if (seconds >= 100.0 * kYear)
        return {CrackTime::Unit::Centuries, 0};
    const Step steps[] = {{CrackTime::Unit::Years, kYear},
                          {CrackTime::Unit::Months, kMonth},
                          {CrackTime::Unit::Days, kDay},
                          {CrackTime::Unit::Hours, kHour},
                          {CrackTime::Unit::Minutes, kMinute}};
    for (const Step& step : steps) {
        if (seconds >= 2.0 * step.seconds)
            return {step.unit, static_cast<qint64>(std::floor(seconds / step.seconds))};
    }
    return {CrackTime::Unit::Seconds, static_cast<qint64>(std::floor(seconds))};
}

} // namespace quorvel
