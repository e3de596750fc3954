#include "rules/EndOffer.h"

#include "rules/RuleConstants.h"

namespace rules {

EndOffer OfferFor(std::span<const CardFace> hand, const MeldSplit& split) {
    EndOffer offer;
    offer.deadwood = split.deadwoodPoints;
    const std::span<const uint8_t> unmatched = split.Deadwood();
    for (const uint8_t position : unmatched) {
        if (offer.discard < 0 ||
            hand[position].value > hand[static_cast<size_t>(offer.discard)].value)
            offer.discard = position;
    }
    // The deadwood lies in hand order, so the first of equal ranks is kept above.
    offer.knockScore =
        offer.deadwood -
        (offer.discard < 0 ? 0 : CardPoints(hand[static_cast<size_t>(offer.discard)]));
    if (unmatched.size() > 1) {
        offer.winType = WinType::Knock;
    } else {
        offer.winType = unmatched.size() == 1 ? WinType::Gin : WinType::BigGin;
    }
    offer.canDeclare = static_cast<int32_t>(hand.size()) == RuleConstants::MAX_CARDS_ON_HAND &&
                       offer.knockScore <= RuleConstants::POINTS_REQUIRED_TO_KNOCK;
    return offer;
}

EndOffer OfferFor(std::span<const CardFace> hand) {
    MeldSplit split;
    if (!FindMelds(hand, split)) return {};
    return OfferFor(hand, split);
}

}  // namespace rules
