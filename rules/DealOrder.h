#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rules/CardFace.h"
#include "rules/RuleConstants.h"

namespace rules {

// The seeded permutation of 0..order.size()-1: one SubtractiveRandom draw per index in index
// order, then the indices by ascending draw, equal draws in index order. `keys` is the caller's
// room for the draws and must be as long as `order`; false, with nothing written, when it is not.
bool SeededPermutation(int32_t seed, std::span<int32_t> order, std::span<int32_t> keys);

// The 52 cards in the order a round with this seed deals them: position i holds the card whose
// number (CardNumber) is the permutation's entry i; position 0 is dealt first.
std::array<CardFace, RuleConstants::DECK_SIZE> DealOrder(int32_t seed);

}  // namespace rules
