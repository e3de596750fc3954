/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so each must stay in the
 * namespace of the type it prints; without them a failed comparison would show raw bytes.
 */
#pragma once

// The statistics' values in a test's failure message, by name.

#include <ostream>

#include "account/PlayerStatistics.h"
#include "account/StatisticsTally.h"

inline void PrintTo(const StatisticsTally& t, std::ostream* os) {
    const RoundFigures& f = t.figures;
    *os << "games " << t.games << " wins " << t.wins << " losses " << t.losses << " streak "
        << t.streak << " best " << t.bestStreak << " rounds " << f.rounds << " knocks " << f.knocks
        << " gins " << f.gins << " bigGins " << f.bigGins << " given " << f.undercutsGiven
        << " taken " << f.undercutsTaken << " deadwood " << f.deadwood;
}

// For a nested type, lookup searches the namespace around PlayerStatistics.
inline void PrintTo(const PlayerStatistics::RecentGame& game, std::ostream* os) {
    *os << (game.won ? "won " : "lost ") << game.margin;
}
