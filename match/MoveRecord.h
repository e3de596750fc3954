#pragma once

#include <string>
#include <vector>

class Card;
class Player;

// One move of a round as the match controller saw it happen, for observers that replay or
// print a round (GameManager::OnMoveCB). Records are raised in the order the moves took effect:
// - Deal:        when a round's deal (or a redraw's deal) starts; `order` is the deal order
//                (position 0 dealt first).
// - Pass:        when the seat passes on the upcard.
// - TakeDiscard, TakeStock: when the drawn card has landed in the seat's hand; `card` is it.
// - Discard:     when the discarded card has landed on the discard pile; `card` is it.
// - Refill:      when the stock starts taking back the discard pile; `order` is the new stock
//                order, bottom to top. It comes from the draw of the stock's last card, so it
//                is raised before that draw's TakeStock record.
// - Knock, Gin:  when the forced discard of the declaring seat has landed; `card` is it.
// - BigGin:      when the seat declares; `card` is none (there is no discard).
// `seat` is the seat whose turn it is (for Deal it is none).
struct MoveRecord {
    enum class Action { Deal, Pass, TakeDiscard, TakeStock, Discard, Refill, Knock, Gin, BigGin };

    Player* seat = nullptr;
    Action action = Action::Pass;
    Card* card = nullptr;
    std::vector<Card*> order;

    // "deal", "pass", "take_discard", "take_stock", "discard", "refill", "knock", "gin",
    // "big_gin".
    static std::string ActionName(Action action);
};
