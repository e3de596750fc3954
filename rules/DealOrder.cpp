/*
 * Turns a seed into a repeatable deal: one random draw per index becomes a sort key, and the
 * sorted indices are then mapped to card faces.
 */
#include "rules/DealOrder.h"

#include <algorithm>

#include "rules/SubtractiveRandom.h"

namespace rules {

bool SeededPermutation(int32_t seed, std::span<int32_t> order, std::span<int32_t> keys) {
    if (keys.size() != order.size()) return false;
    SubtractiveRandom generator(seed);
    for (size_t i = 0; i < order.size(); ++i) {
        keys[i] = generator.Next();
        order[i] = static_cast<int32_t>(i);
    }
    // Ties broken by index: the same order as a stable sort, without its buffer.
    std::sort(order.begin(), order.end(), [keys](int32_t a, int32_t b) {
        const int32_t keyA = keys[static_cast<size_t>(a)];
        const int32_t keyB = keys[static_cast<size_t>(b)];
        return keyA != keyB ? keyA < keyB : a < b;
    });
    return true;
}

std::array<CardFace, RuleConstants::DECK_SIZE> DealOrder(int32_t seed) {
    std::array<int32_t, RuleConstants::DECK_SIZE> order{};
    std::array<int32_t, RuleConstants::DECK_SIZE> keys{};
    // Both arrays have DECK_SIZE entries, so the length check cannot fail here.
    SeededPermutation(seed, order, keys);
    std::array<CardFace, RuleConstants::DECK_SIZE> deck{};
    for (size_t i = 0; i < deck.size(); ++i) deck[i] = *FaceOfNumber(order[i]);
    return deck;
}

}  // namespace rules
