// The hints at the table: while switched on, the suggested discard and a pile card worth
// taking carry the hint's mark, on the human's turn only; switched off, nothing is marked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TableHints.h"
#include "table/Card.h"
#include "table/HintMark.h"
#include "tests/support/TableHarness.h"

namespace {

class TableHintsTest : public ::testing::Test {
protected:
    TableHintsTest() {
        hints = harness.table.gameArea->AddComponent<TableHints>();
        hints->manager = harness.table.gameManager;
        hints->SetEnabled(true);
    }

    // The codes of every card of the table that carries the mark.
    std::string Marked() const {
        std::vector<Card*> all = harness.PlayerCards();
        for (const auto& more : {harness.BotCards(), harness.DiscardCards(), harness.StockCards()})
            all.insert(all.end(), more.begin(), more.end());
        std::vector<Card*> marked;
        for (Card* card : all)
            if (HintMark::IsShown(*card)) marked.push_back(card);
        return TableHarness::Codes(marked);
    }

    TableHarness harness;
    TableHints* hints = nullptr;
};

TEST_F(TableHintsTest, ThePileCardIsMarkedWhenItCompletesAMeldAndNotOtherwise) {
    harness.ReachHumansFreeDraw();
    harness.SwapInto(*harness.table.playerHand, "5H 6H 2C 9S KD QD 3S 8C TC AD");
    harness.PutOnPile("7H");
    harness.Step(2);
    EXPECT_EQ(Marked(), "7H");
    harness.PutOnPile("JS");
    harness.Step(2);
    EXPECT_EQ(Marked(), "");
}

TEST_F(TableHintsTest, TheDiscardThatLeavesTheLeastDeadwoodIsMarkedUntilHintsAreOff) {
    harness.ReachHumansDiscardAfterStockDraw();
    harness.SwapInto(*harness.table.playerHand, "AC 2C 3C 5D 6D 7D 9H 9S 9D 4H KS");
    harness.Step(2);
    EXPECT_EQ(Marked(), "KS");
    hints->SetEnabled(false);
    harness.Step(2);
    EXPECT_EQ(Marked(), "");
    hints->SetEnabled(true);
    harness.Step(2);
    EXPECT_EQ(Marked(), "KS");

    // Discarded: the bot's turn shows the human nothing.
    ASSERT_TRUE(harness.Tap(*harness.CardOf("KS")));
    ASSERT_TRUE(harness.Tap(*harness.CardOf("KS")));
    harness.Settle();
    ASSERT_FALSE(harness.HumanOnTurn());
    EXPECT_EQ(Marked(), "");
}

}  // namespace
