// Moves made faster than the table moves. A move lasts until its card has landed; meanwhile the
// phase still shows the move under way, and a second move (PASS after a take, a second discard,
// a knock while the discard flies) or a move planned before the table changed must be refused,
// at the window's slowest frame time as well as at 60 frames a second.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/TableTouch.h"
#include "engine/GameObject.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "scoring/WinGameButton.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

using Action = MoveRecord::Action;

// 60 frames a second, and the longest frame the window lets through.
constexpr float kFrameTimes[] = {TableHarness::kFrame, 0.1f};
// How long after the first touch the second one comes; 0: both reach the game in one frame.
constexpr double kGaps[] = {0.0, 0.05, 0.15};

TableHarness::Options At(float frameTime) {
    TableHarness::Options options;
    options.frameTime = frameTime;
    return options;
}

std::string Trace(float frameTime, double gap) {
    return "frame " + std::to_string(frameTime) + " s, second touch after " + std::to_string(gap) +
           " s";
}

// The race `play` run at each frame time and gap, from the upcard offered to the human (seed 1,
// human first; the medium bot passes on it).
void ForEachTimingOfTheOffer(const std::function<void(TableHarness&, double gap)>& play) {
    for (const float frameTime : kFrameTimes) {
        for (const double gap : kGaps) {
            SCOPED_TRACE(Trace(frameTime, gap));
            TableHarness table(At(frameTime));
            table.StartAndDeal(1, true);
            ASSERT_TRUE(table.Settle());
            play(table, gap);
        }
    }
}

// A tap at `first`, and one at `second` about `gap` seconds later.
void TwoTaps(TableHarness& table, engine::Vector2 first, engine::Vector2 second, double gap) {
    table.touch.Inject(TableTouch::Kind::Tap, first);
    if (gap > 0) {
        table.Step();
        table.StepFor(gap);
    }
    table.touch.Inject(TableTouch::Kind::Tap, second);
    table.Step();
}

engine::Vector2 PointOf(const TableHarness& table, const engine::GameObject& object) {
    const std::optional<engine::Vector2> point = table.touch.TouchPointOf(object);
    EXPECT_TRUE(point.has_value()) << object.name() << " cannot be touched";
    return point.value_or(engine::Vector2{});
}

int CountOf(const TableHarness& table, Action action) {
    int count = 0;
    for (const MoveRecord& move : table.moves) count += move.action == action ? 1 : 0;
    return count;
}

// Two cards the human may discard now, the higher first.
std::vector<Card*> TwoDiscardableCards(const TableHarness& table) {
    std::vector<Card*> cards;
    for (Card* card : table.table.playerHand->GetNotSequencedCards())
        if (table.table.gameManager->IsValidCardToDiscard(card)) cards.push_back(card);
    EXPECT_GE(cards.size(), 2u);
    cards.resize(2);
    return cards;
}

// The human's turn has ended with one discard: ten cards, `discarded` on top, the bot to draw.
void ExpectOneDiscard(const TableHarness& table, const Card* discarded) {
    EXPECT_EQ(table.PlayerCards().size(), 10u);
    EXPECT_EQ(table.TopOfDiscard(), discarded);
    EXPECT_EQ(CountOf(table, Action::Discard), 2) << "the bot's and the human's";
    EXPECT_FALSE(table.HumanOnTurn());
    EXPECT_EQ(table.phase(), GamePhase::TakeCard);
    EXPECT_EQ(table.BotCards().size(), 10u);
}

}  // namespace

TEST(MoveRaceTest, PassAfterTakingTheUpcardIsRefusedAndPassGoesAtOnce) {
    ForEachTimingOfTheOffer([](TableHarness& table, double gap) {
        Card* upcard = table.TopOfDiscard();
        const engine::Vector2 pass = PointOf(table, *table.table.passButton);
        TwoTaps(table, PointOf(table, table.table.discardPile->gameObject()), pass, gap);
        EXPECT_FALSE(table.table.passButton->activeInHierarchy()) << "PASS while taking";
        // A press the window had delivered to the button before it went.
        table.table.gameManager->OnPassPressed();
        ASSERT_TRUE(table.Settle());

        EXPECT_EQ(CountOf(table, Action::Pass), 0);
        EXPECT_EQ(table.table.gameManager->playersPassed, 0);
        EXPECT_TRUE(TableHarness::Holds(*table.table.playerHand, upcard));
        EXPECT_EQ(table.PlayerCards().size(), 11u);
        EXPECT_EQ(table.BotCards().size(), 10u);
        EXPECT_TRUE(table.HumanOnTurn());
        EXPECT_EQ(table.phase(), GamePhase::Discard);
    });
}

TEST(MoveRaceTest, TakingTheUpcardAfterPassingIsRefused) {
    // Both pass, so the human is next to draw from the stock. A tap on the pile right after
    // PASS must not take the upcard on the bot's offer, nor later.
    ForEachTimingOfTheOffer([](TableHarness& table, double gap) {
        Card* upcard = table.TopOfDiscard();
        const engine::Vector2 pile = PointOf(table, table.table.discardPile->gameObject());
        TwoTaps(table, PointOf(table, *table.table.passButton), pile, gap);
        ASSERT_TRUE(table.StepUntil([&] { return table.HumanOnTurn(); }, 6));
        table.TapScreen(pile);
        ASSERT_TRUE(table.Settle());

        EXPECT_EQ(table.TopOfDiscard(), upcard);
        EXPECT_EQ(table.PlayerCards().size(), 10u);
        EXPECT_EQ(table.BotCards().size(), 10u);
        EXPECT_EQ(table.phase(), GamePhase::TakeStockPile);
        EXPECT_EQ(table.Actions(), (std::vector<Action>{Action::Deal, Action::Pass, Action::Pass}));
    });
}

TEST(MoveRaceTest, ADoubleTapTakesOneCardAndPassesOnce) {
    for (const float frameTime : kFrameTimes) {
        SCOPED_TRACE(frameTime);
        {
            SCOPED_TRACE("the upcard");
            TableHarness table(At(frameTime));
            table.StartAndDeal(1, true);
            ASSERT_TRUE(table.Settle());
            const size_t pileSize = table.DiscardCards().size();
            const engine::Vector2 pile = PointOf(table, table.table.discardPile->gameObject());
            TwoTaps(table, pile, pile, 0);
            // The pile's half-second cool-down is not what stops the second take.
            EXPECT_EQ(table.table.gameManager->TapDiscardPile(*table.table.discardPile),
                      PileReferee::DiscardPileTap::Nothing);
            ASSERT_TRUE(table.Settle());
            EXPECT_EQ(table.PlayerCards().size(), 11u);
            EXPECT_EQ(table.DiscardCards().size(), pileSize - 1);
        }
        {
            SCOPED_TRACE("the stock");
            TableHarness table(At(frameTime));
            table.ReachHumansFreeDraw();
            const size_t stockSize = table.StockCards().size();
            const engine::Vector2 stock = PointOf(table, table.table.deck->gameObject());
            TwoTaps(table, stock, stock, 0);
            EXPECT_FALSE(table.table.gameManager->DrawFromStockOnTap(*table.table.deck));
            ASSERT_TRUE(table.Settle());
            EXPECT_EQ(table.PlayerCards().size(), 11u);
            EXPECT_EQ(table.StockCards().size(), stockSize - 1);
            EXPECT_EQ(table.phase(), GamePhase::Discard);
        }
        {
            // Seed 3, human first: the human passes and the bot takes the upcard; a second
            // press of PASS must not pass for the bot, whose offer it now is.
            SCOPED_TRACE("PASS");
            TableHarness table(At(frameTime));
            table.StartAndDeal(3, true);
            ASSERT_TRUE(table.Settle());
            const engine::Vector2 pass = PointOf(table, *table.table.passButton);
            TwoTaps(table, pass, pass, 0);
            table.table.gameManager->OnPassPressed();
            ASSERT_TRUE(table.StepUntil([&] { return table.HumanOnTurn(); }, 10));
            ASSERT_TRUE(table.Settle());
            EXPECT_EQ(CountOf(table, Action::Pass), 1);
            EXPECT_EQ(CountOf(table, Action::TakeDiscard), 1);
            EXPECT_EQ(table.phase(), GamePhase::TakeCard);
            EXPECT_EQ(table.PlayerCards().size(), 10u);
            EXPECT_EQ(table.BotCards().size(), 10u);
        }
    }
}

TEST(MoveRaceTest, ASecondDiscardWhileTheFirstFliesIsRefused) {
    enum class Second { TwoTaps, TapAndPile, Drag };
    for (const float frameTime : kFrameTimes) {
        for (const Second second : {Second::TwoTaps, Second::TapAndPile, Second::Drag}) {
            SCOPED_TRACE(std::to_string(frameTime) + " s, gesture " +
                         std::to_string(static_cast<int>(second)));
            TableHarness table(At(frameTime));
            table.ReachHumansDiscardAfterStockDraw();
            const std::vector<Card*> cards = TwoDiscardableCards(table);
            ASSERT_TRUE(table.Tap(*cards[0]));
            table.StepFor(0.3);
            ASSERT_TRUE(cards[0]->isCardZoomed);
            const engine::Vector2 other = PointOf(table, cards[1]->gameObject());
            // The raised card goes; the other card is touched while it flies.
            TwoTaps(table, PointOf(table, cards[0]->gameObject()), other, 0);
            ASSERT_EQ(table.CardsInFlight(), 1);
            switch (second) {
                case Second::TwoTaps:
                    table.TapScreen(other);
                    table.TapScreen(other);
                    table.table.gameManager->TryDiscardCard(cards[1]);
                    break;
                case Second::TapAndPile:
                    table.Tap(table.table.discardPile->gameObject());
                    break;
                case Second::Drag:
                    table.Drag(*cards[1], table.table.discardPile->transform().position(), 1);
                    break;
            }
            ASSERT_TRUE(table.Settle());
            ExpectOneDiscard(table, cards[0]);
            EXPECT_TRUE(TableHarness::Holds(*table.table.playerHand, cards[1]));
        }
    }
}

TEST(MoveRaceTest, AKnockWhileTheDiscardFliesIsRefused) {
    for (const float frameTime : kFrameTimes) {
        SCOPED_TRACE(frameTime);
        TableHarness table(At(frameTime));
        table.StartAndDeal(4711);
        ASSERT_TRUE(table.HumanOnTurn());
        ASSERT_TRUE(table.Tap(*table.TopOfDiscard()));
        ASSERT_TRUE(table.Settle());
        // Knock for 1 with KC (the upcard just taken) and AS free; a knock would throw KC.
        table.SwapInto(*table.table.playerHand, "2H 3H 4H 5S 5C 5D 7D 8D 9D KC AS");
        ASSERT_TRUE(table.Settle());
        WinGameButton& knock = *table.table.knockButton;
        ASSERT_TRUE(knock.gameObject().activeInHierarchy());
        Card* ace = table.CardOf("AS");
        ASSERT_TRUE(table.Tap(*ace));
        table.StepFor(0.3);
        ASSERT_TRUE(ace->isCardZoomed);
        ASSERT_TRUE(table.Tap(*ace));
        ASSERT_EQ(table.CardsInFlight(), 1);
        EXPECT_FALSE(knock.gameObject().activeInHierarchy()) << "offered with the card gone";
        // The button, wherever it stands now, and the declaration its tap makes.
        if (knock.gameObject().activeInHierarchy()) table.Tap(knock.gameObject());
        table.table.gameManager->Declare(WinType::Knock);
        ASSERT_TRUE(table.Settle());

        EXPECT_EQ(CountOf(table, Action::Knock), 0);
        EXPECT_NE(table.phase(), GamePhase::RoundEnded);
        EXPECT_TRUE(TableHarness::Holds(*table.table.playerHand, table.CardOf("KC")));
        EXPECT_EQ(table.TopOfDiscard(), ace);
        EXPECT_EQ(table.PlayerCards().size(), 10u);
        EXPECT_FALSE(table.HumanOnTurn());
    }
}

TEST(MoveRaceTest, ADiscardOrASecondKnockWhileTheKnocksDiscardFliesIsRefused) {
    TableHarness table(At(0.1f));
    table.StartAndDeal(4711);
    ASSERT_TRUE(table.Tap(*table.TopOfDiscard()));
    ASSERT_TRUE(table.Settle());
    table.SwapInto(*table.table.playerHand, "2H 3H 4H 5S 5C 5D 7D 8D 9D KC QS");
    ASSERT_TRUE(table.table.knockButton->gameObject().activeInHierarchy());
    Card* queen = table.CardOf("QS");
    table.table.gameManager->Declare(WinType::Knock);
    table.table.gameManager->Declare(WinType::Knock);
    table.table.gameManager->TryDiscardCard(queen);
    table.Tap(*queen);
    table.Tap(*queen);
    ASSERT_TRUE(table.StepUntil([&] { return CountOf(table, Action::Knock) > 0; }, 2));
    EXPECT_EQ(CountOf(table, Action::Knock), 1);
    EXPECT_EQ(CountOf(table, Action::Discard), 0);
    EXPECT_EQ(table.TopOfDiscard(), table.CardOf("KC"));
    EXPECT_TRUE(TableHarness::Holds(*table.table.playerHand, queen));
}

TEST(MoveRaceTest, ABotMovePlannedForAnOfferThatHasGoneIsNotMade) {
    // Seed 1, bot first: the bot would pass. Its offer is answered for it before its thinking
    // delay ends (as a seat played from elsewhere would): the move it planned must not run on
    // the human's offer.
    TableHarness table;
    table.StartAndDeal(1, false);
    ASSERT_EQ(table.current(), table.bot());
    Card* upcard = table.TopOfDiscard();
    table.table.gameManager->OnPass();
    ASSERT_TRUE(table.HumanOnTurn());
    table.StepFor(5.0);

    EXPECT_TRUE(table.HumanOnTurn());
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
    EXPECT_EQ(table.table.gameManager->playersPassed, 1);
    EXPECT_EQ(table.TopOfDiscard(), upcard);
    EXPECT_EQ(table.BotCards().size(), 10u);
    EXPECT_TRUE(table.table.passButton->activeInHierarchy());
}
