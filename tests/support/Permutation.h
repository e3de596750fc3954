#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

// 0, 1, …, count - 1: what a shuffled order of count items must hold.
inline std::vector<int32_t> Identity(int32_t count) {
    std::vector<int32_t> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Whether values hold each of 0 … count - 1 exactly once.
inline bool IsPermutation(std::vector<int32_t> values, int32_t count) {
    std::sort(values.begin(), values.end());
    return values == Identity(count);
}
