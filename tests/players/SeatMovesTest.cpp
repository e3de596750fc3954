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
#include "players/BotEasy.h"
#include "players/BotMedium.h"
#include "players/DummyPlayer.h"
#include "players/Player.h"
#include "table/CardCode.h"
#include "table/Constants.h"
#include "tests/players/SeatTable.h"

namespace {

using Action = MoveRecord::Action;

const engine::PointerEventData kTouch{};

std::string Code(const Card* card) {
    return card != nullptr ? CardCode::Format(*card) : "none";
}

// --- Seats of the test's own on chosen hands --------------------------------------------------

template <class Bot>
std::string BotDiscardAfterTakingFromPile(const std::string& hand, const std::string& taken) {
    SeatTable table;
    Bot bot(table.deck);
    table.botHand->SetPlayerOfThisHand(&bot);
    table.Give(table.botHand, hand);
    table.SetPhase(GamePhase::Discard);
    bot.SetCardOnAction(table.CardOf(taken));
    bot.lastCardIsTakenFromDeck = false;

    bot.Discard();
    // At once, or after showing the card lifted for 0.45 s; the flight takes 0.33 s.
    table.Step(1.0f);
    EXPECT_FALSE(bot.inAction);
    EXPECT_EQ(table.botHand->GetCardsFromZone().size(), 10u);
    return Code(table.TopOfPile());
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

TEST(SeatMovesTest, KnockDiscardsFirstFreeKingEvenWhenJustTakenFromPile) {
    SeatTable table;
    Player human(table.deck);
    table.humanHand->SetPlayerOfThisHand(&human);
    table.Give(table.humanHand, "3C KS QD KH 7H 8H 9H 4D 4C 4S 2H");
    table.SetPhase(GamePhase::Discard);
    Card* kingOfSpades = table.CardOf("KS");
    human.SetCardOnAction(kingOfSpades);
    human.lastCardIsTakenFromDeck = false;
    ASSERT_FALSE(human.IsValidCardToDiscard(kingOfSpades));

    human.DiscardBiggestCard();
    table.Step(0.5f);

    EXPECT_EQ(table.TopOfPile(), kingOfSpades);
    EXPECT_TRUE(SeatTable::Holds(table.humanHand, table.CardOf("KH")));
    EXPECT_FALSE(human.inAction);
}

TEST(SeatMovesTest, HandReFindsItsMeldsOnceTheDiscardHasLanded) {
    SeatTable table;
    Player human(table.deck);
    table.humanHand->SetPlayerOfThisHand(&human);
    // Sets first wins: 9H 9C 9D (27) beats the run 7H 8H 9H (24).
    table.Give(table.humanHand, "7H 8H 9H 9C 9D 3C");
    table.SetPhase(GamePhase::Discard);
    ASSERT_EQ(table.humanHand->GetSequencesScore(), 27);

    human.Discard(table.CardOf("9D")->cardID());
    table.Step(0.5f);

    EXPECT_EQ(table.TopOfPile(), table.CardOf("9D"));
    EXPECT_EQ(table.CardOf("9D")->inSequence(), nullptr);
    EXPECT_EQ(table.humanHand->GetSequencesScore(), 24);
    EXPECT_EQ(CardCode::Format(table.humanHand->GetNotSequencedCards()), "9C 3C");
}

TEST(SeatMovesTest, DiscardWithNoCardLogsAndChangesNothing) {
    SeatTable table;
    Player human(table.deck);
    table.humanHand->SetPlayerOfThisHand(&human);
    table.SetPhase(GamePhase::Discard);
    engine::LogCapture log;

    human.DiscardBiggestCard();  // an empty hand has no free card
    table.Step(0.5f);

    EXPECT_EQ(log.Count("Can't discard from empty hand"), 1);
    EXPECT_TRUE(table.Discards().empty());
    EXPECT_FALSE(human.inAction);
}

TEST(SeatMovesTest, RandomPileChoiceOffersBothPiles) {
    SeatTable table;
    Player human(table.deck);
    bool stock = false;
    bool discards = false;
    for (int i = 0; i < 100; ++i) {
        ITakeCard* pile = human.GetPile();
        stock = stock || pile == table.deck;
        discards = discards || pile == table.pile;
        ASSERT_TRUE(pile == table.deck || pile == table.pile);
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
        SeatTable table;
        BotMedium bot(table.deck);
        table.botHand->SetPlayerOfThisHand(&bot);
        table.Give(table.botHand, "5H 6H 2C 9D KS 4S JC 3D 8S QH");
        table.PutOnPile(c.upcard);
        table.SetPhase(GamePhase::PassTakeDiscard);
        EXPECT_EQ(bot.GetPile() == table.pile, c.takes) << c.upcard;

        bot.PassOrTake();
        table.Step(0.5f);

        EXPECT_EQ(SeatTable::Holds(table.botHand, table.CardOf(c.upcard)), c.takes) << c.upcard;
    }
}

TEST(SeatMovesTest, MediumWithEmptyDiscardPileMakesNoUpcardMoveAndDrawsFromStock) {
    SeatTable table;
    BotMedium bot(table.deck);
    table.botHand->SetPlayerOfThisHand(&bot);
    table.Give(table.botHand, "5H 6H 2C 9D KS 4S JC 3D 8S QH");
    table.SetPhase(GamePhase::PassTakeDiscard);
    engine::LogCapture log;

    bot.PassOrTake();
    EXPECT_EQ(bot.GetPile(), static_cast<ITakeCard*>(table.deck));

    EXPECT_EQ(log.Count("Discard is empty!"), 2);
    EXPECT_FALSE(bot.inAction);
    EXPECT_EQ(table.manager->playersPassed, 0);
}

// --- The replayed seat -------------------------------------------------------------------------

class DummyPlayerTest : public ::testing::Test {
protected:
    SeatTable table;
    DummyPlayer dummy{table.deck};
    std::vector<std::string> ran;

    void SetUp() override {
        table.botHand->SetPlayerOfThisHand(&dummy);
        table.Give(table.botHand, "7H 8H 9H 2C 2D 2S 4S 5S 6S JD 3C");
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
    table.Step(0.1f);
    EXPECT_TRUE(ran.empty());

    table.Step(0.5f);
    EXPECT_EQ(table.TopOfPile(), table.CardOf("3C"));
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
    table.Step(1.0f);
    EXPECT_TRUE(log.Contains("Koniec czasu przeciwnika"));
    EXPECT_EQ(table.botHand->GetCardsFromZone().size(), 11u);
    EXPECT_TRUE(table.Discards().empty());
}

// --- A real game -------------------------------------------------------------------------------

class SeatGameTest : public ::testing::Test {
protected:
    SeatTable table;
    GameManager& manager = *table.manager;

    bool WaitFor(const std::function<bool()>& done, float limit) {
        return table.StepUntil(done, limit);
    }
    bool WaitForHumanPhase(GamePhase phase, float limit) {
        return WaitFor(
            [&] {
                return manager.currentPlayer() == table.Human() && table.Phase() == phase &&
                       !table.Human()->inAction;
            },
            limit);
    }
    // The human takes the upcard by pressing the discard pile; returns it once it has landed.
    Card* HumanTakesUpcard() {
        Card* upcard = table.TopOfPile();
        table.pile->OnPointerDown(kTouch);
        EXPECT_TRUE(WaitForHumanPhase(GamePhase::Discard, 1.0f));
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
    ASSERT_TRUE(SeatTable::Holds(table.humanHand, upcard));
    EXPECT_TRUE(upcard->cardIsDisabled);

    // Neither a tap on it nor a discard request moves it.
    upcard->ZoomCard(false);
    EXPECT_FALSE(upcard->isCardZoomed);
    manager.TryDiscardCard(upcard);
    table.pile->OnPointerDown(kTouch);
    table.Step(1.0f);
    EXPECT_TRUE(SeatTable::Holds(table.humanHand, upcard));
    EXPECT_EQ(table.Phase(), GamePhase::Discard);

    // Another card goes, and the taken card looks usable again.
    Card* other = nullptr;
    for (Card* card : table.humanHand->GetCardsFromZone())
        if (card != upcard) other = card;
    TapTwice(other);
    ASSERT_TRUE(WaitFor([&] { return table.TopOfPile() == other; }, 1.0f));
    EXPECT_FALSE(upcard->cardIsDisabled);

    // Next turn: a card drawn from the stock may go at once.
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::TakeCard, 12.0f));
    table.deck->OnPointerDown(kTouch);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::Discard, 1.0f));
    Card* drawn = table.Human()->cardOnAction();
    ASSERT_TRUE(table.Human()->lastCardIsTakenFromDeck);
    EXPECT_FALSE(drawn->cardIsDisabled);
    TapTwice(drawn);
    EXPECT_TRUE(WaitFor([&] { return table.TopOfPile() == drawn; }, 1.0f));
}

TEST_F(SeatGameTest, TimeRunningOutPlaysTheTurnAutomaticallyStepByStep) {
    table.StartAndDeal(777);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::PassTakeDiscard, 0.5f));
    HumanTakesUpcard();
    Card* first = nullptr;
    for (Card* card : table.humanHand->GetCardsFromZone())
        if (manager.IsValidCardToDiscard(card)) first = card;
    TapTwice(first);
    ASSERT_TRUE(WaitForHumanPhase(GamePhase::TakeCard, 12.0f));
    const double turnStart = table.Now();
    const size_t movesBefore = table.moves.size();

    // The human does nothing: after 20 s the rest of the turn is played for it.
    std::vector<Card*> freeAfterTake;
    Card* taken = nullptr;
    bool takenFromStock = false;
    table.manager->OnMoveCB.Add([&](const MoveRecord& move) {
        if (move.seat != table.Human() || taken != nullptr) return;
        taken = move.card;
        takenFromStock = move.action == Action::TakeStock;
        freeAfterTake = table.humanHand->GetNotSequencedCards();
    });
    ASSERT_TRUE(WaitFor([&] { return table.moves.size() >= movesBefore + 2; }, 23.0f));

    const SeatTable::TimedMove& take = table.moves[movesBefore];
    const SeatTable::TimedMove& discard = table.moves[movesBefore + 1];
    ASSERT_EQ(take.move.seat, table.Human());
    ASSERT_EQ(discard.move.seat, table.Human());
    EXPECT_TRUE(take.move.action == Action::TakeStock || take.move.action == Action::TakeDiscard);
    EXPECT_EQ(discard.move.action, Action::Discard);

    // Each step starts AUTOTURN_DELAY after the previous one ended; a draw flies 0.3 s, a
    // discard 0.33 s, and the finish callbacks run one frame after landing.
    const double slack = 4 * SeatTable::kFrame;
    const double takeEnds = 20.0 + Constants::AUTOTURN_DELAY + 0.3;
    EXPECT_NEAR(take.time - turnStart, takeEnds + slack / 2, slack);
    const double discardEnds = Constants::AUTOTURN_DELAY + Constants::MOVE_ANIM_TIME;
    EXPECT_NEAR(discard.time - take.time, discardEnds + slack / 2, slack);

    // The discard is a free card of the hand, never a card just taken from the discard pile.
    Card* sent = discard.move.card;
    if (!takenFromStock) {
        EXPECT_NE(sent, taken);
    }
    const bool onlyTakenIsFree = freeAfterTake.size() == 1 && freeAfterTake.front() == taken;
    if (!onlyTakenIsFree) {
        EXPECT_NE(std::find(freeAfterTake.begin(), freeAfterTake.end(), sent), freeAfterTake.end());
    }
}

}  // namespace
