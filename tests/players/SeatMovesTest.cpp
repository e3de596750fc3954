// The seats' moves on a headless table of real components: the discard rule by touch; a move
// chosen for a seat played on the table; the knock's forced discard; the automatic turn of a
// seat whose time ran out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/input/PointerEventData.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/BotSeat.h"
#include "players/Player.h"
#include "rules/CardFace.h"
#include "scoring/Deadwood.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Constants.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

using Action = MoveRecord::Action;

const engine::PointerEventData kTouch{};

std::string Code(const Card* card) {
    return card != nullptr ? CardCode::Format(*card) : "none";
}

// --- Seats of the test's own on chosen hands --------------------------------------------------

TEST(SeatMovesTest, KnockDiscardsTheFreeKingFirstInSuitOrderEvenWhenJustTakenFromPile) {
    TableHarness table;
    Player human(table.table.deck);
    human.SitAt(table.table.playerHand);
    table.Give(*table.table.playerHand, "3C KS QD KH 7H 8H 9H 4D 4C 4S 2H");
    table.SetPhase(GamePhase::Discard);
    // Equal ranks go in suit order, whatever order the hand holds them in: hearts before spades.
    Card* kingOfHearts = table.CardOf("KH");
    human.SetCardOnAction(kingOfHearts);
    human.lastCardIsTakenFromDeck = false;
    ASSERT_FALSE(human.IsValidCardToDiscard(kingOfHearts));

    human.DiscardBiggestCard();
    table.StepFor(0.5);

    EXPECT_EQ(table.TopOfDiscard(), kingOfHearts);
    EXPECT_TRUE(TableHarness::Holds(*table.table.playerHand, table.CardOf("KS")));
    EXPECT_FALSE(human.inAction);
}

TEST(SeatMovesTest, HandReFindsItsMeldsOnceTheDiscardHasLanded) {
    TableHarness table;
    Player human(table.table.deck);
    human.SitAt(table.table.playerHand);
    // Sets first wins: 9H 9C 9D (27) beats the run 7H 8H 9H (24).
    table.Give(*table.table.playerHand, "7H 8H 9H 9C 9D 3C");
    table.SetPhase(GamePhase::Discard);
    ASSERT_EQ(table.table.playerHand->GetSequencesScore(), 27);

    human.Discard(table.CardOf("9D")->cardID());
    table.StepFor(0.5);

    EXPECT_EQ(table.TopOfDiscard(), table.CardOf("9D"));
    EXPECT_EQ(table.CardOf("9D")->inSequence(), nullptr);
    EXPECT_EQ(table.table.playerHand->GetSequencesScore(), 24);
    EXPECT_EQ(CardCode::Format(table.table.playerHand->GetNotSequencedCards()), "9C 3C");
}

TEST(SeatMovesTest, DiscardWithNoCardLogsAndChangesNothing) {
    TableHarness table;
    Player human(table.table.deck);
    human.SitAt(table.table.playerHand);
    table.SetPhase(GamePhase::Discard);
    engine::LogCapture log;

    human.DiscardBiggestCard();  // an empty hand has no free card
    table.StepFor(0.5);

    EXPECT_EQ(log.Count("Can't discard from empty hand"), 1);
    EXPECT_TRUE(table.DiscardCards().empty());
    EXPECT_FALSE(human.inAction);
}

TEST(SeatMovesTest, AChosenDiscardSendsTheCardWithItsFaceAndTheBotsSendsItLiftedOrAtOnce) {
    for (const bool bot : {false, true}) {
        SCOPED_TRACE(bot ? "bot" : "human");
        TableHarness table;
        std::unique_ptr<Player> seat = bot ? std::make_unique<BotSeat>(table.table.deck,
                                                                        rules::BotLevel::Easy)
                                           : std::make_unique<Player>(table.table.deck);
        seat->SitAt(bot ? table.table.opponentHand : table.table.playerHand);
        table.Give(bot ? *table.table.opponentHand : *table.table.playerHand,
                   "7H 8H 9H 2C 2D 2S 4S 5S 6S JD 3C");
        table.SetPhase(GamePhase::Discard);

        seat->PlayMove({bot ? rules::Seat::Opponent : rules::Seat::Human, rules::MoveKind::Discard,
                        *rules::ParseFaceCode("JD")});
        // At once, or after showing the card lifted for 0.45 s; the flight takes 0.33 s.
        table.StepFor(1.0);

        EXPECT_EQ(Code(table.TopOfDiscard()), "JD");
        EXPECT_FALSE(seat->inAction);
    }
}

TEST(SeatMovesTest, TheHumansSeatPlaysNoDeclarationChosenForIt) {
    TableHarness table;
    Player human(table.table.deck);
    human.SitAt(table.table.playerHand);
    table.Give(*table.table.playerHand, "7H 8H 9H 2C 2D 2S 4S 5S 6S 7S JD");
    table.SetPhase(GamePhase::Discard);
    engine::LogCapture log;

    human.PlayMove({rules::Seat::Human, rules::MoveKind::Knock, {}});
    table.StepFor(0.5);

    EXPECT_EQ(log.Count("A seat played for the human does not declare: knock"), 1);
    EXPECT_TRUE(table.DiscardCards().empty());
    EXPECT_EQ(table.phase(), GamePhase::Discard);
}

// --- A real game -------------------------------------------------------------------------------

class SeatGameTest : public ::testing::Test {
protected:
    TableHarness table;
    GameManager& manager = *table.table.gameManager;

    bool WaitFor(const std::function<bool()>& done, float limit) {
        return table.StepUntil(done, limit);
    }
    bool WaitForHumanPhase(GamePhase phase, float limit) {
        return WaitFor(
            [&] {
                return manager.currentPlayer() == table.human() && table.phase() == phase &&
                       !table.human()->inAction;
            },
            limit);
    }
    // The human takes the upcard by pressing the discard pile; returns it once it has landed
    // and the hand has laid its melds out.
    Card* HumanTakesUpcard() {
        Card* upcard = table.TopOfDiscard();
        table.table.discardPile->OnPointerDown(kTouch);
        EXPECT_TRUE(WaitForHumanPhase(GamePhase::Discard, 1.0f));
        EXPECT_TRUE(table.Settle());
        return upcard;
    }
    // Tap, tap: the second tap on the selected card discards it.
    static void TapTwice(Card* card) {
        card->ZoomCard(false);
        card->ZoomCard(false);
    }
};

TEST_F(SeatGameTest, CardTakenFromDiscardPileCannotBeDiscardedByTouchButAStockCardCan) {
    table.StartAndDeal(4242);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::PassTakeDiscard, 0.5f));
    Card* upcard = HumanTakesUpcard();
    ASSERT_TRUE(TableHarness::Holds(*table.table.playerHand, upcard));
    EXPECT_TRUE(upcard->cardIsDisabled);

    // Neither a tap on it nor a discard request moves it.
    upcard->ZoomCard(false);
    EXPECT_FALSE(upcard->isCardZoomed);
    manager.TryDiscardCard(upcard);
    table.table.discardPile->OnPointerDown(kTouch);
    table.StepFor(1.0);
    EXPECT_TRUE(TableHarness::Holds(*table.table.playerHand, upcard));
    EXPECT_EQ(table.phase(), GamePhase::Discard);

    // Another card goes, and the taken card looks usable again.
    Card* other = nullptr;
    for (Card* card : table.table.playerHand->GetCardsFromZone())
        if (card != upcard) other = card;
    TapTwice(other);
    ASSERT_TRUE(WaitFor([&] { return table.TopOfDiscard() == other; }, 1.0f));
    EXPECT_FALSE(upcard->cardIsDisabled);

    // Next turn: a card drawn from the stock may go at once.
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::TakeCard, 12.0f));
    table.table.deck->OnPointerDown(kTouch);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::Discard, 1.0f));
    Card* drawn = table.human()->cardOnAction();
    ASSERT_TRUE(table.human()->lastCardIsTakenFromDeck);
    EXPECT_FALSE(drawn->cardIsDisabled);
    TapTwice(drawn);
    EXPECT_TRUE(WaitFor([&] { return table.TopOfDiscard() == drawn; }, 1.0f));
}

TEST_F(SeatGameTest, TimeRunningOutPlaysTheTurnAutomaticallyStepByStep) {
    table.StartAndDeal(777);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::PassTakeDiscard, 0.5f));
    HumanTakesUpcard();
    Card* first = nullptr;
    for (Card* card : table.table.playerHand->GetCardsFromZone())
        if (manager.IsValidCardToDiscard(card)) first = card;
    TapTwice(first);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::TakeCard, 12.0f));
    const double turnStart = table.now();
    const size_t movesBefore = table.moves.size();

    // The human does nothing: after 20 s the rest of the turn is played for it.
    std::vector<Card*> freeAfterTake;
    Card* taken = nullptr;
    bool takenFromStock = false;
    table.table.gameManager->OnMoveCB.Add([&](const MoveRecord& move) {
        if (move.seat != table.human() || taken != nullptr) return;
        taken = move.card;
        takenFromStock = move.action == Action::TakeStock;
        freeAfterTake = table.table.playerHand->GetNotSequencedCards();
    });
    ASSERT_TRUE(WaitFor([&] { return table.moves.size() >= movesBefore + 2; }, 23.0f));

    const TableHarness::TimedMove& take = table.moves[movesBefore];
    const TableHarness::TimedMove& discard = table.moves[movesBefore + 1];
    ASSERT_EQ(take.seat, table.human());
    ASSERT_EQ(discard.seat, table.human());
    EXPECT_TRUE(take.action == Action::TakeStock || take.action == Action::TakeDiscard);
    EXPECT_EQ(discard.action, Action::Discard);

    // Each step starts AUTOTURN_DELAY after the previous one ended; a draw flies 0.3 s, a
    // discard 0.33 s, and the finish callbacks run one frame after landing.
    const double slack = 4 * TableHarness::kFrame;
    const double takeEnds = 20.0 + Constants::AUTOTURN_DELAY + 0.3;
    EXPECT_NEAR(take.time - turnStart, takeEnds + slack / 2, slack);
    const double discardEnds = Constants::AUTOTURN_DELAY + Constants::MOVE_ANIM_TIME;
    EXPECT_NEAR(discard.time - take.time, discardEnds + slack / 2, slack);

    // The discard is a free card of the hand, never a card just taken from the discard pile.
    Card* sent = discard.card;
    if (!takenFromStock) {
        EXPECT_NE(sent, taken);
    }
    const bool onlyTakenIsFree = freeAfterTake.size() == 1 && freeAfterTake.front() == taken;
    if (!onlyTakenIsFree) {
        EXPECT_NE(std::find(freeAfterTake.begin(), freeAfterTake.end(), sent), freeAfterTake.end());
    }
}

}  // namespace
