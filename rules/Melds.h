#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "rules/RuleConstants.h"

namespace rules {

// Room for the whole deck: a hand holds at most 11 cards, but the finder takes any list of
// distinct cards, and fixed room lets it work without allocating.
inline constexpr size_t kMaxMeldCards = RuleConstants::DECK_SIZE;
// Every meld holds three cards or more.
inline constexpr size_t kMaxMelds = kMaxMeldCards / 3;
// MeldSplit::meldOf of a card in no meld.
inline constexpr uint8_t kNoMeld = 0xFF;

// Which kind of meld a pass of the finder looks for first.
enum class MeldPass : int32_t { RunsFirst = 0, SetsFirst = 1 };

// One meld of a split: its cards are order[begin, end) of the split.
struct Meld {
    TypeOfSequence type = TypeOfSequence::Set;
    uint8_t begin = 0;
    uint8_t end = 0;
    // Into RuleConstants::meldMarkerRgb: the i-th meld found gets colour i (modulo the four
    // colours, for lists longer than a hand).
    uint8_t colorIndex = 0;

    size_t size() const { return static_cast<size_t>(end - begin); }
};

// How a list of cards divides into melds and deadwood. Cards are named by their position in the
// list that was searched.
struct MeldSplit {
    uint8_t cardCount = 0;
    uint8_t meldCount = 0;
    // order[0, meldedCount) are the melds' cards, meld after meld, each meld in the order the
    // finder met its cards (ascending rank for a run, suit order for a set); the rest of order
    // is the deadwood in list order.
    uint8_t meldedCount = 0;
    std::array<uint8_t, kMaxMeldCards> order{};
    std::array<Meld, kMaxMelds> melds{};
    // The meld of each position of the list; kNoMeld for deadwood.
    std::array<uint8_t, kMaxMeldCards> meldOf{};
    int32_t meldedPoints = 0;
    int32_t deadwoodPoints = 0;
    // The pass these melds come from.
    MeldPass pass = MeldPass::RunsFirst;

    std::span<const Meld> Melds() const { return {melds.data(), meldCount}; }
    std::span<const uint8_t> MeldCards(const Meld& meld) const {
        return {order.data() + meld.begin, meld.size()};
    }
    std::span<const uint8_t> Deadwood() const {
        return {order.data() + meldedCount, static_cast<size_t>(cardCount - meldedCount)};
    }
    bool IsMelded(size_t position) const { return meldOf[position] != kNoMeld; }
};

// The hand's melds by the game's fixed greedy procedure: one pass takes runs and then sets from
// what is left, the other sets and then runs; the pass that melds more points wins, runs first
// on a tie. Within a pass a run is always the whole stretch of consecutive ranks of one suit and
// a set all the cards of one rank, so the result can leave more deadwood than the best
// arrangement of the hand. False, with an empty split, for a list that is not of distinct cards
// of the deck (a card twice, or a rank or suit outside the deck).
bool FindMelds(std::span<const CardFace> cards, MeldSplit& out);
// One pass only.
bool FindMeldsOnePass(std::span<const CardFace> cards, MeldPass pass, MeldSplit& out);

// The melded points FindMelds would find: what the bots weigh a card by.
int32_t MeldedPoints(std::span<const CardFace> cards);

}  // namespace rules
