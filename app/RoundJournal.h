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
// entry of its coin settlement: {"seed", "gameType", "moves"}, enough to replay it. It names no
// "gameId": that is the id of a game gin-server opened, and the game opens none of its own yet,
// so the server credits the entry as an unverified round and keeps what it holds.
// A game's moves start with the first deal after the previous game finished.
class RoundJournal : public engine::Cloneable<RoundJournal> {
public:
    static RoundJournal* InScene(const engine::Scene& scene);

    // The match controller followed; the scene's when none is set.
    GameManager* gameManager = nullptr;

    // The game so far.
    Json Describe() const;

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
