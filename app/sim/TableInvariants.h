#pragma once

#include <optional>
#include <string>

#include "engine/Subscription.h"

struct MoveRecord;
struct SimTable;
struct TableScene;

// What must hold on the table after every frame of a game: the 52 cards, each the child of
// one of the table's containers (stock, discard pile, a hand, the card holder while it flies),
// no card in two melds, PASS and the knock button shown only while the player may pass or end
// the round, and, while the round is played (the deal over, the round not ended) and no card
// is in the air, 10 cards in the hand not on turn and 10 or 11 in the other as its phase asks.
// Returns what is violated, or none.
std::optional<std::string> FindTableViolation(const TableScene& table);
// The same with the round end screen beside the table: its rows, and the points its cards fly
// from, hold cards too; so does the top of the tree while a laid-off card travels, once the
// round has ended.
std::optional<std::string> FindTableViolation(const SimTable& table);

// Watches the moves of a table's match as they take effect: each comes from the seat on turn.
// A move that lands for a seat whose turn has gone was accepted on a table it no longer had.
class MoveTurnWatch {
public:
    explicit MoveTurnWatch(const TableScene& table);
    MoveTurnWatch(const MoveTurnWatch&) = delete;
    MoveTurnWatch& operator=(const MoveTurnWatch&) = delete;

    // The first move that broke the rule, if any.
    const std::optional<std::string>& violation() const { return violation_; }

private:
    void OnMove(const MoveRecord& move);

    const TableScene& table_;
    std::optional<std::string> violation_;
    engine::Subscription moves_;
};
