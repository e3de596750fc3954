#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/CardFace.h"
#include "rules/Enumerations.h"

class Card;

// The two-letter text of a card object (rules::FaceCode of its face) for logs, tools and tests.
class CardCode {
public:
    static std::string Format(CardValue value, CardColor color);
    static std::string Format(const Card& card);
    // The codes of the cards, space separated, for log lines.
    static std::string Format(const std::vector<Card*>& cards);

    // Exactly two letters, either case; none for anything else.
    static std::optional<CardFace> Parse(std::string_view code);
};
