/*
 * Turns a move already chosen for the bot into table actions. PlayMove shows a pass on the banner
 * before reporting it, sends declarations straight to the match controller, and leaves draws to
 * Player. A discard first becomes the card on action and is then let go at once or after a short
 * lift, both ways ending in DiscardSelectedCard.
 */
#include "players/BotSeat.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "match/GameManager.h"
#include "scoring/PlayerUI.h"
#include "table/Card.h"

namespace {

const char* const kOpponentPassed = "OPPONENT PASSED";
constexpr float kOpponentPassedTime = 2.0f;

// The log's names of the strengths, by BotLevel.
constexpr const char* kLevelNames[] = {"Easy", "Medium", "Hard"};

}  // namespace

BotSeat::BotSeat(Deck* deck, rules::BotLevel level)
    : Player(deck, DeferPanelBinding{}), level_(level) {
    InitPlayerUI();
    // The level is used as an index, so kLevelNames must keep the order of BotLevel and gain an
    // entry with each new level.
    engine::Log::Info(std::string("Play with Bot - ") + kLevelNames[static_cast<size_t>(level)]);
}

void BotSeat::InitPlayerUI() {
    engine::Scene* scene = this->scene();
    engine::GameObject* object = scene != nullptr ? scene->Find("EnemyUI") : nullptr;
    playerUI = object != nullptr ? object->GetComponent<PlayerUI>() : nullptr;
    if (playerUI == nullptr) return;
    // Its timer running out (a delay held longer than the turn) plays its move at once.
    playerUI->ResetUI(lifetime_.Guard([this] { PerformAction(); }));
}

void BotSeat::PlayMove(const rules::Move& move) {
    switch (move.kind) {
        case rules::MoveKind::Pass:
            ShowOpponentPassed();
            if (gameManager != nullptr) gameManager->OnPass();
            return;
        case rules::MoveKind::Discard:
            // This marks the seat busy before any lift, so a turn timer that ends during the 0.45
            // s wait finds inAction set and PerformAction starts no second move.
            SetCardOnAction(CardWithFace(move.card));
            ZoomOrDiscardCard();
            return;
        case rules::MoveKind::Knock:
            if (gameManager != nullptr) gameManager->OnKnock();
            return;
        case rules::MoveKind::Gin:
            if (gameManager != nullptr) gameManager->OnGin();
            return;
        case rules::MoveKind::BigGin:
            if (gameManager != nullptr) gameManager->OnBigGin();
            return;
        case rules::MoveKind::TakeDiscard:
        case rules::MoveKind::TakeStock:
            break;
    }
    // Only the two draws get here, since the other kinds have returned; a bot draws just as the
    // human's seat does.
    Player::PlayMove(move);
}

void BotSeat::ZoomOrDiscardCard() {
    engine::Scene* scene = this->scene();
    // Without a scene RunLater could not wait, so the card goes at once and no random decision is
    // drawn.
    if (scene == nullptr || scene->random().Decision()) {
        DiscardSelectedCard();
        return;
    }
    if (Card* card = cardOnAction()) card->ZoomCard(true);
    RunLater(kZoomedDiscardDelay, [this] {
        // The game can end during the wait, so its state is checked again when the delay is over.
        if (GameIsRunning()) DiscardSelectedCard();
    });
}

void BotSeat::ShowOpponentPassed() const {
    if (gameManager != nullptr) gameManager->ShowBanner(kOpponentPassed, kOpponentPassedTime);
}
