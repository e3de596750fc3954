#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Subscription.h"
#include "services/Json.h"

namespace engine {
class Scene;
}
class GameManager;
struct MoveRecord;

// The moves of the game being played, as the match controller reports them, for the ledger
// entry of its coin settlement: {"gameId", "seed", "gameType", "moves"}, enough to replay it.
// A game's moves start with the first deal after the previous game finished.
class RoundJournal : public engine::Cloneable<RoundJournal> {
public:
    static RoundJournal* InScene(const engine::Scene& scene);

    // The match controller followed; the scene's when none is set.
    GameManager* gameManager = nullptr;

    // The game so far, under `gameId` (the key of its entry).
    Json Describe(const std::string& gameId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMove(const MoveRecord& move);

    std::vector<Json> moves_;
    bool finished_ = true;
    engine::Subscription moveSubscription_;
    engine::Subscription finishSubscription_;
};
