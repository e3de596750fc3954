/*
 * Writes and reads card codes through the rules functions; the list and object forms of Format
 * come down to the value and colour form.
 */
#include "table/CardCode.h"

#include "table/Card.h"

std::string CardCode::Format(CardValue value, CardColor color) {
    return rules::FaceCode({value, color});
}

std::string CardCode::Format(const Card& card) {
    return Format(card.cardValue, card.cardColor);
}

std::string CardCode::Format(const std::vector<Card*>& cards) {
    std::string text;
    for (const Card* card : cards) {
        if (!text.empty()) text += ' ';
        // A null entry still gets a word, so positions in the line match the list.
        text += card ? Format(*card) : "none";
    }
    return text;
}

std::optional<CardFace> CardCode::Parse(std::string_view code) {
    return rules::ParseFaceCode(code);
}
