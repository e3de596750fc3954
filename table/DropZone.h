#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class CanvasGroup;
class CloneMap;
class GameObject;
}  // namespace engine

class Card;
class CardStock;
class MatchReferee;

// Base of every container that holds cards as its children (the hands, the discard pile). The
// order of the children is the order of the cards. It adopts and releases cards, receives
// cards dropped on it, and can refuse touches.
class DropZone : public engine::Cloneable<DropZone>, public engine::IDropHandler {
public:
    // The zone's touch group; may be absent (then locking only records the state).
    engine::CanvasGroup* canvasGroup = nullptr;
    // Found in the scene on creation (or on first need when they came later).
    MatchReferee* referee = nullptr;
    CardStock* stock = nullptr;

    // --- Virtual operations, in slot order ---------------------------------------------------

    // The card becomes the zone's last child, keeping its world position, and takes the
    // zone's size.
    virtual void AssignNewChild(Card* child);
    // The base ignores `cardOrder`.
    virtual void AssignNewChild(Card* child, int cardOrder);
    // The card becomes a child of `newParent`, keeping its world position, at its size.
    virtual void UnparentChild(Card* child, engine::GameObject* newParent);
    // A dragged card is released over the zone: in the human's discard turn, with a card that
    // may be discarded, the move is registered and the card given its place here.
    void OnDrop(const engine::PointerEventData& eventData) override;
    // Gives `card` this zone as its destination (at the zone's position, angle 0).
    virtual void OnDrop(Card* card);
    // Touches on.
    virtual void UnlockZone();

    // --- Other operations --------------------------------------------------------------------

    // Touches off: neither the zone nor any card inside it receives touches or drops.
    void LockZone();
    // Locked by LockZone, not unlocked since.
    bool isLocked() const { return isLocked_; }

    // The direct children that carry a Card, in child order; other children (the empty slot
    // kept open during a drag) are skipped.
    std::vector<Card*> GetCardsFromZone() const;
    // The same into `out` (cleared first), for callers that keep a buffer across calls.
    void CollectCardsFromZone(std::vector<Card*>& out) const;
    // Sends every card of the zone to the stock, one every 0.2 s.
    void ReturnCardsToDeck();

    // The Card on `object`, if any; quick for the plain Card the table is made of.
    static Card* CardOf(const engine::GameObject& object);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    // The scene's match controller and stock, looked up again while they are missing.
    MatchReferee* Referee();
    CardStock* StockPile();

private:
    void SetTouchFlag(bool on);

    bool isLocked_ = false;
};
