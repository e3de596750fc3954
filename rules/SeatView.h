#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "rules/RoundScore.h"

namespace rules {

struct Match;

// What one seat may know when it chooses its move: its own hand (ascending card number), the
// discard pile's top, the phase, and the card it may not discard this turn. A seat that plays
// with open information (the hard bot) is also shown the other hand and the stock's top card.
// The spans point into what the view was made from and live as long as it.
struct SeatView {
    Seat seat = Seat::Human;
    GamePhase phase = GamePhase::CardsDealing;
    std::span<const CardFace> hand;
    std::optional<CardFace> discardTop;
    int32_t stockCount = 0;
    // The card taken from the discard pile this turn: it may not be discarded this turn.
    std::optional<CardFace> justTaken;

    // Open information; none for a seat that plays fair.
    std::optional<std::span<const CardFace>> opponentHand;
    std::optional<CardFace> stockTop;

    bool MayDiscard(CardFace card) const { return !justTaken || !(card == *justTaken); }
};

// The view of `seat`; `openInformation` adds the other hand and the stock's top.
SeatView ViewOf(const Match& match, Seat seat, bool openInformation);

}  // namespace rules
