#pragma once

#include <optional>
#include <string>

struct TableScene;

// What must hold on the table after every frame of a round: the 52 cards, each the child of
// one of the table's containers (stock, discard pile, a hand, the card holder while it flies),
// no card in two melds, and, once the deal is over and no card is in the air, hands of 10 or
// 11 cards. Returns what is violated, or none.
std::optional<std::string> FindTableViolation(const TableScene& table);
