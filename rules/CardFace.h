#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/Enumerations.h"

// The rank and suit of a card, without the card object: what every rule reads.
struct CardFace {
    CardValue value = CardValue::Ace;
    CardColor color = CardColor::clubs;

    bool operator==(const CardFace&) const = default;
};

namespace rules {

// The rank held to MIN_POINTS_PER_CARD..MAX_POINTS_PER_CARD: ace 1, two to ten their value,
// jack, queen and king 10.
int32_t CardPoints(CardFace face);

// The card's number in the canonical deck order: suit x 13 + rank - 1, so clubs come first
// (the ace of clubs is 0) and the king of spades is 51.
int32_t CardNumber(CardFace face);
// The face with that number; none outside 0..51.
std::optional<CardFace> FaceOfNumber(int32_t number);

// The two-letter text of a card used in logs, tools and tests: rank A 2 3 4 5 6 7 8 9 T J Q K
// followed by suit C D H S, so "TH" is the ten of hearts; "??" for a value outside the deck.
std::string FaceCode(CardFace face);
// Exactly two letters, either case; none for anything else.
std::optional<CardFace> ParseFaceCode(std::string_view code);

}  // namespace rules
