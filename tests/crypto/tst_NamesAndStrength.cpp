/*
 * Tests the builders for the names of exchanged packages, shared contact and group files and
 * database exports, and the PasswordStrength estimator with its level thresholds and its
 * crack-time wording. Each test is a table of cases run under SCOPED_TRACE, so a failing row names
 * itself. The strength tests check ranges of levels rather than exact bit counts, except where two
 * estimates are compared.
 */
#include "FileNames.h"
#include "PasswordStrength.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

// Names of the files people pass on. Where both user IDs are set they stay exactly as before (peers sort and
// recognise their files by them); a missing ID leaves no empty place ("__", "_-bob").
TEST(ExchangeFileNames, StaySoundWithoutAUserId)
{
    // A fixed date keeps the expected names stable, whatever day the test runs.
    const QDate day(2024, 5, 1);
    struct Case
    {
        const char* what;
        QString name;
        QString expected;
    };
    // As the rows show, a blank own ID counts as missing, an empty peer becomes "nsu", a nonzero
    // counter is appended to "msg", and a slash inside an ID becomes "_", so "../x" stays inside
    // one name.
    const QList<Case> cases {
        {"package, both IDs", packageFileName(day, "anna", "bob_b", 0), "2024-05-01_anna-bob_b_msg.aes"},
        {"package, counter", packageFileName(day, "U1001", "U2002", 1), "2024-05-01_U1001-U2002_msg1.aes"},
        {"package, no own ID", packageFileName(day, "", "bob_b", 0), "2024-05-01_bob_b_msg.aes"},
        {"package, blank own ID", packageFileName(day, "  ", "bob_b", 2), "2024-05-01_bob_b_msg2.aes"},
        {"package, no peer", packageFileName(day, "anna", "", 0), "2024-05-01_anna-nsu_msg.aes"},
        {"package, neither", packageFileName(day, "", "", 0), "2024-05-01_nsu_msg.aes"},
        {"package, hostile peer", packageFileName(day, "anna", "../x", 0), "2024-05-01_anna-.._x_msg.aes"},
        {"contact, both", sharedContactFileName("Contact", "ada_l", "bob_b"), "Contact_ada_l_bob_b.pwl"},
        {"contact, no ID", sharedContactFileName("Contact", "", "bob_b"), "Contact_bob_b.pwl"},
        {"contact, no receiver", sharedContactFileName("Contact", "ada_l", ""), "Contact_ada_l_nsu.pwl"},
        {"group, no ID", sharedContactFileName("Group", " ", "nsu"), "Group_nsu.pwl"},
        {"database, own ID", databaseExportFileName("anna", day, "bob_b"), "DB_anna_2024-05-01_bob_b.pwl"},
        {"database, no own ID", databaseExportFileName("", day, "nsu"), "DB_2024-05-01_nsu.pwl"},
        {"database, hostile receiver", databaseExportFileName("anna", day, "a/b"), "DB_anna_2024-05-01_a_b.pwl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.name, c.expected);
    }
}

TEST(PasswordStrength, GuessablePasswordsAreWeakAndRandomOnesStrong)
{
    using Level = PasswordStrength::Level;
    // weak is the isWeak flag; atLeast and atMost bound the level, because estimates near a
    // threshold may land on either side.
    struct Case
    {
        QString password;
        bool weak;
        Level atLeast;
        Level atMost;
    };
    const QList<Case> cases {
        {"", false, Level::Empty, Level::Empty},
        {"password", true, Level::VeryWeak, Level::VeryWeak},
        {"123456", true, Level::VeryWeak, Level::VeryWeak},
        {"qwertyuiop", true, Level::VeryWeak, Level::Weak},
        {"aaaaaaaaaaaa", true, Level::VeryWeak, Level::Weak},
        {"Summer2024", true, Level::VeryWeak, Level::Weak},
        {"correct horse battery staple", false, Level::Fair, Level::VeryStrong},
        {"pK7#Vw2-Rn9*Lx4%Tb6+Qm8", false, Level::VeryStrong, Level::VeryStrong},
        {"Zq4!mK8-tP=w3#Lr7*vN2%hB9+cX5-jD6,yTa", false, Level::VeryStrong, Level::VeryStrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const PasswordStrength strength = PasswordStrength::estimate(c.password);
        EXPECT_EQ(strength.isWeak(), c.weak) << strength.bits();
        EXPECT_GE(strength.level(), c.atLeast) << strength.bits();
        EXPECT_LE(strength.level(), c.atMost) << strength.bits();
    }
}

// A pasted page must not stall the meter: only the beginning is estimated, and it stays a lower bound.
TEST(PasswordStrength, AVeryLongPasswordIsEstimatedByItsBeginning)
{
    // 40000 copies of a 24-character block make 960000 characters.
    const QString page = QString("pK7#Vw2-Rn9*Lx4%Tb6+Qm8 ").repeated(40000);
    const PasswordStrength strength = PasswordStrength::estimate(page);
    EXPECT_EQ(strength.level(), PasswordStrength::Level::VeryStrong);
    // The bits equal those of the first kLongestEstimated characters alone, which shows that the
    // rest of the page is ignored, not just counted cheaply.
    EXPECT_EQ(strength.bits(), PasswordStrength::estimate(page.left(PasswordStrength::kLongestEstimated)).bits());
}

TEST(PasswordStrength, TheUsersOwnNamesCountAsGuessable)
{
    const QString password = QStringLiteral("lovelace1815ada");
    const double alone = PasswordStrength::estimate(password).bits();
    // The email address is passed along with the name parts as one more user-specific word.
    const double knowingTheUser = PasswordStrength::estimate(password, {"Ada", "Lovelace", "ada@example.org"}).bits();
    EXPECT_LT(knowingTheUser, alone);
    // The first and last name alone are enough to make this password weak.
    EXPECT_TRUE(PasswordStrength::estimate(password, {"Ada", "Lovelace"}).isWeak());
}

TEST(PasswordStrength, LevelsAndTimesFollowTheEntropy)
{
    using Level = PasswordStrength::Level;
    // Each level starts at its threshold and includes it: below 28 bits is VeryWeak, from 28 it is
    // Weak, from 40 Fair, from 60 Strong and from 80 VeryStrong.
    const QList<std::pair<double, Level>> levels {{0, Level::VeryWeak},   {27.9, Level::VeryWeak}, {28, Level::Weak},
                                                  {39.9, Level::Weak},    {40, Level::Fair},       {60, Level::Strong},
                                                  {80, Level::VeryStrong}};
    for (const auto& [bits, level] : levels)
        EXPECT_EQ(PasswordStrength::levelForBits(bits), level) << bits;

    using Unit = CrackTime::Unit;
    struct Case
    {
        double seconds;
        Unit unit;
        qint64 count;
    };
    // Under 2 seconds, and NaN, read as Instantly with count 0. Each unit holds up to 90 of itself
    // before the next takes over (90 seconds, 5400 seconds as 90 minutes), months and years use
    // 365.25-day years (1.5 years gives 18 months), and from 100 years on it is Centuries with
    // count 0.
    const QList<Case> times {
        {0.0, Unit::Instantly, 0},
        {1.99, Unit::Instantly, 0},
        {std::nan(""), Unit::Instantly, 0},
        {2.0, Unit::Seconds, 2},
        {90.0, Unit::Seconds, 90},
        {120.0, Unit::Minutes, 2},
        {5400.0, Unit::Minutes, 90},
        {7200.0, Unit::Hours, 2},
        {3 * 86400.0, Unit::Days, 3},
        {40 * 86400.0, Unit::Days, 40},
        {1.5 * 365.25 * 86400.0, Unit::Months, 18},
        {2 * 365.25 * 86400.0, Unit::Years, 2},
        {100 * 365.25 * 86400.0, Unit::Centuries, 0},
        {1e300, Unit::Centuries, 0},
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.seconds);
        const CrackTime time = describeCrackTime(c.seconds);
        EXPECT_EQ(time.unit, c.unit);
        EXPECT_EQ(time.count, c.count);
    }
}
