#pragma once

#include <cstdint>

#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"

// Plays one game of `gin-tool sim` on the match alone (rules::Match): no scene, no clock, each
// seat's move chosen by its policy over its own view and applied at once. The same seed plays
// the same game as on the table (SimGame): the deal and the refills follow the game's seed,
// and every choice of the bot and of the timed-out human draws from the game's own generator
// in the order the moves are made. The smart-touch player plays its policy
// (ChooseLikeSmartTouch); the careless finger, whose touches only a table can answer, plays
// random legal moves here.
class MatchGame {
public:
    // No round ends after this many moves: the game is stuck.
    static constexpr int kMaxMoves = 20000;

    explicit MatchGame(const SimOptions& options) : options_(options) {}

    SimGame::Outcome Play(int index, int32_t seed);

private:
    const SimOptions& options_;
};
