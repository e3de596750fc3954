// The seats' moves on a headless table of real components: the discard rule by touch, by the
// automatic move and by the bots; the knock's forced discard; the automatic turn of a seat
// whose time ran out; and the replayed seat's queue.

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
#include "players/BotEasy.h"
#include "players/BotMedium.h"
#include "players/DummyPlayer.h"
#include "players/Player.h"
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

template <class Bot>
std::string BotDiscardAfterTakingFromPile(const std::string& hand, const std::string& taken) {
    TableHarness table;
    Bot bot(table.table.deck);
    bot.SitAt(table.table.opponentHand);
    // The round's end is not this test's matter: without its deadwood counter the hand never
    // offers to knock instead of discarding.
    table.scene.Destroy(table.table.opponentDeadwood);
    table.Step();
    table.Give(*table.table.opponentHand, hand);
    table.SetPhase(GamePhase::Discard);
    bot.SetCardOnAction(table.CardOf(taken));
    bot.lastCardIsTakenFromDeck = false;

    bot.Discard();
    // At once, or after showing the card lifted for 0.45 s; the flight takes 0.33 s.
    table.StepFor(1.0);
    EXPECT_FALSE(bot.inAction);
    EXPECT_EQ(table.table.opponentHand->GetCardsFromZone().size(), 10u);
    return Code(table.TopOfDiscard());
}

template <class Bot>
class BotDiscardTest : public ::testing::Test {};
using Bots = ::testing::Types<BotEasy, BotMedium>;
TYPED_TEST_SUITE(BotDiscardTest, Bots);

TYPED_TEST(BotDiscardTest, NeverDiscardsTheCardJustTakenFromDiscardPile) {
    // JD and 3C are the free cards, JD was just taken: a seat that ignored the rule would
    // send JD half of the time.
    for (int trial = 0; trial < 12; ++trial) {
        EXPECT_EQ(
            BotDiscardAfterTakingFromPile<TypeParam>("7H 8H 9H 2C 2D 2S 4S 5S 6S JD 3C", "JD"),
            "3C");
    }
}

TYPED_TEST(BotDiscardTest, OnlyFreeCardJustTakenSendsAnotherCardOfTheHand) {
    for (int trial = 0; trial < 6; ++trial) {
        const std::string sent =
            BotDiscardAfterTakingFromPile<TypeParam>("7H 8H 9H 2C 2D 2S 4S 5S 6S 7S JD", "JD");
        EXPECT_NE(sent, "JD");
        EXPECT_NE(sent, "none");
    }
}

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

TEST(SeatMovesTest, RandomPileChoiceOffersBothPiles) {
    TableHarness table;
    Player human(table.table.deck);
    bool stock = false;
    bool discards = false;
    for (int i = 0; i < 100; ++i) {
        ITakeCard* pile = human.GetPile();
        stock = stock || pile == table.table.deck;
        discards = discards || pile == table.table.discardPile;
        ASSERT_TRUE(pile == table.table.deck || pile == table.table.discardPile);
    }
    EXPECT_TRUE(stock);
    EXPECT_TRUE(discards);
}

TEST(SeatMovesTest, MediumTakesWorthyUpcardAndPassesOtherwise) {
    struct Case {
        const char* upcard;
        bool takes;
    };
    for (const Case c : {Case{"7H", true}, Case{"7C", false}}) {
        TableHarness table;
        BotMedium bot(table.table.deck);
        bot.SitAt(table.table.opponentHand);
        table.Give(*table.table.opponentHand, "5H 6H 2C 9D KS 4S JC 3D 8S QH");
        table.PutOnPile(c.upcard);
        table.SetPhase(GamePhase::PassTakeDiscard);
        EXPECT_EQ(bot.GetPile() == table.table.discardPile, c.takes) << c.upcard;

        bot.PassOrTake();
        table.StepFor(0.5);

        EXPECT_EQ(TableHarness::Holds(*table.table.opponentHand, table.CardOf(c.upcard)), c.takes)
            << c.upcard;
    }
}

TEST(SeatMovesTest, MediumWithEmptyDiscardPileMakesNoUpcardMoveAndDrawsFromStock) {
    TableHarness table;
    BotMedium bot(table.table.deck);
    bot.SitAt(table.table.opponentHand);
    table.Give(*table.table.opponentHand, "5H 6H 2C 9D KS 4S JC 3D 8S QH");
    table.SetPhase(GamePhase::PassTakeDiscard);
    engine::LogCapture log;

    bot.PassOrTake();
    EXPECT_EQ(bot.GetPile(), static_cast<ITakeCard*>(table.table.deck));

    EXPECT_EQ(log.Count("Discard is empty!"), 2);
    EXPECT_FALSE(bot.inAction);
    EXPECT_EQ(table.table.gameManager->playersPassed, 0);
}

// --- The replayed seat -------------------------------------------------------------------------

class DummyPlayerTest : public ::testing::Test {
protected:
    TableHarness table;
    DummyPlayer dummy{table.table.deck};
    std::vector<std::string> ran;

    void SetUp() override {
        dummy.SitAt(table.table.opponentHand);
        table.Give(*table.table.opponentHand, "7H 8H 9H 2C 2D 2S 4S 5S 6S JD 3C");
        table.SetPhase(GamePhase::Discard);
    }
    std::function<void()> Record(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
};

TEST_F(DummyPlayerTest, NextActionWaitsForTheRunningOne) {
    dummy.QueueAction(Record("first"));
    dummy.QueueAction(Record("second"));
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_TRUE(dummy.isOnAction);

    dummy.FinishAction();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DummyPlayerTest, QueuedDiscardHoldsTheQueueUntilItsCardHasLanded) {
    const int32_t threeOfClubs = table.CardOf("3C")->cardID();
    dummy.QueueAction([this, threeOfClubs] { dummy.Discard(threeOfClubs); });
    dummy.QueueAction(Record("after"));
    table.StepFor(0.1);
    EXPECT_TRUE(ran.empty());

    table.StepFor(0.5);
    EXPECT_EQ(table.TopOfDiscard(), table.CardOf("3C"));
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(DummyPlayerTest, NothingRunsAfterTheGameHasEnded) {
    dummy.QueueAction(Record("first"));
    table.SetPhase(GamePhase::GameEnded);
    dummy.QueueAction(Record("second"));
    dummy.FinishAction();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});

    dummy.ResetState();
    EXPECT_TRUE(dummy.opponentActionsQueue.empty());
    EXPECT_FALSE(dummy.isOnAction);
}

TEST_F(DummyPlayerTest, ZoomLiftsTheCardAndGoesOn) {
    Card* jack = table.CardOf("JD");
    dummy.QueueAction([this, jack] { dummy.ZoomCard(jack->cardID()); });
    dummy.QueueAction(Record("after"));
    EXPECT_TRUE(jack->isCardZoomed);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(DummyPlayerTest, RunningOutOfTimeOnlyLogs) {
    engine::LogCapture log;
    dummy.PerformAction();
    table.StepFor(1.0);
    EXPECT_TRUE(log.Contains("Koniec czasu przeciwnika"));
    EXPECT_EQ(table.table.opponentHand->GetCardsFromZone().size(), 11u);
    EXPECT_TRUE(table.DiscardCards().empty());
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
