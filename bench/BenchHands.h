#pragma once

// Hands for the meld benchmarks: distinct cards from a fixed-seed shuffle, so every run times
// the same hands.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "rules/CardFace.h"
#include "rules/RuleConstants.h"

// `count` hands of `cards` cards; `meldRich` takes the ranks Four to Nine only, where most
// hands hold melds.
inline std::vector<std::vector<CardFace>> SweepHands(size_t cards, bool meldRich, size_t count) {
    std::mt19937 generator(20240517);
    std::vector<CardFace> deck;
    for (int32_t number = 0; number < RuleConstants::DECK_SIZE; ++number) {
        const CardFace face = *rules::FaceOfNumber(number);
        if (meldRich && (face.value < CardValue::Four || face.value > CardValue::Nine)) continue;
        deck.push_back(face);
    }
    std::vector<std::vector<CardFace>> hands(count);
    for (auto& hand : hands) {
        std::shuffle(deck.begin(), deck.end(), generator);
        hand.assign(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(cards));
    }
    return hands;
}
