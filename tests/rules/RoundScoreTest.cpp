/*
 * Turns deadwood counts and a declaration into a winner, a win type, points, running totals and a
 * coin change, and checks each against worked numbers. A table of single rounds, each starting
 * from totals of zero, runs through one parameterized test; separate tests cover totals carried
 * over, the end of a game, the coin settlement at the limits of its type and the largest change a
 * round can cause. Seats index the arrays, human first, and coin changes are seen from the human's
 * side.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "rules/CoinRules.h"
#include "rules/RoundScore.h"

namespace {

using rules::Seat;

// The inputs are given by role, declarer and defender, and the expected results by seat. The
// points leave out the bonus, which is checked on its own.
struct ScoreCase {
    std::string name;
    Seat declarer;
    WinType declared;
    int32_t declarerDeadwood;
    int32_t defenderDeadwood;
    int32_t bonus;
    Seat winner;
    WinType winType;
    int32_t points;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoreCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.name;
}

// Moves the deadwood from roles to seats. The totals before the round are not set, and the test
// counts on them being zero.
rules::RoundScoreInput Input(const ScoreCase& c) {
    rules::RoundScoreInput input;
    input.declarer = c.declarer;
    input.declared = c.declared;
    input.deadwood[static_cast<size_t>(c.declarer)] = c.declarerDeadwood;
    input.deadwood[static_cast<size_t>(rules::OtherSeat(c.declarer))] = c.defenderDeadwood;
    input.bonusPoints = c.bonus;
    return input;
}

class RoundScoreCase : public testing::TestWithParam<ScoreCase> {};

TEST_P(RoundScoreCase, WinnerTypeAndPoints) {
    const ScoreCase& c = GetParam();
    const rules::RoundOutcome outcome = rules::ScoreRound(Input(c));
    EXPECT_EQ(outcome.winner, c.winner);
    EXPECT_EQ(outcome.winType, c.winType);
    EXPECT_EQ(outcome.points, c.points);
    EXPECT_EQ(outcome.bonus, c.bonus);
    const bool declarerWon = c.winner == c.declarer;
    // Winner and loser are not declarer and defender: an undercut swaps them, so the expected
    // deadwood is chosen by who won.
    EXPECT_EQ(outcome.winnerDeadwood, declarerWon ? c.declarerDeadwood : c.defenderDeadwood);
    EXPECT_EQ(outcome.loserDeadwood, declarerWon ? c.defenderDeadwood : c.declarerDeadwood);
    // A new game starts both totals at 0: the winner takes the points and the bonus.
    const int32_t won = c.points + c.bonus;
    EXPECT_EQ(outcome.scores[static_cast<size_t>(c.winner)], won);
    EXPECT_EQ(outcome.scores[static_cast<size_t>(rules::OtherSeat(c.winner))], 0);
    EXPECT_EQ(outcome.coinChange, c.winner == Seat::Human ? won : -won);
}

// For example, a knock with 10 against 3 is undercut: 7 + 25 = 32 points, and with the bonus of 15
// the defender's total is 47. As that defender is the opponent, the coin change is -47. The names
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RoundScoreTest, RoundScoreCase,
    testing::Values(ScoreCase{"KnockScoresTheDifference", Seat::Human, WinType::Knock, 8, 20, 0,
                              Seat::Human, WinType::Knock, 12},
                    ScoreCase{"ATieIsAnUndercut", Seat::Human, WinType::Knock, 8, 8, 0,
                              Seat::Opponent, WinType::Undercut, 25},
                    ScoreCase{"UndercutAddsTheDifference", Seat::Opponent, WinType::Knock, 9, 4, 0,
                              Seat::Human, WinType::Undercut, 30},
                    ScoreCase{"GinAddsTwentyFive", Seat::Opponent, WinType::Gin, 0, 30, 0,
                              Seat::Opponent, WinType::Gin, 55},
                    ScoreCase{"BigGinAddsFifty", Seat::Human, WinType::BigGin, 0, 30, 0,
                              Seat::Human, WinType::BigGin, 80},
                    ScoreCase{"TheBonusGoesToTheKnocker", Seat::Human, WinType::Knock, 2, 40, 15,
                              Seat::Human, WinType::Knock, 38},
                    ScoreCase{"AfterAnUndercutTheBonusGoesToTheDefender", Seat::Human,
                              WinType::Knock, 10, 3, 15, Seat::Opponent, WinType::Undercut, 32},
                    ScoreCase{"AnUndercutDeclaredCountsAsAKnock", Seat::Human, WinType::Undercut, 3,
                              9, 0, Seat::Human, WinType::Knock, 6}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

TEST(RoundScoreTest, TotalsCarryOverAndTheCoinsFollowTheirDifference) {
    rules::RoundScoreInput input;
    input.declarer = Seat::Opponent;
    input.declared = WinType::Knock;
    // The human loses this round by 30 - 5 = 25, which lifts the opponent from 10 to 35. The coins
    // still change by +5, since they follow the totals, 40 - 35, and not the single round.
    input.deadwood = {30, 5};
    input.scoresBefore = {40, 10};
    const rules::RoundOutcome outcome = rules::ScoreRound(input);
    EXPECT_EQ(outcome.scores[0], 40);
    EXPECT_EQ(outcome.scores[1], 35);
    EXPECT_EQ(outcome.coinChange, 5);
}

// A quick game is over even at 0 points. Any other type goes on at 99 of 100 and ends at exactly
// 100, so the target is inclusive.
TEST(RoundScoreTest, AQuickGameEndsWithItsRoundOthersAtThePointsToWin) {
    EXPECT_TRUE(rules::GameIsOver(GameType::Quick, 0, 100));
    EXPECT_FALSE(rules::GameIsOver(static_cast<GameType>(1), 99, 100));
    EXPECT_TRUE(rules::GameIsOver(static_cast<GameType>(1), 100, 100));
}

// A balance may go below zero, as 5 - 25 = -20 shows. Only a result outside int32_t is refused,
// with an empty optional instead of a wrapped number, and the largest value itself can still be
// reached.
TEST(RoundScoreTest, TheSettlementStaysInTheRangeOfABalance) {
    EXPECT_EQ(rules::SettleCoins(1000, 40), 1040);
    EXPECT_EQ(rules::SettleCoins(1000, -40), 960);
    EXPECT_EQ(rules::SettleCoins(5, -25), -20);
    const int32_t top = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(rules::SettleCoins(top - 1, 1), top);
    EXPECT_EQ(rules::SettleCoins(top, 1), std::nullopt);
    EXPECT_EQ(rules::SettleCoins(std::numeric_limits<int32_t>::min(), -1), std::nullopt);
}

// The server refuses a round entry beyond the bound, so no round the rules can score may pass it:
// a big gin against ten cards of the highest value reaches it exactly, for either seat.
TEST(RoundScoreTest, TheMostARoundCanMoveIsTheLedgersBound) {
    const int32_t fullDeadwood =
        RuleConstants::CARDS_IN_START_HAND * RuleConstants::MAX_POINTS_PER_CARD;
    for (const Seat declarer : {Seat::Human, Seat::Opponent}) {
        for (const WinType declared : {WinType::Knock, WinType::Gin, WinType::BigGin}) {
            rules::RoundScoreInput input;
            input.declarer = declarer;
            input.declared = declared;
            // Each declaration gets the declarer's largest lawful deadwood: the knock limit, or
            // nothing for gin and big gin.
            input.deadwood[static_cast<size_t>(declarer)] =
                declared == WinType::Knock ? RuleConstants::POINTS_REQUIRED_TO_KNOCK : 0;
            input.deadwood[static_cast<size_t>(rules::OtherSeat(declarer))] = fullDeadwood;
            // The sign depends on which seat wins, so the size alone is compared. With ten cards
            // of ten points, a knock moves 90, gin 125 and big gin 150.
            const int64_t moved = std::abs(rules::ScoreRound(input).coinChange);
            EXPECT_LE(moved, CoinRules::kMaxRoundCoinChange);
            if (declared == WinType::BigGin) {
                EXPECT_EQ(moved, CoinRules::kMaxRoundCoinChange);
            }
        }
    }
}

}  // namespace
