#pragma once

#include <cstdint>
#include <optional>

#include "account/RoundFigures.h"
#include "rules/BotPolicy.h"

namespace rules {
struct Match;
struct RoundEnd;
}  // namespace rules

// One game of the human against a computer opponent as the statistics count it: the figures of
// its rounds, taken from the match as each round is scored, and how the game ended.
struct FinishedGame {
    // The strength played against; none for a seat of another kind (tools, tests).
    std::optional<rules::BotLevel> opponent;
    bool won = false;
    // The human's total less the opponent's at the end, bonuses included (negative: lost by
    // that much); 0 for a game left before its end.
    int32_t margin = 0;
    RoundFigures figures;

    void CountRound(const rules::RoundEnd& end) { figures.Count(end); }
    // The game's result from the match: won or lost as its result says when it was played to its
    // end. A game closed before its end (left) is a loss.
    void Close(const rules::Match& match);

    bool operator==(const FinishedGame&) const = default;
};
