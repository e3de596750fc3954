/*
 * Converts cards to two-character codes and back. Both directions use the same two letter tables,
 * where a letter's position is the enum's numeric value, so the tables and the enums must keep the
 * same order.
 */
#include "rules/CardCode.h"

#include <cctype>

#include "rules/Card.h"

namespace {

// Indexed by rank (1..13) and by suit (0..3).
constexpr std::string_view kRankLetters = " A23456789TJQK";
constexpr std::string_view kSuitLetters = "CDHS";

}  // namespace

std::string CardCode::Format(CardValue value, CardColor color) {
    const auto rank = static_cast<size_t>(value);
    const auto suit = static_cast<size_t>(color);
    // Position 0 of the rank table is only a filler, hence the lower bound. A negative enum value
    // becomes a huge size_t and fails the upper bound.
    if (rank < 1 || rank >= kRankLetters.size() || suit >= kSuitLetters.size()) return "??";
    return {kRankLetters[rank], kSuitLetters[suit]};
}

std::string CardCode::Format(const Card& card) {
    return Format(card.cardValue, card.cardColor);
}

std::string CardCode::Format(const std::vector<Card*>& cards) {
    std::string text;
    for (const Card* card : cards) {
        if (!text.empty()) text += ' ';
        text += card ? Format(*card) : "none";
    }
    return text;
}

std::optional<CardFace> CardCode::Parse(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    const char rankLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    const char suitLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])));
    // Starts at 1 so that a space is not accepted as a rank. For "th" this finds 10, and the suit
    // search finds 2.
    const size_t rank = kRankLetters.find(rankLetter, 1);
    const size_t suit = kSuitLetters.find(suitLetter);
    if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
    return CardFace{static_cast<CardValue>(rank), static_cast<CardColor>(suit)};
}
