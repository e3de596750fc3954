/*
 * Takes a snapshot of the match for one seat, reading the last element of each pile as its top
 * card; an empty pile leaves the matching field unset.
 */
#include "rules/SeatView.h"

#include "rules/Match.h"

namespace rules {

SeatView ViewOf(const Match& match, Seat seat, bool openInformation) {
    SeatView view;
    view.seat = seat;
    view.phase = match.phase;
    view.hand = match.hands[static_cast<size_t>(seat)].Cards();
    if (!match.discardPile.empty()) view.discardTop = match.discardPile.back();
    view.stockCount = static_cast<int32_t>(match.stock.size());
    // The flag alone is not enough: the other seat's view must not carry a ban that binds only the
    // seat on turn.
    if (match.tookFromDiscard && match.turn == seat) view.justTaken = match.justTaken;
    if (openInformation) {
        view.opponentHand = match.hands[static_cast<size_t>(OtherSeat(seat))].Cards();
        if (!match.stock.empty()) view.stockTop = match.stock.back();
    }
    return view;
}

}  // namespace rules
