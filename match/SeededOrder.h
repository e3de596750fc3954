#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/DealOrder.h"

// The seeded orders of the table (deals, redraws, stock refills): the same on every device for
// the same seed, and nothing to do with the scene's free draws.

// The seeded permutation of 0..count-1 (rules::SeededPermutation); empty for a count of 0 or less.
inline std::vector<int32_t> SeededOrder(int32_t seed, int32_t count) {
    const size_t size = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<int32_t> order(size);
    std::vector<int32_t> keys(size);
    rules::SeededPermutation(seed, order, keys);
    return order;
}

// Seeded in-place reorder: the new element i is the old element p[i] of the seeded permutation p
// of the list's length.
template <class T>
void ReorderBySeed(std::vector<T>& items, int32_t seed) {
    const std::vector<int32_t> order = SeededOrder(seed, static_cast<int32_t>(items.size()));
    std::vector<T> reordered;
    reordered.reserve(items.size());
    for (int32_t index : order) reordered.push_back(std::move(items[static_cast<size_t>(index)]));
    items = std::move(reordered);
}
