/*
 * Maps a card face to its points, its deck number and its text code, and maps numbers and codes
 * back to faces. The functions keep no state; number and code conversions depend on ranks running
 * from 1 and suits from 0.
 */
#include "rules/CardFace.h"

#include <algorithm>
#include <cctype>

#include "rules/RuleConstants.h"

namespace rules {

namespace {

constexpr int32_t kRanksPerSuit = 13;
constexpr int32_t kSuits = 4;
// Indexed by rank (1..13) and by suit (0..3).
constexpr std::string_view kRankLetters = " A23456789TJQK";
constexpr std::string_view kSuitLetters = "CDHS";

}  // namespace

int32_t CardPoints(CardFace face) {
    return std::clamp(static_cast<int32_t>(face.value), RuleConstants::MIN_POINTS_PER_CARD,
                      RuleConstants::MAX_POINTS_PER_CARD);
}

int32_t CardNumber(CardFace face) {
    // The queen of hearts gives 2 x 13 + 12 - 1 = 37.
    return static_cast<int32_t>(face.color) * kRanksPerSuit + static_cast<int32_t>(face.value) - 1;
}

std::optional<CardFace> FaceOfNumber(int32_t number) {
    // Rejecting negatives matters: -1 % 13 is -1 in C++, which would yield rank 0.
    if (number < 0 || number >= kRanksPerSuit * kSuits) return std::nullopt;
    // Reverses CardNumber: 37 % 13 + 1 = 12 is the queen, and 37 / 13 = 2 is hearts.
    return CardFace{static_cast<CardValue>(number % kRanksPerSuit + 1),
                    static_cast<CardColor>(number / kRanksPerSuit)};
}

std::string FaceCode(CardFace face) {
    const auto rank = static_cast<size_t>(face.value);
    const auto suit = static_cast<size_t>(face.color);
    if (rank < 1 || rank >= kRankLetters.size() || suit >= kSuitLetters.size()) return "??";
    return {kRankLetters[rank], kSuitLetters[suit]};
}

std::optional<CardFace> ParseFaceCode(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    const char rankLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    const char suitLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])));
    // The search skips the filler at position 0, so a space is no rank.
    const size_t rank = kRankLetters.find(rankLetter, 1);
    const size_t suit = kSuitLetters.find(suitLetter);
    if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
    return CardFace{static_cast<CardValue>(rank), static_cast<CardColor>(suit)};
}

}  // namespace rules
