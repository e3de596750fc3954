#include "match/DiscardPile.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "match/CardDestination.h"
#include "match/Deck.h"
#include "match/GameManager.h"
#include "match/Randomizer.h"
#include "players/Player.h"
#include "table/Card.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"

namespace {

constexpr float kShakeDuration = 1.0f;
constexpr float kShakeStrength = 0.12f;
constexpr int kShakeVibrato = 3;
constexpr float kShakeRandomness = 45.0f;

}  // namespace

Card* DiscardPile::TakeCard(Hand* hand) {
    Card* card = CardsExtensions::TakeCard(transform(), hand);
    if (card != nullptr) card->NormalColorCard();
    return card;
}

void DiscardPile::OnDrop(Card* card) {
    if (card == nullptr) return;
    if (card->previousParent() == &gameObject()) return;
    const float tilt = Randomizer::GetRandomNumber(-Constants::DISCARDPILE_CARD_MAX_ANGLE,
                                                   Constants::DISCARDPILE_CARD_MAX_ANGLE);
    card->SetReturnPoint(CardDestination(&gameObject(), transform().position(), tilt));
    CardsExtensions::SetCardHolderAsParent(card);
}

void DiscardPile::RunLockCooldown() {
    lockTakeCard = true;
    CancelInvoke("UnlockHand");
    Invoke(
        "UnlockHand", [this] { UnlockHand(); }, Constants::LOCK_HAND_TIME);
}

void DiscardPile::UnlockHand() {
    lockTakeCard = false;
}

void DiscardPile::FadeDiscardCards(bool fade) {
    for (Card* card : GetCardsFromZone()) {
        if (fade) {
            card->DisableColorCard();
        } else {
            card->NormalColorCard();
        }
    }
}

void DiscardPile::Shake() {
    engine::Tweens::ShakeScale(transform(), kShakeDuration, kShakeStrength, kShakeVibrato,
                               kShakeRandomness, true);
}

void DiscardPile::OnPointerDown(const engine::PointerEventData&) {
    if (lockTakeCard) return;
    // The zone finds the scene's controller and stock; this pile needs their full selves.
    auto* manager = dynamic_cast<GameManager*>(Referee());
    if (manager == nullptr || !manager->IsThisGamePlayerAndTimeIsNotOver()) return;
    Player* player = manager->currentPlayer();
    if (player == nullptr) return;
    const GamePhase phase = manager->gamePhase();
    if (phase == GamePhase::TakeCard || phase == GamePhase::PassTakeDiscard) {
        player->TakeCard(static_cast<ITakeCard*>(this));
        RunLockCooldown();
        if (auto* stock = dynamic_cast<Deck*>(StockPile())) stock->RunLockCooldown();
    } else if (phase == GamePhase::Discard) {
        player->DiscardZoomedCard();
    }
}
