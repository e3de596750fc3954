/*
 * Runs a whole table in simulated time and checks how the stock is restacked from a seed, dealt
 * out, refilled from the discard pile and counted on its label. Where a card lies is read from its
 * transform's parent. The deal tests reset the deck with a seed, copy the pool's order, start the
 * deal and then step the scene frame by frame, noting when each card leaves. Expected times count
 * from the moment before DealCards is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DeckOrder.h"
#include "match/DiscardPile.h"
#include "match/MoveRecord.h"
#include "match/SeededOrder.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

using engine::LogCapture;

// The time at which each card left the stock, in the order the cards left.
struct Departures {
    // Runs parallel to times: entry i of both belongs to the same departure.
    std::vector<Card*> cards;
    std::vector<double> times;
};

// Steps the scene for the given seconds and records each stock card in the first frame that finds
// it under another parent. dealtAt becomes the time of the deal's callback, or stays -1 if that
// never comes.
Departures WatchDeal(TableHarness& table, float seconds, double& dealtAt) {
    Departures out;
    // Taken before the first step, because cards that have left could no longer be found through
    // the stock.
    std::vector<Card*> inStock = table.StockCards();
    dealtAt = -1;
    // The handler keeps references to dealtAt and table and is not removed here, so both must
    // outlive any later firing of the callback.
    table.table.deck->OnCardDealtCB.Add([&] { dealtAt = table.now(); });
    for (float t = 0; t < seconds; t += TableHarness::kFrame) {
        table.scene.Step(TableHarness::kFrame);
        for (Card* card : inStock) {
            if (&card->transform().parent()->gameObject() == &table.table.deck->gameObject())
                continue;
            // A card that has left stays out of the stock on later frames too; only its first
            // absence counts.
            if (std::find(out.cards.begin(), out.cards.end(), card) != out.cards.end()) continue;
            out.cards.push_back(card);
            out.times.push_back(table.now());
        }
    }
    return out;
}

// For comparing which cards a hand holds without depending on how the hand arranges them.
std::set<Card*> AsSet(const std::vector<Card*>& cards) {
    return {cards.begin(), cards.end()};
}

class DeckTest : public ::testing::Test {
protected:
    TableHarness table;
};

TEST_F(DeckTest, ResetStateRestacksThePoolInTheOrderOfTheSeedAlone) {
    const std::vector<Card*> canonical = DeckOrder::CanonicalOrder(table.table.deck->cardsPool);
    ASSERT_EQ(canonical.size(), 52u);
    for (const int32_t seed : {7, 100007, -42}) {
        // Whatever happened before: a scrambled pool and cards lying elsewhere, turned.
        std::shuffle(table.table.deck->cardsPool.begin(), table.table.deck->cardsPool.end(),
                     std::mt19937(static_cast<unsigned>(seed)));
        // Parent, rotation and scale are all disturbed, so that the checks below show each of them
        // being restored.
        for (int i = 0; i < 5; ++i) {
            Card* card = table.table.deck->cardsPool[static_cast<size_t>(i)];
            card->transform().SetParent(&table.table.discardPile->transform());
            card->transform().SetLocalEulerAngles({0, 0, 33});
            card->transform().SetLocalScale({2, 2, 2});
        }
        table.table.deck->ResetState(seed);

        const std::vector<Card*> expected = DeckOrder::ShuffleFromSeed(seed, canonical);
        EXPECT_EQ(table.table.deck->cardsPool, expected) << seed;
        EXPECT_EQ(table.StockCards(), expected) << seed;  // position 0 at the bottom
        for (Card* card : table.StockCards()) {
            EXPECT_EQ(card->transform().localPosition(), engine::Vector3(0, 0, 0));
            EXPECT_EQ(card->transform().localScale(), engine::Vector3(1, 1, 1));
            EXPECT_NEAR(card->transform().localEulerAngles().z, 0.0f, 1e-3f);
        }
    }
}

TEST_F(DeckTest, AMissingPoolEntryIsLoggedAndTheOthersAreRestacked) {
    Card* lost = table.table.deck->cardsPool[3];
    // Moved away before the pool forgets it; otherwise it would still lie under the deck and be
    // counted with the stock.
    lost->transform().SetParent(&table.table.discardPile->transform());
    table.table.deck->cardsPool[3] = nullptr;
    LogCapture log;
    table.table.deck->ResetState(5);
    EXPECT_TRUE(log.Contains("'BackCardsToInitialState' - Null card in card pool! 3"));
    std::vector<Card*> others = table.table.deck->cardsPool;
    // The expected order is read back from the pool rather than worked out from the seed, so it
    // holds whether or not the pool keeps the empty entry.
    std::erase(others, nullptr);
    EXPECT_EQ(table.StockCards(), others);
    EXPECT_EQ(others.size(), 51u);
}

struct DealCase {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    bool humanFirst;
};

class DeckDealTest : public DeckTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DeckDealTest, TwoHandsGetAlternateCardsThenTheUpcardThenTheCallback) {
    const bool humanFirst = GetParam().humanFirst;
    Hand* first =
        humanFirst ? table.table.playerHand : static_cast<Hand*>(table.table.opponentHand);
    Hand* second =
        humanFirst ? static_cast<Hand*>(table.table.opponentHand) : table.table.playerHand;
    table.table.deck->ResetState(123);
    // Copied after the reset and before the deal, as the order in which cards should leave.
    const std::vector<Card*> order = table.table.deck->cardsPool;
    const double start = table.now();
    LogCapture log;  // the controller has no game to start at the end of this deal
    table.table.deck->DealCards({first, second});

    double dealtAt = 0;
    // Long enough to pass the callback expected at 3.45 seconds.
    const Departures left = WatchDeal(table, 3.6f, dealtAt);
    // Ten cards for each of two hands and the upcard. One leaves every 0.15 seconds: the first at
    // 0.15, the last hand card (i = 19) at 3.0 and the upcard (i = 20) at 3.15. The callback
    // follows 0.3 seconds later.
    ASSERT_EQ(left.cards.size(), 21u);
    for (size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(left.cards[i], order[i]) << i;  // dealt from the bottom, position 0 first
        EXPECT_NEAR(left.times[i] - start, 0.15 * static_cast<double>(i + 1), 1e-4) << i;
    }
    EXPECT_NEAR(dealtAt - start, 3.45, 1e-4);

    std::vector<Card*> toFirst, toSecond;
    // Even positions go to the hand passed first, odd ones to the second; position 20 is left for
    // the upcard.
    for (size_t i = 0; i < 20; ++i) (i % 2 == 0 ? toFirst : toSecond).push_back(order[i]);
    EXPECT_EQ(AsSet(first->GetCardsFromZone()), AsSet(toFirst));
    EXPECT_EQ(AsSet(second->GetCardsFromZone()), AsSet(toSecond));
    ASSERT_EQ(table.DiscardCards(), std::vector<Card*>{order[20]});
    EXPECT_NEAR(order[20]->transform().eulerAngles().z, 0.0f, 1e-3f);  // the upcard lies straight
    EXPECT_EQ(table.StockCards(), std::vector<Card*>(order.begin() + 21, order.end()));
    EXPECT_EQ(table.table.stockCountText->text, "31");
}

INSTANTIATE_TEST_SUITE_P(BothSeatOrders, DeckDealTest,
                         ::testing::Values(DealCase{"HumanFirst", true},
                                           DealCase{"BotFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeckTest, OneHandIsDealtAtHalfPaceAndTheDealEndsAtTheSameTime) {
    table.table.deck->ResetState(9);
    const std::vector<Card*> order = table.table.deck->cardsPool;
    const double start = table.now();
    LogCapture log;
    table.table.deck->DealCards({table.table.playerHand});
    double dealtAt = 0;
    const Departures left = WatchDeal(table, 3.6f, dealtAt);
    // Ten cards and the upcard. The hand's cards leave at 0.15, 0.45 and so on up to 2.85, as if
    // the second hand's turns were passed over, so the upcard still leaves at 3.15. 41 of the 52
    // cards remain.
    ASSERT_EQ(left.cards.size(), 11u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(left.times[i] - start, 0.15 + 0.3 * static_cast<double>(i), 1e-4) << i;
    EXPECT_EQ(left.cards[10], order[10]);
    EXPECT_NEAR(left.times[10] - start, 3.15, 1e-4);
    EXPECT_NEAR(dealtAt - start, 3.45, 1e-4);
    EXPECT_EQ(table.table.stockCountText->text, "41");
}

TEST_F(DeckTest, TheCountLabelIsEmptyWithoutCards) {
    for (Card* card : table.StockCards())
        card->transform().SetParent(&table.table.cardHolder->transform());
    // The cards were moved through their transforms, so the label is refreshed explicitly. An
    // empty stock shows no text, not "0".
    table.table.deck->RefreshCardsCountText();
    EXPECT_EQ(table.table.stockCountText->text, "");
}

TEST_F(DeckTest, DrawingTheLastCardTakesBackTheDiscardPileInSeededOrder) {
    table.StartAndDeal(4242);
    // The refill is checked against the seed the game holds, so the test need not know how that
    // relates to the 4242 passed in.
    const int32_t seed = table.table.gameManager->gameData()->gameRandomSeed;
    // Leave one card in the stock and put the rest on the discard pile, over the upcard.
    std::vector<Card*> stock = table.StockCards();
    // Starts at 1 to leave the bottom card. A two-handed deal leaves 31 in the stock, so 30 move
    // and join the upcard, making 31 on the pile.
    for (size_t i = 1; i < stock.size(); ++i)
        stock[i]->transform().SetParent(&table.table.discardPile->transform());
    std::vector<Card*> expected = table.DiscardCards();
    ASSERT_EQ(expected.size(), 31u);
    ReorderBySeed(expected, seed);
    // Drops the records made so far, so that what follows comes from the draw alone.
    table.moves.clear();

    Card* last = table.table.deck->TakeCard(table.table.playerHand);
    EXPECT_EQ(last, stock[0]);
    EXPECT_TRUE(table.DiscardCards().empty());  // the whole pile goes back at once
    // The refill is the one move recorded; calling TakeCard directly adds no record for the draw
    // itself.
    ASSERT_EQ(table.moves.size(), 1u);
    EXPECT_EQ(table.moves[0].action, MoveRecord::Action::Refill);
    EXPECT_EQ(table.moves[0].order, expected);

    // The pile empties within the call, but the stock's order is checked only after the scene has
    // had time to run.
    table.StepFor(0.6);
    EXPECT_EQ(table.StockCards(), expected);  // the last card of the new order ends on top
    EXPECT_EQ(table.table.stockCountText->text, "31");
    for (Card* card : table.StockCards()) EXPECT_TRUE(card->isReversed());
}

TEST_F(DeckTest, ADiscardLiesAtAFreeTiltAndADropFromThePileItselfIsIgnored) {
    table.StartAndDeal(77);
    Card* upcard = table.DiscardCards().front();
    // Both start at 0, so the comparison after the loop holds as soon as one tilt differs from 0.
    float lowest = 0, highest = 0;
    // A copy, since each drop takes a card out of the hand while the loop runs.
    std::vector<Card*> hand = table.table.playerHand->GetCardsFromZone();
    for (Card* card : hand) {
        table.table.discardPile->OnDrop(card);
        EXPECT_EQ(card->transform().parent(), &table.table.cardHolder->transform());
        const float tilt = card->cardDestination.cardRotationZAngle;
        EXPECT_GE(tilt, -15.0f);
        EXPECT_LE(tilt, 15.0f);
        // No step has run yet: the card hangs under the card holder and the pile is only its
        // recorded destination.
        EXPECT_EQ(card->cardDestination.parentToReturnTo, &table.table.discardPile->gameObject());
        lowest = std::min(lowest, tilt);
        highest = std::max(highest, tilt);
    }
    EXPECT_LT(lowest, highest);

    // Neither dropping a card already on the pile nor dropping null may move the upcard or change
    // its parent.
    const engine::Vector3 before = upcard->transform().position();
    table.table.discardPile->OnDrop(upcard);
    table.table.discardPile->OnDrop(nullptr);
    EXPECT_EQ(upcard->transform().parent(), &table.table.discardPile->transform());
    EXPECT_EQ(upcard->transform().position(), before);
}

}  // namespace
