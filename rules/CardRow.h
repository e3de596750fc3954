#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/CardFace.h"

namespace rules {

// Up to N cards in fixed room, in order: a hand or a pile of a match, copied with the match
// and never allocating.
template <size_t N>
struct CardRow {
    uint8_t count = 0;
    std::array<CardFace, N> cards{};

    std::span<const CardFace> Cards() const { return {cards.data(), count}; }
    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    const CardFace& back() const { return cards[count - 1]; }

    void PushBack(CardFace card) { cards[count++] = card; }
    CardFace PopBack() { return cards[--count]; }
    void Clear() { count = 0; }
    // The position of `card`; -1 when it is not here.
    int32_t Find(CardFace card) const {
        for (uint8_t i = 0; i < count; ++i)
            if (cards[i] == card) return i;
        return -1;
    }
    void RemoveAt(size_t position) {
        for (size_t i = position; i + 1 < count; ++i) cards[i] = cards[i + 1];
        --count;
    }
    // Keeps the row in ascending card number (a hand's order).
    void InsertSorted(CardFace card) {
        size_t i = count++;
        for (; i > 0 && CardNumber(cards[i - 1]) > CardNumber(card); --i) cards[i] = cards[i - 1];
        cards[i] = card;
    }
};

}  // namespace rules
