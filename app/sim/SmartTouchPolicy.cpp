/*
 * Picks a move from a seat's view alone, with no table, touches or state kept between calls. The
 * phase selects the branch: the two that may take the discard compare melded points with and
 * without it, and the discard phase splits the hand into melds, declares if the offer allows it,
 * and otherwise passes the same split on to choose a card.
 */
#include "app/sim/SmartTouchPolicy.h"

#include <algorithm>
#include <vector>

#include "rules/EndOffer.h"
#include "rules/Melds.h"

namespace {

// Works on a copy of the hand. No card, or an equal total, counts as no gain.
bool RaisesMeldedPoints(const rules::SeatView& view, const std::optional<CardFace>& card) {
    if (!card) return false;
    std::vector<CardFace> with(view.hand.begin(), view.hand.end());
    with.push_back(*card);
    return rules::MeldedPoints(with) > rules::MeldedPoints(view.hand);
}

// The split must come from this same hand, since its deadwood entries are positions in view.hand.
// The hand must hold at least one card, because the last resort returns the front of the sorted
// copy.
CardFace ChooseDiscard(const rules::SeatView& view, const rules::MeldSplit& split) {
    std::vector<CardFace> unmatched;
    for (const uint8_t position : split.Deadwood()) unmatched.push_back(view.hand[position]);
    std::stable_sort(unmatched.begin(), unmatched.end(),
                     [](const CardFace& a, const CardFace& b) { return a.value > b.value; });
    for (const CardFace& card : unmatched)
        if (view.MayDiscard(card)) return card;
    // Reached when no unmatched card may go; melded cards now count too, ordered by points instead
    // of value, with ties left in hand order.
    std::vector<CardFace> cards(view.hand.begin(), view.hand.end());
    std::stable_sort(cards.begin(), cards.end(), [](const CardFace& a, const CardFace& b) {
        return rules::CardPoints(a) > rules::CardPoints(b);
    });
    for (const CardFace& card : cards)
        if (view.MayDiscard(card)) return card;
    return cards.front();
}

}  // namespace

rules::Move ChooseLikeSmartTouch(const rules::SeatView& view) {
    const rules::Seat seat = view.seat;
    switch (view.phase) {
        case GamePhase::PassTakeDiscard:
            return {seat, RaisesMeldedPoints(view, view.discardTop) ? rules::MoveKind::TakeDiscard
                                                                    : rules::MoveKind::Pass,
                    {}};
        case GamePhase::TakeCard:
            return {seat, RaisesMeldedPoints(view, view.discardTop) ? rules::MoveKind::TakeDiscard
                                                                    : rules::MoveKind::TakeStock,
                    {}};
        case GamePhase::Discard: {
            rules::MeldSplit split;
            rules::FindMelds(view.hand, split);
            const rules::EndOffer offer = rules::OfferFor(view.hand, split);
            // The starting value is used only if DeclarationOf returns true; otherwise the move is
            // a discard.
            rules::MoveKind declaration = rules::MoveKind::Knock;
            if (offer.canDeclare && rules::DeclarationOf(offer.winType, declaration))
                return {seat, declaration, {}};
            return {seat, rules::MoveKind::Discard, ChooseDiscard(view, split)};
        }
        // Covers TakeStockPile, where the discard is no option.
        default:
            return {seat, rules::MoveKind::TakeStock, {}};
    }
}
