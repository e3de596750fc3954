#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/sim/GameRecord.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimTable.h"
#include "services/ServiceContext.h"

namespace engine {
class Scene;
}
class MeldProbe;

// Plays one game headless: a table from the scene builder with the round end screen and a
// wallet beside it, StartNewGame through the real match controller with the chosen opponent,
// the human's seat driven by touches (or by its turn timer), frames of the given time until
// the round end screen has scored the round and settled the coins (OnRoundScoredCB).
//
// The table is built once and then set back to its state as built before every further game
// (SimOptions::reuseTable), so each game plays as it would on a fresh table; a game that fails
// takes its table with it.
class SimGame {
public:
    struct Outcome {
        std::optional<GameRecord> record;
        // Why there is no record: a violated invariant (with --check) or a stuck game.
        std::string error;
    };

    SimGame(const SimOptions& options, MeldProbe& probe);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    Outcome Play(int index, int32_t seed);

    static const char* HumanName(SimOptions::Human human);

private:
    // The table the next game is played on: the last game's, set back, or a new one, its free
    // draws following `seed` when the options ask for it (before the table is built or set
    // back, which draws too).
    SimTable& TableForNextGame(int32_t seed);
    void SeedDraws(int32_t seed);
    void DropTable();
    Outcome PlayOn(SimTable& sim, int index, int32_t seed);

    const SimOptions& options_;
    MeldProbe& probe_;
    // The services of the sim's tables: the guest's record lives in memory, so nothing the sim
    // plays reaches the stored records of this machine.
    ServiceContext services_;
    std::unique_ptr<engine::Scene> scene_;
    std::optional<SimTable> table_;
};
