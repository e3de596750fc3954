// A game's final account: the game, box and shutout bonuses of a game played to a target, the
// Quick game's one round as it was, and whole Classic games played by the bots and refereed
// round by round from outside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/BotPolicy.h"
#include "rules/GameScore.h"
#include "rules/Match.h"
#include "rules/SeatView.h"

namespace {

using rules::GameResult;
using rules::Seat;

// One finished game and the account expected of it. The two-element arrays are indexed by Seat,
// the human at 0 and the opponent at 1, so {105, 40} gives the human 105 points.
struct GameCase {
    std::string name;
    GameType gameType;
    Seat winner;
    std::array<int32_t, 2> points;
    std::array<int32_t, 2> roundsWon;
    // Expected, by Seat where two.
    int32_t gameBonus;
    int32_t shutoutBonus;
    std::array<int32_t, 2> boxBonus;
    std::array<int32_t, 2> totals;
    // Signed from the human's side: the human's total less the opponent's, so 280 to 90 is 190 and
    // 0 to 362 is -362.
    int64_t coinChange;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GameCase. Failures then show the case's name instead of the struct's raw bytes.
void PrintTo(const GameCase& c, std::ostream* out) {
    *out << c.name;
}

class GameScoreCase : public testing::TestWithParam<GameCase> {};

// Each part is compared separately, so a failure tells a wrong bonus from a wrong sum. In the
// first case the human's 105 points, 100 for the game and 3 x 25 for boxes make 280.
TEST_P(GameScoreCase, SettlesAsClassicGinScoresIt) {
    const GameCase& c = GetParam();
    const GameResult result = rules::SettleGame(c.gameType, c.winner, c.points, c.roundsWon);
    EXPECT_EQ(result.winner, c.winner);
    EXPECT_EQ(result.gameBonus, c.gameBonus);
    EXPECT_EQ(result.shutoutBonus, c.shutoutBonus);
    EXPECT_EQ(result.boxBonus, c.boxBonus);
    EXPECT_EQ(result.totals, c.totals);
    EXPECT_EQ(result.coinChange, c.coinChange);
}

// Worked by hand: game bonus 100 to the winner, 25 a round won to each seat, 100 more to the
// winner when the loser has no points.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, GameScoreCase,
    testing::Values(
        GameCase{"HumanWinsThreeRoundsToTwo", GameType::Classic, Seat::Human, {105, 40}, {3, 2},
                 100, 0, {75, 50}, {280, 90}, 190},
        GameCase{"OpponentShutsTheHumanOut", GameType::Classic, Seat::Opponent, {0, 112}, {0, 2},
                 100, 100, {0, 50}, {0, 362}, -362},
        GameCase{"OneRoundOfABigGinIsAShutoutToo", GameType::Classic, Seat::Human, {130, 0},
                 {1, 0}, 100, 100, {25, 0}, {355, 0}, 355},
        // The loser's boxes can outweigh the winner's points: more rounds won, each small.
        GameCase{"TheLoserWithMoreBoxesCanEndAhead", GameType::Classic, Seat::Opponent,
                 {95, 101}, {9, 1}, 100, 0, {225, 25}, {320, 226}, 94},
        GameCase{"AQuickGameIsItsRoundsPointsAlone", GameType::Quick, Seat::Human, {40, 0},
                 {1, 0}, 0, 0, {0, 0}, {40, 0}, 40},
        GameCase{"AQuickGameLostCostsThePoints", GameType::Quick, Seat::Opponent, {0, 30},
                 {0, 1}, 0, 0, {0, 0}, {0, 30}, -30}),
    [](const testing::TestParamInfo<GameCase>& info) { return info.param.name; });

// A stake of zero or less falls back to 100 in a Classic game, while a Quick game given zero keeps
// a target of zero.
TEST(GameScoreTest, TheTargetIsTheStakesOrOneHundred) {
    EXPECT_EQ(rules::TargetPoints(GameType::Classic, 0), 100);
    EXPECT_EQ(rules::TargetPoints(GameType::Classic, -5), 100);
    EXPECT_EQ(rules::TargetPoints(GameType::Classic, 250), 250);
    EXPECT_EQ(rules::TargetPoints(GameType::Quick, 0), 0);
}

TEST(GameScoreTest, TheRoundsListGivesTheSameAccountAsItsTotals) {
    // The scores are running totals, not points per round: the human goes 0, 55, 101, so only the
    // last entry holds the game's points and adding them up would count rounds twice.
    std::vector<rules::RoundOutcome> rounds(3);
    rounds[0].winner = Seat::Opponent;
    rounds[0].scores = {0, 30};
    rounds[1].winner = Seat::Human;
    rounds[1].scores = {55, 30};
    rounds[2].winner = Seat::Human;
    rounds[2].scores = {101, 30};
    const GameResult result = rules::SettleRounds(GameType::Classic, rounds);
    EXPECT_EQ(result.winner, Seat::Human);
    EXPECT_EQ(result.roundsWon, (std::array<int32_t, 2>{2, 1}));
    // The loser has 30 points, so no shutout bonus is added: 101 + 50 + 100 = 251 against 30 + 25
    // = 55.
    EXPECT_EQ(result.totals, (std::array<int32_t, 2>{101 + 50 + 100, 30 + 25}));
    EXPECT_EQ(result.coinChange, 251 - 55);
    // With no rounds there is no last score to settle from, and the account comes to nothing.
    EXPECT_EQ(rules::SettleRounds(GameType::Classic, {}).coinChange, 0);
}

// Both seats played by the medium bot; every round is checked against the totals it leaves
// and the account against the rounds' list.
TEST(GameScoreTest, ClassicGamesPlayRoundsToTheTargetAndSettleOnceAtTheEnd) {
    int longGames = 0;
    for (int32_t seed = 1; seed <= 40; ++seed) {
        rules::MatchSetup setup;
        setup.seed = seed * 104729;
        setup.gameType = GameType::Classic;
        // Every third seed adds 10 to what a round's winner scores, so both settings are played.
        setup.bonusPoints = seed % 3 == 0 ? 10 : 0;
        rules::MatchEvents events;
        rules::Match match = rules::StartMatch(setup, events);
        rules::Rng rng = rules::Rng::ForGame(setup.seed);
        std::vector<rules::RoundOutcome> rounds;
        for (int moves = 0; match.phase != GamePhase::GameEnded; ++moves) {
            // Turns a game that never ends into a failure instead of a hang.
            ASSERT_LT(moves, 100000) << "seed " << seed;
            // Between rounds no seat has a move to make: the next round must be dealt before a bot
            // is asked again. A winner already at 100 would have ended the game instead.
            if (match.phase == GamePhase::RoundEnded) {
                const rules::RoundOutcome& last = match.roundEnd.outcome;
                EXPECT_LT(last.scores[static_cast<size_t>(last.winner)], 100);
                ASSERT_TRUE(rules::DealNextRound(match, events));
                continue;
            }
            const rules::Move move = rules::ChooseMedium(
                rules::ViewOf(match, match.turn, false), rng);
            ASSERT_TRUE(rules::Apply(match, move, events));
            if (match.phase == GamePhase::RoundEnded || match.phase == GamePhase::GameEnded) {
                const rules::RoundOutcome& outcome = match.roundEnd.outcome;
                // The first round starts from zeros, as back() on an empty vector is undefined.
                const std::array<int32_t, 2> before =
                    rounds.empty() ? std::array<int32_t, 2>{} : rounds.back().scores;
                std::array<int32_t, 2> expected = before;
                // The outcome's points leave the bonus out: 20 points with a bonus of 10 raise the
                // winner by 30, and the loser's score must not move.
                expected[static_cast<size_t>(outcome.winner)] += outcome.points + setup.bonusPoints;
                EXPECT_EQ(outcome.scores, expected);
                rounds.push_back(outcome);
            }
        }
        const rules::RoundOutcome& last = match.roundEnd.outcome;
        EXPECT_GE(last.scores[static_cast<size_t>(last.winner)], 100);
        // One seat scores per round and play stops at the target, so both can't have reached it.
        EXPECT_LT(last.scores[static_cast<size_t>(rules::OtherSeat(last.winner))], 100);
        EXPECT_EQ(match.roundsPlayed, static_cast<int32_t>(rounds.size()));
        const GameResult expected = rules::SettleRounds(GameType::Classic, rounds);
        EXPECT_EQ(match.result.totals, expected.totals);
        EXPECT_EQ(match.result.roundsWon, expected.roundsWon);
        // The last round's outcome carries the coin change of the whole game, not of that round
        // alone.
        EXPECT_EQ(last.coinChange, expected.coinChange);
        EXPECT_FALSE(rules::DealNextRound(match, events));
        longGames += rounds.size() > 1 ? 1 : 0;
    }
    // Guards the test itself: if nearly all games ended in one round, the carrying of scores
    // between rounds would hardly be tried.
    EXPECT_GT(longGames, 30);
}

// The game type is left at its default, which has to be the Quick game for these checks to hold.
TEST(GameScoreTest, AQuickGameSettlesItsRoundsPointsAsBefore) {
    rules::MatchSetup setup;
    setup.seed = 77;
    rules::MatchEvents events;
    rules::Match match = rules::StartMatch(setup, events);
    rules::Rng rng = rules::Rng::ForGame(setup.seed);
    while (match.phase != GamePhase::GameEnded) {
        // The loop never deals another round, so the single round has to lead straight to the end
        // of the game.
        ASSERT_NE(match.phase, GamePhase::RoundEnded);
        ASSERT_TRUE(rules::Apply(
            match, rules::ChooseMedium(rules::ViewOf(match, match.turn, false), rng), events));
    }
    const rules::RoundOutcome& outcome = match.roundEnd.outcome;
    EXPECT_EQ(outcome.coinChange,
              static_cast<int64_t>(outcome.scores[0]) - outcome.scores[1]);
    // No game, box or shutout bonus is added, so the totals are the round's own scores.
    EXPECT_EQ(match.result.totals, outcome.scores);
}

}  // namespace
