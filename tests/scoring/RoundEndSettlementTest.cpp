// The coin settlement at the end of a game: the balance moves by the human's final score less
// the opponent's, read from the round end screen's score labels, and is written to the wallet
// (with its refresh flag) and to the player record, which is saved once. Unreadable numbers
// change nothing and save nothing.

#include <gtest/gtest.h>

#include <string>

#include "tests/scoring/RoundEndTable.h"

namespace {

struct SettlementCase {
    const char* name;
    const char* humanScore;
    const char* opponentScore;
    const char* balance;
    const char* balanceAfter;
    bool saved;
    bool error;
};

}  // namespace

TEST(RoundEndSettlementTest, MovesTheBalanceByTheScoreDifference) {
    const SettlementCase cases[] = {
        {"the human wins by 40", "40", "0", "200", "240", true, false},
        {"the opponent wins by 40", "0", "40", "200", "160", true, false},
        {"the balance may fall below zero", "0", "40", "20", "-20", true, false},
        {"a tie changes nothing", "40", "40", "200", "200", false, false},
        {"a balance with a fraction", "40", "0", "250.5", "250.5", false, true},
        {"a score that is no number", "forty", "0", "200", "200", false, true},
        {"a balance past the whole-coin range", "40", "0", "2147483640", "2147483640", false, true},
    };
    for (const SettlementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundEndTable t(TableHarness::kFrame, c.balance);
        t.screen->playerCardsAreas[0].playerScore->text = c.humanScore;
        t.screen->playerCardsAreas[1].playerScore->text = c.opponentScore;
        t.cloud->Current_Coin = "untouched";

        t.screen->calculateResult();
        EXPECT_EQ(t.gold->amountTxt, c.balanceAfter);
        EXPECT_EQ(t.gold->ifUPdateAmountTxt, c.saved);
        EXPECT_EQ(t.cloud->Current_Coin, c.saved ? c.balanceAfter : "untouched");
        EXPECT_EQ(t.h.log.Count("Current Coin Saved : "), c.saved ? 1 : 0);
        EXPECT_EQ(t.h.log.Contains("calculateResult error!"), c.error);
        // The display catches up on the next frame, once.
        t.h.Step();
        EXPECT_EQ(t.gold->pulsesPlayed(), c.saved ? 1 : 0);
    }
}

TEST(RoundEndSettlementTest, AnUnreadableBalanceAtTheEndOfAGameIsLeftAlone) {
    RoundEndTable t(TableHarness::kFrame, "250.5");
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"},
              {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());

    EXPECT_TRUE(t.h.log.Contains("calculateResult error!"));
    EXPECT_EQ(t.gold->amountTxt, "250.5");
    EXPECT_EQ(t.h.log.Count("Current Coin Saved : "), 0);
    EXPECT_FALSE(t.results.front().coinsBefore.has_value());
    // The game still ends as usual.
    EXPECT_EQ(t.h.phase(), GamePhase::GameEnded);
    EXPECT_EQ(t.results.front().humanScore, 12);
}
