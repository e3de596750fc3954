/*
 * Settles a finished game into totals and a coin difference. SettleRounds counts the wins per seat
 * and hands them, with the last round's scores, to SettleGame, which adds the bonuses. Arrays are
 * indexed by seat through Slot.
 */
#include "rules/GameScore.h"

namespace rules {

namespace {

size_t Slot(Seat seat) {
    return static_cast<size_t>(seat);
}

}  // namespace

int32_t TargetPoints(GameType gameType, int32_t pointsToWin) {
    // Quick returns the stake's number untouched, even zero or less.
    if (gameType == GameType::Quick) return pointsToWin;
    return pointsToWin > 0 ? pointsToWin : GameScoreRules::DEFAULT_POINTS_TO_WIN;
}

GameResult SettleGame(GameType gameType, Seat winner, const std::array<int32_t, 2>& points,
                      const std::array<int32_t, 2>& roundsWon) {
    GameResult result;
    result.winner = winner;
    result.points = points;
    result.roundsWon = roundsWon;
    if (gameType != GameType::Quick) {
        result.gameBonus = GameScoreRules::GAME_BONUS;
        if (points[Slot(OtherSeat(winner))] == 0)
            result.shutoutBonus = GameScoreRules::SHUTOUT_BONUS;
        for (size_t seat = 0; seat < 2; ++seat)
            result.boxBonus[seat] = roundsWon[seat] * GameScoreRules::BOX_BONUS;
    }
    result.totals = points;
    for (size_t seat = 0; seat < 2; ++seat) result.totals[seat] += result.boxBonus[seat];
    // Winner's bonuses come last, on top of points and boxes: Classic, 105 to 60 with rounds 4 to
    // 2, gives 305 against 110, a change of 195.
    result.totals[Slot(winner)] += result.gameBonus + result.shutoutBonus;
    result.coinChange = static_cast<int64_t>(result.totals[Slot(Seat::Human)]) -
                        result.totals[Slot(Seat::Opponent)];
    return result;
}

GameResult SettleRounds(GameType gameType, std::span<const RoundOutcome> rounds) {
    if (rounds.empty()) return GameResult{};
    std::array<int32_t, 2> roundsWon{};
    for (const RoundOutcome& round : rounds) ++roundsWon[Slot(round.winner)];
    // Scores are running totals, so the last round's are taken, not summed.
    return SettleGame(gameType, rounds.back().winner, rounds.back().scores, roundsWon);
}

}  // namespace rules
