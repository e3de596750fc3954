#include "app/RoundJournal.h"

#include "engine/Scene.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "rules/Enumerations.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"

RoundJournal* RoundJournal::InScene(const engine::Scene& scene) {
    return scene.Registered<RoundJournal>();
}

void RoundJournal::Awake() {
    scene().Register(*this);
    if (!gameManager) gameManager = GameManager::InScene(scene());
    if (!gameManager) return;
    moveSubscription_ = gameManager->OnMoveCB.Subscribe([this](const MoveRecord& move) { OnMove(move); });
    finishSubscription_ = gameManager->OnGameFinishedCB.Subscribe([this] { finished_ = true; });
}

void RoundJournal::OnDestroy() { scene().Unregister(*this); }

void RoundJournal::OnMove(const MoveRecord& move) {
    if (move.action == MoveRecord::Action::Deal && finished_) {
        moves_.clear();
        finished_ = false;
    }
    Json entry = Json::object();
    entry["action"] = MoveRecord::ActionName(move.action);
    if (move.seat) {
        const bool human = gameManager->thisPlayerHand &&
                           move.seat == gameManager->thisPlayerHand->playerOfThisHand();
        entry["seat"] = human ? "human" : "bot";
    }
    if (move.card) entry["card"] = CardCode::Format(*move.card);
    if (!move.order.empty()) {
        Json order = Json::array();
        for (const Card* card : move.order) order.push_back(CardCode::Format(*card));
        entry["order"] = std::move(order);
    }
    moves_.push_back(std::move(entry));
}

Json RoundJournal::Describe() const {
    Json round = Json::object();
    round["seed"] = gameManager ? gameManager->GameSeed() : 0;
    round["gameType"] = ToString(gameManager ? gameManager->gameType() : GameType::Quick);
    round["moves"] = moves_;
    return round;
}
