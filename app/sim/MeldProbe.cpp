/*
 * Collects the faces of the given cards, skipping null pointers, into a buffer that every call
 * clears and refills, and has the rules count the melded points.
 */
#include "app/sim/MeldProbe.h"

#include "rules/Melds.h"
#include "table/Card.h"

int MeldProbe::MeldedPoints(const std::vector<Card*>& cards) {
    faces_.clear();
    for (const Card* card : cards)
        if (card != nullptr) faces_.push_back(card->face());
    return rules::MeldedPoints(faces_);
}

int MeldProbe::MeldedPointsWith(const std::vector<Card*>& hand, Card* extra) {
    // Works on a copy, so the caller's hand does not gain the extra card.
    std::vector<Card*> cards = hand;
    if (extra != nullptr) cards.push_back(extra);
    return MeldedPoints(cards);
}
