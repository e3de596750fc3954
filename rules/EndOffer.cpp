/*
 * Works out whether and how a hand can end the round. A hand is first split into melds, its
 * unmatched cards are copied out and scored, and the discard found among them is translated back
 * to a position in the hand.
 */
#include "rules/EndOffer.h"

#include <array>

#include "rules/RuleConstants.h"

namespace rules {

EndOffer OfferForDeadwood(size_t handSize, std::span<const CardFace> deadwood) {
    EndOffer offer;
    for (size_t i = 0; i < deadwood.size(); ++i) {
        offer.deadwood += CardPoints(deadwood[i]);
        // Strictly higher: the first of equal ranks stays.
        if (offer.discard < 0 ||
            deadwood[i].value > deadwood[static_cast<size_t>(offer.discard)].value)
            offer.discard = static_cast<int32_t>(i);
    }
    // Unmatched cards worth 10, 5 and 3 points give deadwood 18 and a knockScore of 8.
    offer.knockScore =
        offer.deadwood -
        (offer.discard < 0 ? 0 : CardPoints(deadwood[static_cast<size_t>(offer.discard)]));
    if (deadwood.size() > 1) {
        offer.winType = WinType::Knock;
    } else {
        offer.winType = deadwood.size() == 1 ? WinType::Gin : WinType::BigGin;
    }
    offer.canDeclare = handSize == static_cast<size_t>(RuleConstants::MAX_CARDS_ON_HAND) &&
                       offer.knockScore <= RuleConstants::POINTS_REQUIRED_TO_KNOCK;
    return offer;
}

EndOffer OfferFor(std::span<const CardFace> hand, const MeldSplit& split) {
    std::array<CardFace, kMaxMeldCards> deadwood{};
    const std::span<const uint8_t> positions = split.Deadwood();
    for (size_t i = 0; i < positions.size(); ++i) deadwood[i] = hand[positions[i]];
    EndOffer offer = OfferForDeadwood(hand.size(), {deadwood.data(), positions.size()});
    // Until here discard indexes the deadwood copy; with positions {2, 5, 9}, a discard of 1
    // becomes hand position 5.
    if (offer.discard >= 0) offer.discard = positions[static_cast<size_t>(offer.discard)];
    return offer;
}

EndOffer OfferFor(std::span<const CardFace> hand) {
    MeldSplit split;
    // The default offer has canDeclare false, though its winType still reads BigGin.
    if (!FindMelds(hand, split)) return {};
    return OfferFor(hand, split);
}

}  // namespace rules
