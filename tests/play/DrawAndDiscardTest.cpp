// Drawing and discarding as a finger does it: a tap on either pile draws, a card goes to the
// discard pile by a drag, by two taps on it, or by a tap on it and one on the pile; the card
// just taken from the discard pile may not go back in the same turn; the piles ignore presses
// for half a second after a draw.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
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

enum class DiscardBy { Drag, TwoTaps, TapAndPile };

// Discards `card` by the gesture; true when the gesture could be made.
bool DiscardByTouch(TableHarness& table, Card& card, DiscardBy gesture) {
    switch (gesture) {
        case DiscardBy::Drag:
            return table.Drag(card, table.table.discardPile->transform().position());
        case DiscardBy::TwoTaps:
            if (!table.Tap(card)) return false;
            table.StepFor(0.3);
            return table.Tap(card);
        case DiscardBy::TapAndPile:
            if (!table.Tap(card)) return false;
            table.StepFor(0.3);
            return table.Tap(table.table.discardPile->gameObject());
    }
    return false;
}

}  // namespace

TEST(TableDrawTest, ATapOnEitherPileDrawsItsTopCard) {
    for (const bool fromStock : {true, false}) {
        SCOPED_TRACE(fromStock ? "stock" : "discard pile");
        TableHarness table;
        table.ReachHumansFreeDraw();
        Card* expected = fromStock ? table.StockCards().back() : table.TopOfDiscard();
        const size_t stock = table.StockCards().size();
        ASSERT_TRUE(table.Tap(fromStock ? table.table.deck->gameObject()
                                        : table.table.discardPile->gameObject()));
        ASSERT_TRUE(table.Settle());
        EXPECT_EQ(table.PlayerCards().size(), 11u);
        EXPECT_EQ(table.table.playerHand->GetCardFromHand(expected->cardID()), expected);
        EXPECT_FALSE(expected->isReversed());
        // Only a card from the discard pile is greyed: it may not go back this turn.
        EXPECT_EQ(expected->cardIsDisabled, !fromStock);
        EXPECT_EQ(table.StockCards().size(), fromStock ? stock - 1 : stock);
        EXPECT_EQ(table.table.stockCountText->text, std::to_string(table.StockCards().size()));
        EXPECT_EQ(table.phase(), GamePhase::Discard);
    }
}

TEST(TableDiscardTest, DragTwoTapsOrTapAndPileDiscardTheCardAndPassTheTurn) {
    for (const DiscardBy gesture : {DiscardBy::Drag, DiscardBy::TwoTaps, DiscardBy::TapAndPile}) {
        SCOPED_TRACE(static_cast<int>(gesture));
        TableHarness table;
        table.ReachHumansDiscardAfterStockDraw();
        Card* card = table.HighestAllowedDiscard();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(DiscardByTouch(table, *card, gesture));
        ASSERT_TRUE(table.Settle());
        EXPECT_EQ(table.TopOfDiscard(), card);
        EXPECT_EQ(table.PlayerCards().size(), 10u);
        const float tilt = card->transform().localEulerAngles().z;
        EXPECT_TRUE((tilt >= -15.01f && tilt <= 15.01f) || (tilt >= 344.99f && tilt <= 360.0f))
            << tilt;
        EXPECT_FALSE(table.HumanOnTurn());
        EXPECT_EQ(table.phase(), GamePhase::TakeCard);
        EXPECT_EQ(table.table.banner->myText->text, "NEXT");
    }
}

TEST(TableDiscardTest, TheCardJustTakenFromThePileCannotGoBackByAnyGesture) {
    for (const DiscardBy gesture : {DiscardBy::Drag, DiscardBy::TwoTaps, DiscardBy::TapAndPile}) {
        SCOPED_TRACE(static_cast<int>(gesture));
        TableHarness table;
        table.ReachHumansFreeDraw();
        Card* taken = table.TopOfDiscard();
        ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
        ASSERT_TRUE(table.Settle());
        table.StepFor(0.5);
        DiscardByTouch(table, *taken, gesture);
        ASSERT_TRUE(table.Settle());
        table.StepFor(0.3);
        EXPECT_EQ(table.table.playerHand->GetCardFromHand(taken->cardID()), taken);
        EXPECT_FALSE(taken->isCardZoomed);
        EXPECT_EQ(table.PlayerCards().size(), 11u);
        EXPECT_EQ(table.phase(), GamePhase::Discard);
        EXPECT_TRUE(table.HumanOnTurn());
    }
}

TEST(TablePileCooldownTest, ThePilesIgnorePressesForHalfASecondAfterADraw) {
    TableHarness table;
    table.ReachHumansFreeDraw();
    const double drawnAt = table.now();
    ASSERT_TRUE(table.Tap(table.table.deck->gameObject()));
    // A second quick tap on the stock (where the drawn card is taking off) draws nothing more.
    table.TapScreen(table.ScreenOf(table.table.deck->transform().position()));
    ASSERT_TRUE(table.StepUntil([&] { return table.CardsInFlight() == 0; }, 1));
    table.Step();
    EXPECT_EQ(table.PlayerCards().size(), 11u);

    Card* card = table.HighestAllowedDiscard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(table.Tap(*card));
    table.StepFor(0.05);
    ASSERT_TRUE(card->isCardZoomed);
    ASSERT_LT(table.now() - drawnAt, 0.5);
    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    table.StepFor(0.4);
    EXPECT_EQ(table.PlayerCards().size(), 11u) << "a press on the pile within the cool-down";

    ASSERT_GE(table.now() - drawnAt, 0.5);
    ASSERT_TRUE(card->isCardZoomed);
    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(table.TopOfDiscard(), card);
    EXPECT_EQ(table.PlayerCards().size(), 10u);
}
