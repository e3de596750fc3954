#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "rules/GameScore.h"
#include "rules/Match.h"
#include "rules/Rng.h"

class MatchLog;
class HumanSeat;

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

    // One round of a Quick game (or the first of a Classic one).
    SimGame::Outcome Play(int index, int32_t seed);

    // A whole Classic game to options.matchTo: each round's record (the coins moving with the
    // last) and the game's account; `error` says where it broke off.
    struct WholeGame {
        std::vector<GameRecord> rounds;
        rules::GameResult result;
        std::string error;
    };
    WholeGame PlayToTarget(int index, int32_t seed);

private:
    rules::MatchSetup SetupFor(int32_t seed) const;
    // Plays on until the round or the game has ended; an error when it cannot.
    std::string PlayRound(rules::Match& match, MatchLog& log, rules::Rng& choices,
                          HumanSeat& human, const std::string& where) const;
    GameRecord RecordOf(const rules::Match& match, const MatchLog& log, int index,
                        int32_t seed) const;

    const SimOptions& options_;
};
