#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// How hard a password is to guess, from the pattern estimator (dictionary words, names, keyboard runs, dates,
// repeats and sequences count for little). No widgets here: the meter shows what this reports.
class PasswordStrength
{
public:
    enum class Level { Empty, VeryWeak, Weak, Fair, Strong, VeryStrong };

    // Guesses per second assumed for the time to crack: an offline attack with graphics cards on a fast hash.
    static constexpr double kGuessesPerSecond = 1e10;
    // Only this many characters are estimated; a longer password counts as at least as strong as its beginning.
    static constexpr qsizetype kLongestEstimated = 128;

    // userWords (the user's or contact's names and e-mail) count as easy to guess when the password contains them.
    static PasswordStrength estimate(const QString& password, const QStringList& userWords = {});

    Level level() const { return m_level; }
    // The estimated entropy in bits (log2 of the guesses needed).
    double bits() const { return m_bits; }
    // Seconds an attacker needs on average at kGuessesPerSecond.
    double secondsToCrack() const { return m_seconds; }
    // Weak enough to warn before it protects something lasting, such as the contact database.
    bool isWeak() const { return m_level == Level::VeryWeak || m_level == Level::Weak; }

    // Level from entropy; the boundaries in bits are 28, 40, 60 and 80.
    static Level levelForBits(double bits);

private:
    Level m_level = Level::Empty;
    double m_bits = 0.0;
    double m_seconds = 0.0;
};

// A duration in the largest unit of which it holds at least two, for the time-to-crack text; under two seconds it
// counts as no time at all.
struct CrackTime
{
    enum class Unit { Instantly, Seconds, Minutes, Hours, Days, Months, Years, Centuries };
    Unit unit = Unit::Instantly;
    qint64 count = 0; // whole units, rounded down, at least 2; 0 for Instantly and Centuries
};
CrackTime describeCrackTime(double seconds);

} // namespace quorvel
