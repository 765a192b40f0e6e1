/*
 * Checks the naming helpers with tables of inputs and expected results. The tables cover how a
 * caption joins first name, last name and a bracketed user ID, how a user ID is proposed from two
 * names, and which user IDs are accepted and how they are stored. Each row runs under a
 * SCOPED_TRACE of its inputs, so a failure names the row.
 */
#include "ContactNaming.h"
#include "QuorvelSettings.h"

#include <gtest/gtest.h>

using namespace quorvel::data;

TEST(ContactCaption, NamesAContactWithoutEmptyBrackets)
{
    struct Case
    {
        QString first, last, userId, expected;
    };
    // Every part is trimmed. A blank user ID drops the brackets, and with no names only the
    // bracketed ID remains.
    const QList<Case> cases {
        {"Ada", "Lovelace", "ada_l", "Ada Lovelace (ada_l)"},
        {"Ada", "Lovelace", "", "Ada Lovelace"},
        {"Ada", "Lovelace", "  ", "Ada Lovelace"},
        {" Ada ", " Lovelace ", " U1001 ", "Ada Lovelace (U1001)"},
        {"Support", "", "Service", "Support (Service)"},
        {"", "", "nsu", "(nsu)"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first + "|" + c.last + "|" + c.userId).toStdString());
        EXPECT_EQ(contactCaption(c.first, c.last, c.userId), c.expected);
    }
}

TEST(ProposedUserId, ComesFromTheNamesAndIsAlwaysValid)
{
    struct Case
    {
        QString first, last, expected;
    };
    // Runs of spaces and punctuation between or inside names become a single underscore, while
    // hyphens and non-ASCII letters stay. Names without letters give an empty proposal, the only
    // one not checked for validity.
    const QList<Case> cases {
        {"Ada", "Lovelace", "ada_lovelace"},
        {"Jean-Luc", "O'Neil", "jean-luc_o_neil"},
        {"  Anna  Maria ", "Kovač", "anna_maria_kovač"},
        {"J.", "Smith", "j_smith"},
        {"東京", "太郎", "東京_太郎"},
        {"...", "!!!", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first + "|" + c.last).toStdString());
        const QString proposal = proposedUserId(c.first, c.last);
        EXPECT_EQ(proposal, c.expected);
        if (!proposal.isEmpty())
            EXPECT_TRUE(QuorvelSettings::isValidUserId(proposal));
    }
}

TEST(AcceptableUserId, NoneAtAllOrAValidOne)
{
    struct Case
    {
        QString userId;
        bool acceptable;
        QString stored;
    };
    // Whitespace-only IDs count as no ID and are stored empty. A rejected ID is still returned
    // unchanged by storedUserId.
    const QList<Case> cases {
        {"", true, ""},
        {"   ", true, ""},
        {"\t", true, ""},
        {"anna_k-1", true, "anna_k-1"},
        {"anna.k", false, "anna.k"},
        {"a b", false, "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId.toStdString());
        EXPECT_EQ(isAcceptableUserId(c.userId), c.acceptable);
        EXPECT_EQ(storedUserId(c.userId), c.stored);
    }
}
