#pragma once

#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "match/ITakeCard.h"
#include "table/DropZone.h"

class Card;
class Hand;

// The discard pile: receives discards at a random tilt and gives its top card to the seat
// that takes it. Its cards are its children carrying a Card, bottom to top.
class DiscardPile : public engine::Cloneable<DiscardPile, DropZone>,
                    public ITakeCard,
                    public engine::IPointerDownHandler {
public:
    // True during the half-second cool-down after a tap on either pile.
    bool lockTakeCard = false;

    // ITakeCard: the top card flies to `hand` and gets its normal colour.
    Card* TakeCard(Hand* hand) override;
    // A card is being discarded onto the pile: it gets the pile as its destination at a free
    // random tilt and goes under the card holder; the caller starts the flight. None, and a
    // card that came from this pile, are ignored.
    void OnDrop(Card* card) override;
    using DropZone::OnDrop;

    void RunLockCooldown();
    void UnlockHand();
    // The disabled tint (fade) or the normal colour on every card of the pile.
    void FadeDiscardCards(bool fade);
    // A scale shake of the pile itself, pointing the player at it.
    void Shake();

    // A press takes the top card in a taking phase, or discards the zoomed card in Discard.
    void OnPointerDown(const engine::PointerEventData& eventData) override;
};
