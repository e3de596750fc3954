// The sim's record of a round: each move of the controller as one JSON object, the dealt
// hands as they came, and a stock refill written after the draw that emptied the stock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/MoveLog.h"
#include "match/Deck.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "table/Card.h"
#include "tests/support/TableHarness.h"

TEST(MoveLogTest, WritesEachMoveAndTheDealtHands) {
    TableHarness table;
    // The log is created before the deal so that it is already listening when the cards go out.
    MoveLog log(table.table);
    table.StartAndDeal(3, true);
    EXPECT_EQ(log.humanDealt().size(), 10u);
    EXPECT_EQ(log.botDealt().size(), 10u);
    const std::vector<Card*>& pool = table.table.deck->cardsPool;
    // Ten cards a seat use up pool positions 0 to 19, so the upcard is the one at 20.
    EXPECT_EQ(log.humanDealt().front(), TableHarness::Codes({pool[0]}));
    EXPECT_EQ(log.botDealt().back(), TableHarness::Codes({pool[19]}));
    EXPECT_EQ(log.upcard(), TableHarness::Codes({pool[20]}));

    // The table has to come to rest before the pass button is tapped.
    ASSERT_TRUE(table.Settle());
    ASSERT_TRUE(table.Tap(*table.table.passButton));
    ASSERT_EQ(log.moves().size(), 1u);
    EXPECT_EQ(log.moves()[0], R"({"seat":"human","action":"pass"})");
}

TEST(MoveLogTest, PutsARefillAfterTheDrawOfTheLastStockCard) {
    TableHarness table;
    MoveLog log(table.table);
    table.StartAndDeal(3, true);
    GameManager& manager = *table.table.gameManager;
    const std::vector<Card*>& pool = table.table.deck->cardsPool;
    // The moves are sent straight through the manager's callback, which spares the test from
    // playing the stock down to its last card. The refill is announced first, before the draw that
    // caused it.
    manager.OnMoveCB.Invoke(
        MoveRecord{table.bot(), MoveRecord::Action::Refill, nullptr, {pool[30], pool[31]}});
    // The refill is held back until its draw arrives, then written after it, with its cards in the
    // order given.
    EXPECT_TRUE(log.moves().empty());
    manager.OnMoveCB.Invoke(MoveRecord{table.bot(), MoveRecord::Action::TakeStock, pool[51], {}});
    const std::string top = TableHarness::Codes({pool[51]});
    ASSERT_EQ(log.moves().size(), 2u);
    EXPECT_EQ(log.moves()[0], R"({"seat":"bot","action":"take_stock","card":")" + top + "\"}");
    EXPECT_EQ(log.moves()[1], R"({"event":"refill","order":[")" + TableHarness::Codes({pool[30]}) +
                                  "\",\"" + TableHarness::Codes({pool[31]}) + "\"]}");
    // Only the draw counts here, not the refill.
    EXPECT_EQ(log.draws(), 1);
}
