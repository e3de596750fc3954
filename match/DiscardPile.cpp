/*
 * Gives out, receives and tints the cards of the pile and answers presses on it. A press is passed
 * to the match's referee, which decides whether it takes a card, discards one or does nothing.
 * Only a take starts the cool-down, on this pile and on the stock together.
 */
#include "match/DiscardPile.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "match/Deck.h"
#include "match/PileReferee.h"
#include "table/Card.h"
#include "table/CardDestination.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"
#include "table/MatchReferee.h"

namespace {

constexpr float kShakeDuration = 1.0f;
constexpr float kShakeStrength = 0.12f;
constexpr int kShakeVibrato = 3;
constexpr float kShakeRandomness = 45.0f;

}  // namespace

Card* DiscardPile::TakeCard(Hand* hand) {
    Card* card = CardsExtensions::TakeCard(transform(), hand);
    // The pile may have been faded, and once the card has left it, FadeDiscardCards no longer
    // reaches it.
    if (card != nullptr) card->NormalColorCard();
    return card;
}

void DiscardPile::OnDrop(Card* card) {
    if (card == nullptr) return;
    if (card->previousParent() == &gameObject()) return;
    // Drawn after both early returns, so an ignored drop uses up no random number.
    const float tilt = scene().random().Range(-Constants::DISCARDPILE_CARD_MAX_ANGLE,
                                              Constants::DISCARDPILE_CARD_MAX_ANGLE);
    card->SetReturnPoint(CardDestination(&gameObject(), transform().position(), tilt));
    CardsExtensions::SetCardHolderAsParent(card);
}

void DiscardPile::RunLockCooldown() {
    lockTakeCard = true;
    // A repeated call restarts the full wait: with 0.5 s and calls at 0 and 0.3, the unlock comes
    // at 0.8, not at 0.5.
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
    // The zone finds the scene's controller as the table's referee; the same controller
    // answers for the piles.
    auto* match = dynamic_cast<PileReferee*>(Referee());
    if (match == nullptr) return;
    if (match->TapDiscardPile(*this) != PileReferee::DiscardPileTap::Took) return;
    RunLockCooldown();
    // Without a Deck as the stock, this pile alone is locked.
    if (auto* stock = dynamic_cast<Deck*>(StockPile())) stock->RunLockCooldown();
}
