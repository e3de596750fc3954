#pragma once

#include <cstdint>

class ITakeCard;

// What the two piles ask of the match when they are tapped, and the seed the stock shuffles its
// refill with. The match controller answers, so the piles need not know it or its seats.
class PileReferee {
public:
    // What a tap on the discard pile did.
    enum class DiscardPileTap { Nothing, Took, Discarded };

    virtual ~PileReferee() = default;

    // A tap on the stock: the seat on turn draws from `stock` when it may now. True when it drew.
    virtual bool DrawFromStockOnTap(ITakeCard& stock) = 0;
    // A tap on the discard pile: the human on turn with time left takes its top card in a
    // taking phase, or discards its raised card in the discard phase.
    virtual DiscardPileTap TapDiscardPile(ITakeCard& pile) = 0;
    // The seed of the game being played (0 before a game has its data).
    virtual int32_t GameSeed() const = 0;

protected:
    PileReferee() = default;
    PileReferee(const PileReferee&) = default;
    PileReferee& operator=(const PileReferee&) = default;
};
