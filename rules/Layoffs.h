#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "rules/Melds.h"

namespace rules {

// Which end of a meld a laid-off card goes to.
enum class MeldEnd : uint8_t { None = 0, First = 1, Last = 2 };

// What the fit test reads of a meld: its kind and its first and last cards (a run's cards are
// in ascending rank).
struct MeldEnds {
    TypeOfSequence type = TypeOfSequence::Set;
    CardFace first;
    CardFace last;
};

// Where `card` could extend the meld: a run takes its suit's rank one below the first card (the
// first end) or one above the last card (the last end); a set takes its rank at the first card,
// also when it already holds all four. None otherwise.
MeldEnd FitToMeld(const MeldEnds& meld, CardFace card);

// One card laid off: `card` is its position in the defender's deadwood, `meld` the knocker's
// meld it joins, `end` the meld card it goes next to. It goes after that card when it is the
// higher one (the top of a run), before it otherwise (the bottom of a run, or a set).
struct Layoff {
    uint8_t card = 0;
    uint8_t meld = 0;
    MeldEnd end = MeldEnd::None;
    bool afterFitted = false;
};

struct LayoffPlan {
    uint8_t count = 0;
    std::array<Layoff, kMaxMeldCards> layoffs{};

    std::span<const Layoff> Layoffs() const { return {layoffs.data(), count}; }
};

// The defender's layoffs onto the knocker's melds, in one pass: meld after meld, each trying the
// deadwood cards from the last to the first (the deadwood lies highest rank first, so the lowest
// goes first). A card laid off does not extend its meld for the cards after it, and a card that
// fits several melds goes to the first. False, with an empty plan, for more than kMaxMeldCards
// deadwood cards or more than kMaxMelds melds.
bool PlanLayoffs(std::span<const MeldEnds> melds, std::span<const CardFace> deadwood,
                 LayoffPlan& out);
// The same for the knocker's melds as the finder split `knockerHand`.
bool PlanLayoffs(const MeldSplit& knocker, std::span<const CardFace> knockerHand,
                 std::span<const CardFace> deadwood, LayoffPlan& out);

}  // namespace rules
