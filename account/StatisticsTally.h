#pragma once

#include <cstdint>
#include <optional>

#include "account/RoundFigures.h"

struct FinishedGame;

// The figures of a run of games: how many were won and lost, the streaks of games won, and the
// figures of their rounds. Every count stops at its largest value instead of wrapping round.
struct StatisticsTally {
    int32_t games = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    // Games won in a row up to the last one, and the longest such run.
    int32_t streak = 0;
    int32_t bestStreak = 0;
    RoundFigures figures;

    void Add(const FinishedGame& game);

    // Wins as a share of the games, 0 to 1; none before the first game.
    std::optional<double> WinRate() const;
    // The deadwood per round; none before the first round.
    std::optional<double> AverageDeadwood() const;
    // Why these figures cannot be one player's (more wins than games, a streak longer than
    // the wins, ...); none when they can.
    std::optional<const char*> Inconsistency() const;

    bool operator==(const StatisticsTally&) const = default;
};
