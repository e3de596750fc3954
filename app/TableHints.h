#pragma once

#include <cstdint>

#include "engine/Component.h"

class Card;
class GameManager;

// The table's hints while they are switched on: the discard that leaves the human the least
// deadwood, and the discard pile's top card (the upcard during the offer) when taking it would
// complete or extend a meld, each marked on its card (HintMark). The rules decide
// (rules/Hints); this reads the table the controller plays on and asks again only when it
// changed.
class TableHints : public engine::Cloneable<TableHints> {
public:
    GameManager* manager = nullptr;

    void SetEnabled(bool on);
    bool enabled() const { return enabled_; }
    // The cards marked now; none when nothing is.
    Card* markedDiscard() const { return discard_; }
    Card* markedTake() const { return take_; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    void Choose(Card*& discard, Card*& take) const;
    void Mark(Card* discard, Card* take);

    bool enabled_ = false;
    Card* discard_ = nullptr;
    Card* take_ = nullptr;
};
