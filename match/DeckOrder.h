#pragma once

#include <cstdint>
#include <vector>

class Card;

// The seeded orders of the card pool. Every order starts from the canonical order (card object
// names ascending, compared character by character), so an order depends only on the seed and
// on which cards are given, never on the order they come in.
class DeckOrder {
public:
    // The cards in the order of the seeded permutation of their number; position 0 is the
    // first card dealt.
    static std::vector<Card*> ShuffleFromSeed(int32_t seed, const std::vector<Card*>& cards);

    // The cards in canonical order, then picked by `idsArray`: position i holds the canonical
    // card at index idsArray[i]. A failure (an id array too short, an index out of range or
    // repeated, an empty entry among the cards) is logged as an exception and the list is
    // returned as it stood: in canonical order if that sort had been done, else unchanged.
    static std::vector<Card*> SortCardsByIDArray(const std::vector<int32_t>& idsArray,
                                                 const std::vector<Card*>& cards);

    // The canonical order itself (stable for equal names).
    static std::vector<Card*> CanonicalOrder(const std::vector<Card*>& cards);
};
