// The coin settlement at the end of a game: the balance moves by the human's final score less
// the opponent's, as the round's outcome gives it, and is written to the wallet (with its
// refresh flag) and to the player record, which is saved once. A balance that cannot be read or
// would leave the whole-coin range changes nothing and saves nothing.

#include <gtest/gtest.h>

#include <string>

#include "tests/scoring/RoundEndTable.h"

namespace {

struct SettlementCase {
    const char* name;
    int64_t coinChange;
    const char* balance;
    const char* balanceAfter;
    bool saved;
    bool error;
};

}  // namespace

TEST(RoundEndSettlementTest, MovesTheBalanceByTheScoreDifference) {
    const SettlementCase cases[] = {
        {"the human wins by 40", 40, "200", "240", true, false},
        {"the opponent wins by 40", -40, "200", "160", true, false},
        {"the balance may fall below zero", -40, "20", "-20", true, false},
        {"a tie changes nothing", 0, "200", "200", false, false},
        {"a balance with a fraction", 40, "250.5", "250.5", false, true},
        {"a balance that is no number", 40, "lots", "lots", false, true},
        {"a balance past the whole-coin range", 40, "2147483640", "2147483640", false, true},
    };
    for (const SettlementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundEndTable t(TableHarness::kFrame, c.balance);
        t.cloud->Current_Coin = "untouched";

        t.screen->SettleCoins(c.coinChange);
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
