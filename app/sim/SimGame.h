#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/sim/GameRecord.h"
#include "app/sim/SimOptions.h"

class MeldProbe;

// Plays one game headless: a fresh table from the scene builder, StartNewGame through the
// real match controller, the human's seat driven by touches (or by its turn timer), frames of
// the given time until the round ends (EndThisGame).
class SimGame {
public:
    struct Outcome {
        std::optional<GameRecord> record;
        // Why there is no record: a violated invariant (with --check) or a stuck round.
        std::string error;
    };

    SimGame(const SimOptions& options, MeldProbe& probe) : options_(options), probe_(probe) {}

    Outcome Play(int index, int32_t seed);

    static const char* HumanName(SimOptions::Human human);

private:
    const SimOptions& options_;
    MeldProbe& probe_;
};
