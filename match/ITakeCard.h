#pragma once

class Card;
class Hand;

// A pile a player draws from: the stock and the discard pile answer the same way, so a seat
// draws without knowing which one it holds.
class ITakeCard {
public:
    virtual ~ITakeCard() = default;

    // Starts the top card's flight into `hand` and returns it; none (logged) when the pile is
    // empty.
    virtual Card* TakeCard(Hand* hand) = 0;

protected:
    ITakeCard() = default;
    ITakeCard(const ITakeCard&) = default;
    ITakeCard& operator=(const ITakeCard&) = default;
};
