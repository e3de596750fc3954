#pragma once

#include <cstdint>
#include <span>

#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "rules/Melds.h"

namespace rules {

// What a hand may declare now: the round can be ended by the hand of eleven cards (after a draw)
// whose deadwood, less its highest unmatched card (the one it discards), is at most
// POINTS_REQUIRED_TO_KNOCK.
struct EndOffer {
    // Knock with two unmatched cards or more, Gin with one, BigGin with none.
    WinType winType = WinType::BigGin;
    // The points of the cards in no meld.
    int32_t deadwood = 0;
    // The deadwood left once the highest unmatched card is discarded.
    int32_t knockScore = 0;
    // The position of that card in the hand (highest rank, the first of equal ranks); -1 when
    // every card is melded.
    int32_t discard = -1;
    bool canDeclare = false;
};

EndOffer OfferFor(std::span<const CardFace> hand, const MeldSplit& split);
// The offer of a hand of `handSize` cards whose cards in no meld are `deadwood`, in hand order;
// `discard` is then a position in `deadwood`.
EndOffer OfferForDeadwood(size_t handSize, std::span<const CardFace> deadwood);
// With the melds the finder gives the hand.
EndOffer OfferFor(std::span<const CardFace> hand);

}  // namespace rules
