/*
 * Turns a match into the won flag and margin that the statistics count.
 */
#include "account/FinishedGame.h"

#include <algorithm>
#include <limits>

#include "rules/Match.h"

void FinishedGame::Close(const rules::Match& match) {
    if (match.phase != GamePhase::GameEnded) {
        won = false;
        margin = 0;
        return;
    }
    won = match.result.winner == rules::Seat::Human;
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    // Clamped before the cast: a change of 3000000000 becomes 2147483647 instead of wrapping
    // negative.
    margin = static_cast<int32_t>(std::clamp(match.result.coinChange, kLowest, kHighest));
}
