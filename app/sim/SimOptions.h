#pragma once

#include <cstdint>

#include "rules/BotPolicy.h"

// How `gin-tool sim` plays its games.
struct SimOptions {
    enum class Human { Timeout, SmartTouch, RandomTouch };
    enum class Opponent { Easy, Medium, Hard };

    int games = 1;
    // Above 0: every game is a Classic one played to this many points, round after round, on
    // the match alone; 0: one Quick round.
    int32_t matchTo = 0;
    // Play on the table the app builds (SimGame: the scene, its clock, touches and timers)
    // instead of on the match alone (MatchGame); both play the same games.
    bool table = false;
    // Game i starts from a GameData whose seed is seed + i (wrapping like a 32-bit integer).
    int32_t seed = 0;
    Opponent opponent = Opponent::Medium;
    Human human = Human::SmartTouch;
    bool playerStarts = true;
    // The frame time, seconds.
    float dt = 1.0f / 60;
    // The wallet's balance each game starts from.
    int32_t coins = 1000;
    // After every frame, the table's invariants.
    bool check = false;
    // Every free draw of a game (bot choices and delays, names, tilts) follows the game's seed,
    // so the same command plays the same games and a logged game replays move for move.
    bool seededDraws = true;
    // One table for every game of the run, set back to its state as built before each game
    // after the first; off, every game gets a table of its own (slower, the same games).
    bool reuseTable = true;
    // A game whose round has not been settled after this much game time is stuck.
    double maxGameSeconds = 3600;
};

// The strength `opponent` names.
inline rules::BotLevel BotLevelOf(SimOptions::Opponent opponent) {
    switch (opponent) {
        case SimOptions::Opponent::Easy:
            return rules::BotLevel::Easy;
        case SimOptions::Opponent::Hard:
            return rules::BotLevel::Hard;
        case SimOptions::Opponent::Medium:
            break;
    }
    return rules::BotLevel::Medium;
}

// The opponent's name in a game's line: "BotEasy", "BotMedium", "BotHard".
inline const char* BotNameOf(rules::BotLevel level) {
    static constexpr const char* kNames[] = {"BotEasy", "BotMedium", "BotHard"};
    return kNames[static_cast<size_t>(level)];
}
