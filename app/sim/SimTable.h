#pragma once

#include <cstdint>

#include "app/RoundEndScreenBuilder.h"
#include "app/TableSceneBuilder.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Cloud_DataBase;
class StatsGold;

// What the sim plays a game on: the main scene's table, the round end screen beside it, and
// the wallet and the guest's player record that the coin settlement writes to.
struct SimTable {
    TableScene table;
    RoundEndScreenObjects roundEnd;
    StatsGold* wallet = nullptr;
    Cloud_DataBase* record = nullptr;
    // The top of the tree: a laid-off card hangs here on its way into the knocker's meld.
    engine::Transform* root = nullptr;

    // The table in `scene` with a wallet holding `coins`; the round end screen is hidden until
    // the match controller opens it.
    static SimTable Build(engine::Scene& scene, int32_t coins);

    // Back to the state Build left the table in, after a game that has been settled: nothing
    // of the last game still under way, the round end screen hidden, the wallet holding `coins`.
    void ResetForNextGame(engine::Scene& scene, int32_t coins);
};
