#pragma once

#include <optional>
#include <string>

struct SimTable;
struct TableScene;

// What must hold on the table after every frame of a game: the 52 cards, each the child of
// one of the table's containers (stock, discard pile, a hand, the card holder while it flies),
// no card in two melds, and, while the round is played (the deal over, the round not ended)
// and no card is in the air, hands of 10 or 11 cards. Returns what is violated, or none.
std::optional<std::string> FindTableViolation(const TableScene& table);
// The same with the round end screen beside the table: its rows, and the points its cards fly
// from, hold cards too; so does the top of the tree while a laid-off card travels, once the
// round has ended.
std::optional<std::string> FindTableViolation(const SimTable& table);
