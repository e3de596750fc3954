#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rules/Enumerations.h"

namespace rules {

// The two seats of a game, as the round end shows them: the human first.
enum class Seat : int32_t { Human = 0, Opponent = 1 };

inline Seat OtherSeat(Seat seat) {
    return seat == Seat::Human ? Seat::Opponent : Seat::Human;
}

// What a round's score is worked out from.
struct RoundScoreInput {
    // Who knocked or went gin.
    Seat declarer = Seat::Human;
    // Knock, Gin or BigGin as declared (Undercut is counted as a knock).
    WinType declared = WinType::Knock;
    // Each seat's deadwood points, by Seat, after the layoffs.
    std::array<int32_t, 2> deadwood{};
    // Each seat's total before this round, by Seat.
    std::array<int32_t, 2> scoresBefore{};
    // The stake's round bonus, added to the round's winner.
    int32_t bonusPoints = 0;
};

// What a round end decides, in integers, before anything of it is shown.
struct RoundOutcome {
    Seat winner = Seat::Human;
    // Knock, Gin or BigGin as declared, or Undercut when the defender won a knock.
    WinType winType = WinType::Knock;
    int32_t winnerDeadwood = 0;
    int32_t loserDeadwood = 0;
    // The round's points for the winner, the undercut, gin or big gin bonus included, the
    // stake's round bonus not.
    int32_t points = 0;
    // The stake's round bonus, added to the winner.
    int32_t bonus = 0;
    // Both totals after this round, by Seat.
    std::array<int32_t, 2> scores{};
    // The human's coins when the game ends with this round: the human's total less the
    // opponent's (negative: coins lost).
    int64_t coinChange = 0;
};

// Knock: the difference of the deadwoods (defender's less knocker's) to the knocker; a
// difference of 0 or less is an undercut: the defender wins UNDERCUT_SCORE less the difference.
// Gin adds GIN_SCORE, big gin BIG_GIN_SCORE to the difference.
RoundOutcome ScoreRound(const RoundScoreInput& input);

// Whether the game ends with this round: always for a Quick game, otherwise when the winner's
// total reaches the stake's points to win.
bool GameIsOver(GameType gameType, int32_t winnerScore, int32_t pointsToWin);

// The balance after the settlement; none when it would leave the range of a whole-coin balance.
std::optional<int32_t> SettleCoins(int32_t balance, int64_t coinChange);

}  // namespace rules
