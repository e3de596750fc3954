#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "match/GameManager.h"
#include "services/IGameOpener.h"
#include "services/Json.h"

namespace engine {
class Scene;
}

// The game's side of the rounds gin-server checks before it pays them. For a signed-in player
// each game is opened on the server before it is dealt (the server picks the seed and keeps
// it); a guest's game, a table without an opener, and a game of another type than Quick (the
// only one the server deals) deal from their own seed. At the round's
// end Describe() is what the ledger entry carries: {"gameId", "seed", "gameType", "moves"},
// every move of both seats as the match applied it, a human move the game played because the
// turn ran out marked "timedOut" — what the server plays again. A game the server did not open
// names no "gameId".
class RoundJournal : public engine::Cloneable<RoundJournal> {
public:
    static RoundJournal* InScene(const engine::Scene& scene);

    // The match controller followed; the scene's when none is set.
    GameManager* gameManager = nullptr;
    // Where a signed-in player's games are opened; none: every game deals from its own seed.
    std::shared_ptr<IGameOpener> opener;

    // The game so far.
    Json Describe() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OpenGame(GameType type, rules::BotLevel bot, bool playerStarts,
                  std::function<void(const GameManager::GameOpened&)> answer);

    std::shared_ptr<GameOpening> opening_;
    std::function<void(const GameManager::GameOpened&)> answer_;
};
