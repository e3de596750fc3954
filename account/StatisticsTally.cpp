/*
 * Adds finished games to the counts and streaks, derives the averages, and checks that a set of
 * figures can belong together.
 */
#include "account/StatisticsTally.h"

#include <algorithm>

#include "account/FinishedGame.h"

void StatisticsTally::Add(const FinishedGame& game) {
    AddHeldAtMost(games, 1);
    AddHeldAtMost(game.won ? wins : losses, 1);
    figures.Add(game.figures);
    if (game.won) {
        AddHeldAtMost(streak, 1);
        // Wins, win, loss, win leave streak at 1 and bestStreak at 2.
        bestStreak = std::max(bestStreak, streak);
    } else {
        streak = 0;
    }
}

std::optional<double> StatisticsTally::WinRate() const {
    if (games == 0) return std::nullopt;
    return static_cast<double>(wins) / static_cast<double>(games);
}

std::optional<double> StatisticsTally::AverageDeadwood() const {
    if (figures.rounds == 0) return std::nullopt;
    return static_cast<double>(figures.deadwood) / static_cast<double>(figures.rounds);
}

std::optional<const char*> StatisticsTally::Inconsistency() const {
    const RoundFigures& f = figures;
    // Summed in 64 bits, since two large 32-bit counts could overflow.
    if (static_cast<int64_t>(wins) + losses != games)
        return "the wins and losses are not the games";
    if (streak > bestStreak) return "the streak is longer than the best streak";
    if (bestStreak > wins) return "the best streak is longer than the wins";
    // A round counts as at most one of knock, gin or big gin.
    const int64_t declared = static_cast<int64_t>(f.knocks) + f.gins + f.bigGins;
    if (declared > f.rounds) return "more declarations than rounds";
    if (f.undercutsTaken > f.knocks) return "more undercuts taken than knocks";
    // An undercut is given only in a round the opponent declared: 10 rounds with 6 own
    // declarations leave room for 4, so 5 is refused.
    if (declared + f.undercutsGiven > f.rounds)
        return "more undercuts given than the rounds the opponent declared";
    return std::nullopt;
}
