#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "rules/Melds.h"
#include "rules/RuleConstants.h"

namespace rules {

// A set of cards as bits: bit CardNumber(face) is the card (clubs ace = bit 0, spades king =
// bit 51), so a suit's ranks are 13 neighbouring bits.
using CardMask = uint64_t;

struct BestMeld {
    TypeOfSequence type = TypeOfSequence::Set;
    CardMask cards = 0;
};

// The best possible arrangement of a hand: disjoint melds (runs of three or more consecutive
// ranks of one suit, sets of three or four cards of one rank) that leave the fewest deadwood
// points. Unlike the game's fixed greedy finder it may split a long run, take three cards of a
// set and give the fourth to a run, or leave a run short so that a set is whole.
struct BestMelds {
    int32_t meldedPoints = 0;
    int32_t deadwoodPoints = 0;
    uint8_t meldCount = 0;
    std::array<BestMeld, kMaxMelds> melds{};
    CardMask deadwood = 0;

    std::span<const BestMeld> Melds() const { return {melds.data(), meldCount}; }
};

// Hands of up to this many cards are searched (the search grows quickly beyond a hand).
inline constexpr size_t kMaxBestMeldCards = RuleConstants::MAX_CARDS_ON_HAND;

// The best melds of the hand; of several equally good arrangements, one of them. False, with
// an empty result, for a list longer than kMaxBestMeldCards or not of distinct cards of the
// deck.
bool FindBestMelds(std::span<const CardFace> cards, BestMelds& out);

// The mask of the cards; false for a card outside the deck or a card twice.
bool ToCardMask(std::span<const CardFace> cards, CardMask& mask);

}  // namespace rules
