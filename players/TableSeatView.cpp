/*
 * Copies the card objects on a table into a plain rules::SeatView and compares such views. The
 * constructor does all the reading. Each hand goes through ReadHand into a row first, and the
 * view's span is taken afterwards, because a span keeps the count it was made with and would miss
 * cards added later.
 */
#include "players/TableSeatView.h"

#include <vector>

#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "table/Card.h"
#include "table/Hand.h"

namespace {

// Compares position by position, so the same cards in another order count as different; both hands
// must be sorted alike.
bool SameFaces(std::span<const CardFace> a, std::span<const CardFace> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

}  // namespace

TableSeatView::TableSeatView(const Player& seat, GamePhase phase, const Hand* otherHand,
                             const DiscardPile* discardPile, const Deck* stock, bool openInformation) {
    view_.seat = seat.gameManager != nullptr && seat.gameManager->IsThisGamePlayer(&seat)
                     ? rules::Seat::Human
                     : rules::Seat::Opponent;
    view_.phase = phase;
    if (seat.myHand != nullptr) ReadHand(*seat.myHand, hand_);
    view_.hand = hand_.Cards();
    if (discardPile != nullptr) {
        const std::vector<Card*> pile = discardPile->GetCardsFromZone();
        if (!pile.empty()) view_.discardTop = pile.back()->face();
    }
    const std::vector<Card*> stockCards =
        stock != nullptr ? stock->GetCardsFromDeck() : std::vector<Card*>{};
    view_.stockCount = static_cast<int32_t>(stockCards.size());
    // The card just taken from the discard pile is the move's card until the seat discards.
    const Card* taken = seat.cardOnAction();
    // The card must still be in the hand: one that has left it can't be held back from the
    // discard.
    if (phase == GamePhase::Discard && taken != nullptr && !seat.lastCardIsTakenFromDeck &&
        hand_.Find(taken->face()) >= 0)
        view_.justTaken = taken->face();
    if (!openInformation) return;
    if (otherHand != nullptr) ReadHand(*otherHand, other_);
    view_.opponentHand = other_.Cards();
    if (!stockCards.empty()) view_.stockTop = stockCards.back()->face();
}

void TableSeatView::ReadHand(const Hand& hand, Row& out) {
    // InsertSorted does not check its bounds, so cards beyond the row's room are dropped here
    // instead of written past the array.
    for (const Card* card : hand.GetCardsFromZone())
        if (out.size() < out.cards.size()) out.InsertSorted(card->face());
}

bool TableSeatView::SameCardsAs(const rules::SeatView& other) const {
    const auto sameOptional = [](const auto& a, const auto& b) {
        // The values are read only when both sides hold one; two empty optionals are equal.
        return a.has_value() == b.has_value() && (!a || *a == *b);
    };
    if (view_.seat != other.seat || view_.phase != other.phase) return false;
    if (!SameFaces(view_.hand, other.hand)) return false;
    if (!sameOptional(view_.discardTop, other.discardTop)) return false;
    return sameOptional(view_.justTaken, other.justTaken);
}
