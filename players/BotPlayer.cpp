/*
 * Binds a computer seat to its panel while it is being constructed, and gives the seat the debug
 * log and the table's banner to report through.
 */
#include "players/BotPlayer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "match/GameManager.h"
#include "scoring/PlayerUI.h"

namespace {

const char* const kOpponentPassed = "OPPONENT PASSED";
constexpr float kOpponentPassedTime = 2.0f;

}  // namespace

BotPlayer::BotPlayer(Deck* deck) : Player(deck, DeferPanelBinding{}) {
    // Inside this constructor the call reaches BotPlayer's version, even when the object being
    // built is a subclass.
    InitPlayerUI();
}

void BotPlayer::InitPlayerUI() {
    engine::Scene* scene = this->scene();
    engine::GameObject* object = scene != nullptr ? scene->Find("EnemyUI") : nullptr;
    playerUI = object != nullptr ? object->GetComponent<PlayerUI>() : nullptr;
    if (playerUI == nullptr) return;
    // PerformAction is called virtually when the timer ends, so an override such as DummyPlayer's
    // is what runs.
    playerUI->ResetUI(lifetime_.Guard([this] { PerformAction(); }));
}

void BotPlayer::SayBotDecision(const std::string& decision) const {
    engine::Log::Info(decision);
}

void BotPlayer::ShowOpponentPassed() const {
    if (gameManager != nullptr) gameManager->ShowBanner(kOpponentPassed, kOpponentPassedTime);
}
