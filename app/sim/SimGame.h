#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/sim/GameRecord.h"
#include "app/sim/SimOptions.h"

class MeldProbe;

// Plays one game headless: a fresh table from the scene builder with the round end screen and
// a wallet beside it, StartNewGame through the real match controller with the chosen opponent,
// the human's seat driven by touches (or by its turn timer), frames of the given time until
// the round end screen has scored the round and settled the coins (OnRoundScoredCB).
class SimGame {
public:
    struct Outcome {
        std::optional<GameRecord> record;
        // Why there is no record: a violated invariant (with --check) or a stuck game.
        std::string error;
    };

    SimGame(const SimOptions& options, MeldProbe& probe) : options_(options), probe_(probe) {}

    Outcome Play(int index, int32_t seed);

    static const char* HumanName(SimOptions::Human human);

private:
    const SimOptions& options_;
    MeldProbe& probe_;
};
