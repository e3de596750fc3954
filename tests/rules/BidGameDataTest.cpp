/*
 * Pins the value rules of a stake and of a round's setup data: what a default object holds, which
 * constructor argument lands in which field, and how the derived numbers behave at the int32_t
 * limits. Bid's amounts clamp at those limits, while GameData's seed wraps round them. The last
 * test feeds a wrapped seed to SeededOrder, which has to accept negative seeds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/RandomSource.h"
#include "match/GameData.h"
#include "match/SeededOrder.h"
#include "rules/Bid.h"
#include "table/Constants.h"

TEST(BidTest, EmptyBidIsAllZero) {
    const Bid bid;
    EXPECT_EQ(bid.id(), 0);
    EXPECT_EQ(bid.currencyType(), CurrencyType::Chips);
    EXPECT_EQ(bid.gameType(), GameType::Quick);
    EXPECT_EQ(bid.entry(), 0);
    EXPECT_EQ(bid.win(), 0);
    EXPECT_EQ(bid.bonusPoints(), 0);
    EXPECT_EQ(bid.pointsToWin(), 0);
    EXPECT_EQ(bid.GetBalance(), 0);
    EXPECT_EQ(bid.GetAverageExpAmount(), 0);
}

// The four amounts differ, so two swapped arguments would show. The balance is ten times the entry
// (250 gives 2500) and the experience six times the points to win (100 gives 600).
TEST(BidTest, FullConstructorTakesGameTypeBeforeCurrency) {
    const Bid bid(4, GameType::Quick, CurrencyType::Gold, 250, 500, 30, 100);
    EXPECT_EQ(bid.id(), 4);
    EXPECT_EQ(bid.currencyType(), CurrencyType::Gold);
    EXPECT_EQ(bid.gameType(), GameType::Quick);
    EXPECT_EQ(bid.entry(), 250);
    EXPECT_EQ(bid.win(), 500);
    EXPECT_EQ(bid.bonusPoints(), 30);
    EXPECT_EQ(bid.pointsToWin(), 100);
    EXPECT_EQ(bid.GetBalance(), 2500);
    EXPECT_EQ(bid.GetAverageExpAmount(), 600);
}

// Ten times kMax or kMin does not fit in int32_t, so the result must stop at the limit instead of
// changing sign. Small negatives scale as usual: -5 * 6 = -30.
TEST(BidTest, ProductsHoldAtTheIntegerLimits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const Bid huge(0, GameType::Quick, CurrencyType::Chips, kMax, 0, 0, kMax);
    EXPECT_EQ(huge.GetBalance(), kMax);
    EXPECT_EQ(huge.GetAverageExpAmount(), kMax);
    const Bid negative(0, GameType::Quick, CurrencyType::Chips, kMin, 0, 0, -5);
    EXPECT_EQ(negative.GetBalance(), kMin);
    EXPECT_EQ(negative.GetAverageExpAmount(), -30);
}

// The seed is random, so only its range is checked: from 0 up to, but excluding, today's date
// number.
TEST(GameDataTest, EmptyGameDataHasDefaultsAndADrawnSeed) {
    engine::RandomSource draws;
    const GameData data(draws);
    EXPECT_GE(data.gameRandomSeed, 0);
    EXPECT_LT(data.gameRandomSeed, GameData::TodayDateNumber());
    EXPECT_EQ(data.opponentID, "bot");
    EXPECT_FALSE(data.opponentName.has_value());
    EXPECT_EQ(data.opponentAvatarID, 0);
    EXPECT_EQ(data.opponentLevel, 0);
    EXPECT_TRUE(data.playerStarts);
    EXPECT_FALSE(data.opponentIsBot);
}

TEST(GameDataTest, FullConstructorStoresEveryValue) {
    const GameData data(-77, "opp-9", "Rival", 2, 5, false, true);
    EXPECT_EQ(data.gameRandomSeed, -77);
    EXPECT_EQ(data.opponentID, "opp-9");
    EXPECT_EQ(data.opponentName, "Rival");
    EXPECT_EQ(data.opponentAvatarID, 2);
    EXPECT_EQ(data.opponentLevel, 5);
    EXPECT_FALSE(data.playerStarts);
    EXPECT_TRUE(data.opponentIsBot);
}

TEST(GameDataTest, IncreaseSeedStepsAndWrapsToNegative) {
    struct Case {
        int32_t before;
        int32_t after;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Each step adds 100000. kMax - 100000 is the last start that fits; one higher lands on kMin,
    // and kMax - 50000 overshoots by 50000, giving kMin + 49999.
    const Case cases[] = {
        {0, 100000},
        {-150000, -50000},
        {kMax - 100000, kMax},
        {kMax - 99999, kMin},
        {kMax - 50000, kMin + 49999},
        {kMax, kMin + 99999},
    };
    for (const Case& c : cases) {
        GameData data(c.before, "bot", std::nullopt, 0, 0, true, false);
        data.IncreaseSeed();
        EXPECT_EQ(data.gameRandomSeed, c.after) << c.before;
    }
    // The wrapped seed still yields a valid order.
    GameData wrapped(kMax - 1, "bot", std::nullopt, 0, 0, true, false);
    // The seed becomes kMin + 99998.
    wrapped.IncreaseSeed();
    EXPECT_EQ(SeededOrder(wrapped.gameRandomSeed, 52).size(), 52u);
}
