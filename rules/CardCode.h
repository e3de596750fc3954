#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Enumerations.h"

class Card;

// The rank and suit of a card, without the card object.
struct CardFace {
    CardValue value = CardValue::Ace;
    CardColor color = CardColor::clubs;

    bool operator==(const CardFace&) const = default;
};

// The two-letter text of a card used in logs, tools and tests: rank A 2 3 4 5 6 7 8 9 T J Q K
// followed by suit C D H S, so "TH" is the ten of hearts.
class CardCode {
public:
    static std::string Format(CardValue value, CardColor color);
    static std::string Format(const Card& card);
    // The codes of the cards, space separated, for log lines.
    static std::string Format(const std::vector<Card*>& cards);

    // Exactly two letters, either case; none for anything else.
    static std::optional<CardFace> Parse(std::string_view code);
};
