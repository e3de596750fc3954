// The upcard offer played by touch in both seat orders: the human passes with the pass button
// or takes the upcard with a tap on the discard pile; the bot decides by itself. The seeds are
// deals on which the medium bot's (deterministic) upcard decision is known.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "shell/FullscreenTextMessage.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

enum class Seat { Human, Bot };

struct OfferCase {
    const char* name;
    int32_t seed;
    bool playerStarts;
    bool humanTakes;
    // Who holds the turn once the offer is over, and in which phase.
    Seat drawer;
    GamePhase phase;
};

// Plays the offer: the human answers by touch whenever it is asked (the pass button showing
// exactly then); returns when the phase has moved on.
void PlayOffer(TableHarness& table, bool humanTakes) {
    while (table.phase() == GamePhase::PassTakeDiscard) {
        ASSERT_LT(table.now(), 30) << "the offer never ended";
        if (table.HumanOnTurn() && table.CardsInFlight() == 0 && table.human()->inAction == false) {
            ASSERT_TRUE(table.table.passButton->activeInHierarchy());
            const Card* upcard = table.TopOfDiscard();
            ASSERT_TRUE(humanTakes ? table.Tap(table.table.discardPile->gameObject())
                                   : table.Tap(*table.table.passButton));
            if (humanTakes) {
                ASSERT_TRUE(table.Settle());
                EXPECT_EQ(table.table.playerHand->GetCardFromHand(upcard->cardID()), upcard);
                EXPECT_TRUE(upcard->cardIsDisabled) << "the taken upcard is greyed out";
            }
            continue;
        }
        EXPECT_FALSE(table.table.passButton->activeInHierarchy());
        table.Step();
    }
}

}  // namespace

TEST(TableUpcardOfferTest, PassAndTakeInBothSeatOrders) {
    const OfferCase cases[] = {
        {"human passes, bot passes", 1, true, false, Seat::Human, GamePhase::TakeStockPile},
        {"human passes, bot takes", 3, true, false, Seat::Bot, GamePhase::Discard},
        {"human takes", 1, true, true, Seat::Human, GamePhase::Discard},
        {"bot passes, human passes", 1, false, false, Seat::Bot, GamePhase::TakeStockPile},
        {"bot passes, human takes", 1, false, true, Seat::Human, GamePhase::Discard},
        {"bot takes", 2, false, false, Seat::Bot, GamePhase::Discard},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness table;
        table.StartAndDeal(c.seed, c.playerStarts);
        PlayOffer(table, c.humanTakes);
        EXPECT_EQ(table.HumanOnTurn(), c.drawer == Seat::Human);
        EXPECT_EQ(table.phase(), c.phase);
        EXPECT_FALSE(table.table.passButton->activeInHierarchy());
    }
}

TEST(TableUpcardOfferTest, ABotThatPassesSaysSoOnTheBanner) {
    TableHarness table;
    table.StartAndDeal(1, false);
    ASSERT_TRUE(table.StepUntil([&] { return table.HumanOnTurn(); }, 5));
    EXPECT_TRUE(table.table.banner->gameObject().activeInHierarchy());
    EXPECT_EQ(table.table.banner->myText->text, "OPPONENT PASSED");
}

TEST(TableUpcardOfferTest, AfterTwoPassesOnlyTheStockGivesACard) {
    TableHarness table;
    table.StartAndDeal(1, true);
    PlayOffer(table, false);
    ASSERT_EQ(table.phase(), GamePhase::TakeStockPile);
    ASSERT_TRUE(table.Settle());
    const size_t pileSize = table.DiscardCards().size();
    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    table.StepFor(0.6);
    EXPECT_EQ(table.DiscardCards().size(), pileSize);
    EXPECT_EQ(table.phase(), GamePhase::TakeStockPile);

    Card* top = table.StockCards().back();
    ASSERT_TRUE(table.Tap(table.table.deck->gameObject()));
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(table.PlayerCards().size(), 11u);
    EXPECT_EQ(table.table.playerHand->GetCardFromHand(top->cardID()), top);
    EXPECT_FALSE(top->cardIsDisabled);
    EXPECT_EQ(table.phase(), GamePhase::Discard);
}

TEST(TableUpcardOfferTest, ATapOnTheStockDuringTheOfferDoesNothing) {
    TableHarness table;
    table.StartAndDeal(1, true);
    ASSERT_TRUE(table.Settle());
    ASSERT_TRUE(table.Tap(table.table.deck->gameObject()));
    table.StepFor(0.6);
    EXPECT_EQ(table.PlayerCards().size(), 10u);
    EXPECT_EQ(table.StockCards().size(), 31u);
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
}
