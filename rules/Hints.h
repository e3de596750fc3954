#pragma once

#include <optional>
#include <span>

#include "rules/CardFace.h"
#include "rules/Match.h"

namespace rules {

// The discard a hint suggests and what the hand keeps after it.
struct DiscardHint {
    CardFace card;
    // The deadwood of the ten cards kept, as the meld finder counts it (the deadwood counter's
    // figure).
    int32_t deadwoodAfter = 0;
};

// Of the hand's cards (eleven after a draw), the one whose discard leaves the least deadwood,
// trying each in turn; `barred` (the card just taken from the pile) is never suggested. On a
// tie the higher-point card goes, then the higher card number. None when no card may go.
std::optional<DiscardHint> BestDiscard(std::span<const CardFace> hand,
                                       std::optional<CardFace> barred);

// Whether `top` added to the hand completes a meld or extends one: it is melded in the hand
// with it, and the hand melds more points than without it.
bool TakingHelps(std::span<const CardFace> hand, CardFace top);

// What the hint shows `seat` now: its best discard while it has one to make, and whether the
// pile's top card (the upcard during the offer) is worth taking while it may take it.
struct SeatHints {
    std::optional<DiscardHint> discard;
    bool takeTopHelps = false;
};
SeatHints HintsFor(const Match& match, Seat seat);

}  // namespace rules
