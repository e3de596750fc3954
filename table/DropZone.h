#pragma once

#include <vector>

#include "engine/Component.h"

class Card;

// Base of every container that holds cards as its children (the hands, the discard pile). The
// order of the children is the order of the cards.
class DropZone : public engine::Cloneable<DropZone> {
public:
    // The direct children that carry a Card, in child order; other children (the empty slot
    // kept open during a drag) are skipped.
    std::vector<Card*> GetCardsFromZone() const;
    // The same into `out` (cleared first), for callers that keep a buffer across calls.
    void CollectCardsFromZone(std::vector<Card*>& out) const;

    // A locked zone and the cards in it take no touches and no drops.
    void LockZone() { isLocked_ = true; }
    virtual void UnlockZone() { isLocked_ = false; }
    bool isLocked() const { return isLocked_; }

private:
    bool isLocked_ = false;
};
