#pragma once

#include "rules/CardRow.h"
#include "rules/RuleConstants.h"
#include "rules/SeatView.h"

class Deck;
class DiscardPile;
class Hand;
class Player;

// A seat's view (rules::SeatView) read from the card objects on the table: its hand in card
// number order, the discard pile's top, the card it took from the discard pile this turn and,
// with open information, the other hand and the stock's top. The match controller compares it
// with the view of its rules::Match before a bot's move is chosen, and chooses on this one
// when the two differ (a table whose cards were set by hand). The view points into this
// object: it lives as long as it, and it is neither copied nor moved.
class TableSeatView {
public:
    TableSeatView(const Player& seat, GamePhase phase, const Hand* otherHand,
                  const DiscardPile* discardPile, const Deck* stock, bool openInformation);
    TableSeatView(const TableSeatView&) = delete;
    TableSeatView& operator=(const TableSeatView&) = delete;

    const rules::SeatView& view() const { return view_; }
    // Both views show the seat the same hand, the same discard pile top and the same card
    // held back. The other hand is not compared: a card the human holds in a drag is in no
    // zone of the table while the match counts it in the hand.
    bool SameCardsAs(const rules::SeatView& other) const;

private:
    using Row = rules::CardRow<RuleConstants::MAX_CARDS_ON_HAND + 1>;
    static void ReadHand(const Hand& hand, Row& out);

    Row hand_;
    Row other_;
    rules::SeatView view_;
};
