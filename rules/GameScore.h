#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rules/Enumerations.h"
#include "rules/RoundScore.h"

namespace rules {

// The end-of-game values of a game played to a target score, as classic gin scores it. A
// Quick game has none of them: its one round's points are its result.
struct GameScoreRules {
    // The target when the stake names none.
    static constexpr int32_t DEFAULT_POINTS_TO_WIN = 100;
    // To the seat that reached the target.
    static constexpr int32_t GAME_BONUS = 100;
    // To each seat, for every round it won.
    static constexpr int32_t BOX_BONUS = 25;
    // To the winner once more when the loser scored nothing in the whole game.
    static constexpr int32_t SHUTOUT_BONUS = 100;
};

// The score a Classic game is played to: the stake's points to win, or the default when the
// stake names none (zero or less).
int32_t TargetPoints(GameType gameType, int32_t pointsToWin);

// A game's final account: the rounds' points, the bonuses on top and the coins they settle.
struct GameResult {
    Seat winner = Seat::Human;
    // By Seat: the points of the rounds (their round bonuses included) and the rounds won.
    std::array<int32_t, 2> points{};
    std::array<int32_t, 2> roundsWon{};
    // To the winner.
    int32_t gameBonus = 0;
    int32_t shutoutBonus = 0;
    // By Seat.
    std::array<int32_t, 2> boxBonus{};
    // By Seat: points and bonuses.
    std::array<int32_t, 2> totals{};
    // The human's coins: the human's total less the opponent's (negative: coins lost).
    int64_t coinChange = 0;
};

// The account of a game that `winner` has won with these points and rounds won by Seat.
GameResult SettleGame(GameType gameType, Seat winner, const std::array<int32_t, 2>& points,
                      const std::array<int32_t, 2>& roundsWon);

// The same from the game's rounds in the order played (each with its totals after it); the
// last round's winner won the game. An empty list is an even game with nothing to settle.
GameResult SettleRounds(GameType gameType, std::span<const RoundOutcome> rounds);

}  // namespace rules
