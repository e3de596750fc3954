/*
 * Turns a seed into a repeatable card order. ShuffleFromSeed gets a list of indices for the seed
 * and passes it to SortCardsByIDArray, which sorts the cards by name and then picks them by those
 * indices. The indices are checked before one is used, and a bad list is logged while the caller
 * still gets its cards back.
 */
#include "match/DeckOrder.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "match/SeededOrder.h"
#include "table/Card.h"

namespace {

void LogFailure(const std::string& reason) {
    engine::Log::Exception("SortCardsByIDArray failed: " + reason);
}

// The reason `idsArray` cannot pick from `count` cards, or empty when it can.
std::string CheckIds(const std::vector<int32_t>& idsArray, size_t count) {
    if (idsArray.size() < count) {
        return "the id array holds " + std::to_string(idsArray.size()) + " ids for " +
               std::to_string(count) + " cards";
    }
    std::vector<bool> used(count, false);
    // Just the first `count` ids are read, so a longer array passes and its surplus is ignored.
    // That many distinct ids within 0 to count - 1 use each card exactly once.
    for (size_t i = 0; i < count; ++i) {
        const int32_t id = idsArray[i];
        if (id < 0 || static_cast<size_t>(id) >= count) {
            return "id " + std::to_string(id) + " at position " + std::to_string(i) +
                   " is out of range for " + std::to_string(count) + " cards";
        }
        // A repeated index would deal one card twice and lose another.
        if (used[static_cast<size_t>(id)]) {
            return "id " + std::to_string(id) + " is repeated at position " + std::to_string(i);
        }
        used[static_cast<size_t>(id)] = true;
    }
    return {};
}

}  // namespace

std::vector<Card*> DeckOrder::CanonicalOrder(const std::vector<Card*>& cards) {
    std::vector<Card*> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Card* a, const Card* b) {
        return a->gameObject().name() < b->gameObject().name();
    });
    return sorted;
}

std::vector<Card*> DeckOrder::SortCardsByIDArray(const std::vector<int32_t>& idsArray,
                                                 const std::vector<Card*>& cards) {
    // This must come before the sort, whose comparison dereferences the card pointers.
    if (std::find(cards.begin(), cards.end(), nullptr) != cards.end()) {
        LogFailure("the card list holds an empty entry");
        return cards;
    }
    std::vector<Card*> canonical = CanonicalOrder(cards);
    const std::string problem = CheckIds(idsArray, canonical.size());
    if (!problem.empty()) {
        LogFailure(problem);
        return canonical;
    }
    std::vector<Card*> ordered;
    ordered.reserve(canonical.size());
    // Cards named b, c, a sort to a, b, c; ids 2, 0, 1 then give c, a, b.
    for (size_t i = 0; i < canonical.size(); ++i)
        ordered.push_back(canonical[static_cast<size_t>(idsArray[i])]);
    return ordered;
}

std::vector<Card*> DeckOrder::ShuffleFromSeed(int32_t seed, const std::vector<Card*>& cards) {
    return SortCardsByIDArray(
        SeededOrder(seed, static_cast<int32_t>(cards.size())), cards);
}
