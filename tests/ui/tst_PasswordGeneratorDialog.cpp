// The password generator: lengths and alphabets, uniform draws without modulo bias, and the dialog.
#include "PasswordGenerator.h"
#include "contacts/PasswordGeneratorDialog.h"

#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <random>

using quorvel::CryptoRandomSource;
using quorvel::generatePassword;
using quorvel::IRandomSource;
using quorvel::kPasswordAlphabets;
using quorvel::uniformBelow;

namespace {

// Reproducible words for the statistics; the cryptographic source is exercised as well.
class SeededSource final : public IRandomSource
{
public:
    explicit SeededSource(std::uint32_t seed)
        : m_engine(seed)
    {
    }
    std::uint32_t next32() override { return std::uint32_t(m_engine()); }

private:
    std::mt19937 m_engine;
};

// Hands out the words it was given, then fails the test.
class ScriptedSource final : public IRandomSource
{
public:
    explicit ScriptedSource(std::vector<std::uint32_t> words)
        : m_words(std::move(words))
    {
    }
    std::uint32_t next32() override
    {
        if (m_next >= m_words.size()) {
            ADD_FAILURE() << "more words drawn than scripted";
            return 0;
        }
        return m_words[m_next++];
    }
    std::size_t drawn() const { return m_next; }

private:
    std::vector<std::uint32_t> m_words;
    std::size_t m_next = 0;
};

// Pearson's statistic of observed counts against expected probabilities.
double chiSquare(const std::map<QChar, int>& counts, const std::map<QChar, double>& probabilities, int draws)
{
    double statistic = 0;
    for (const auto& [character, probability] : probabilities) {
        const auto found = counts.find(character);
        const double observed = found == counts.end() ? 0 : found->second;
        const double expected = probability * draws;
        statistic += (observed - expected) * (observed - expected) / expected;
    }
    return statistic;
}

// Each entry of an alphabet is equally likely, so a character that stands twice is twice as likely.
std::map<QChar, double> entryProbabilities(QStringView alphabet, double weight = 1.0)
{
    std::map<QChar, double> probabilities;
    for (const QChar c : alphabet)
        probabilities[c] += weight / double(alphabet.size());
    return probabilities;
}

// Thresholds of the chi-square distribution with p = 1e-6 by degrees of freedom: a correct generator fails
// one run in a million.
double criticalValue(std::size_t degreesOfFreedom)
{
    static const std::map<std::size_t, double> table {{8, 42.70}, {14, 54.64}, {23, 70.55}, {71, 142.63}};
    const auto found = table.find(degreesOfFreedom);
    EXPECT_NE(found, table.end()) << degreesOfFreedom;
    return found == table.end() ? 0 : found->second;
}

constexpr int kDraws = 100000;

TEST(GeneratePassword, LengthAlphabetAndNoLookAlikes)
{
    QString allowed;
    for (const QStringView alphabet : kPasswordAlphabets)
        allowed += alphabet;
    SeededSource seeded(7);
    CryptoRandomSource crypto;
    QSet<int> lengths;
    for (int run = 0; run < 2000; ++run) {
        const QString password = run % 2 ? generatePassword(18, 25, seeded) : generatePassword(18, 25);
        lengths.insert(int(password.size()));
        ASSERT_GE(password.size(), 18) << password.toStdString();
        ASSERT_LE(password.size(), 24) << password.toStdString();
        for (const QChar c : password)
            ASSERT_TRUE(allowed.contains(c)) << password.toStdString();
        for (const QChar lookAlike : {u'0', u'O', u'I', u'l', u'o'})
            ASSERT_FALSE(password.contains(lookAlike)) << password.toStdString();
    }
    EXPECT_EQ(lengths, (QSet<int> {18, 19, 20, 21, 22, 23, 24}));
    // Equal bounds give that length; no class is enforced, so a short password may lack one.
    EXPECT_EQ(generatePassword(5, 5, seeded).size(), 5);
    EXPECT_EQ(generatePassword(0, 1, seeded), QString());
}

TEST(GeneratePassword, UniformBelowRedrawsTheTopPartialBlock)
{
    // 2^32 = 3 * 1431655765 + 1: the single word 0xFFFFFFFF would favour 0 and is drawn again.
    ScriptedSource source({0xFFFFFFFFu, 0xFFFFFFFEu, 4});
    EXPECT_EQ(uniformBelow(source, 3), 0xFFFFFFFEu % 3);
    EXPECT_EQ(source.drawn(), 2u);
    EXPECT_EQ(uniformBelow(source, 3), 1u);
    // 2^32 is a multiple of 16: nothing is redrawn.
    ScriptedSource even({0xFFFFFFFFu});
    EXPECT_EQ(uniformBelow(even, 16), 15u);
    ScriptedSource one({});
    EXPECT_EQ(uniformBelow(one, 1), 0u);
}

// Each alphabet drawn 100,000 times: every entry occurs, and the counts pass a chi-square test at p = 1e-6, with the
// seeded source (reproducible) and with the cryptographic one (the path the application takes).
TEST(GeneratePassword, EveryAlphabetIsDrawnUniformly)
{
    SeededSource seeded(20240501);
    CryptoRandomSource crypto;
    for (IRandomSource* source : std::initializer_list<IRandomSource*> {&seeded, &crypto}) {
        for (const QStringView alphabet : kPasswordAlphabets) {
            std::map<QChar, int> counts;
            for (int draw = 0; draw < kDraws; ++draw)
                ++counts[alphabet[uniformBelow(*source, std::uint32_t(alphabet.size()))]];
            const std::map<QChar, double> probabilities = entryProbabilities(alphabet);
            EXPECT_EQ(counts.size(), probabilities.size()) << alphabet.toString().toStdString();
            const double statistic = chiSquare(counts, probabilities, kDraws);
            EXPECT_LT(statistic, criticalValue(probabilities.size() - 1)) << alphabet.toString().toStdString();
        }
    }
}

// The characters of whole passwords: a class by a quarter, then an entry of it.
TEST(GeneratePassword, CharactersOfPasswordsFollowClassThenEntry)
{
    std::map<QChar, double> probabilities;
    for (const QStringView alphabet : kPasswordAlphabets) {
        for (const auto& [c, p] : entryProbabilities(alphabet, 1.0 / kPasswordAlphabets.size()))
            probabilities[c] += p;
    }
    SeededSource seeded(99);
    std::map<QChar, int> counts;
    int characters = 0;
    while (characters < kDraws) {
        for (const QChar c : generatePassword(18, 25, seeded)) {
            ++counts[c];
            ++characters;
        }
    }
    EXPECT_EQ(counts.size(), probabilities.size());
    for (const QChar last : {u'z', u'Z', u'9', u'&'})
        EXPECT_GT(counts[last], 0) << QString(last).toStdString();
    EXPECT_LT(chiSquare(counts, probabilities, characters), criticalValue(probabilities.size() - 1));
}

TEST(GeneratePasswordDialog, RenewDrawsANewPasswordIntoTheMemo)
{
    int draws = 0;
    quorvel::ui::PasswordGeneratorDialog dialog(nullptr, [&draws] { return QStringLiteral("new-%1").arg(++draws); });
    auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("passwordEdit"));
    auto* renew = dialog.findChild<QToolButton*>(QStringLiteral("renewButton"));
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(renew, nullptr);
    memo->setPlainText(QStringLiteral("typed"));
    EXPECT_EQ(dialog.password(), "typed");
    QTest::mouseClick(renew, Qt::LeftButton);
    EXPECT_EQ(dialog.password(), "new-1");
    renew->setFocus();
    QTest::keyClick(renew, Qt::Key_Space);
    EXPECT_EQ(dialog.password(), "new-2");

    // The real generator by default.
    quorvel::ui::PasswordGeneratorDialog real;
    real.renewPassword();
    EXPECT_GE(real.password().size(), 18);
}

} // namespace
