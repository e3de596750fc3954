// The deal on the built table, frame by frame: ten cards to each hand alternately at 0.15 s
// steps, the upcard at 3.15 s, the upcard offered when the deal ends at 3.45 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DeckOrder.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// The time is in seconds since the watch began; the destination is the object the card will belong
// to once it lands.
struct Departure {
    double time;
    Card* card;
    const engine::GameObject* destination;
};

// Every card that leaves the stock until the upcard is offered, with its time and where it
// flies; the time of the offer in `offeredAt`.
std::vector<Departure> WatchDeal(TableHarness& table, double& offeredAt) {
    std::vector<Departure> departures;
    // A card stays under the holder for as long as it flies, so the set lets each one be recorded
    // only on the first frame it is seen.
    std::set<const Card*> seen;
    const double start = table.now();
    // -1 means not offered yet. The loop also ends after 5 s, so a deal that stalls fails the test
    // instead of hanging it.
    offeredAt = -1;
    while (offeredAt < 0 && table.now() - start < 5) {
        // Steps first and looks afterwards, so each departure carries the time at the end of the
        // frame in which it showed up.
        table.Step();
        for (const engine::Transform* child : table.table.cardHolder->transform().children()) {
            Card* card = child->gameObject().GetComponent<Card>();
            if (card == nullptr || !seen.insert(card).second) continue;
            departures.push_back(
                {table.now() - start, card, card->cardDestination.parentToReturnTo});
        }
        // Read after the cards of the same frame, so none that left in it is lost when the loop
        // ends.
        if (table.phase() == GamePhase::PassTakeDiscard) offeredAt = table.now() - start;
    }
    return departures;
}

}  // namespace

TEST(TableDealTest, DealsInSeedOrderAtTheDealPaceAndOffersTheUpcardAtItsEnd) {
    // Times are seen only at frame ends, so half a frame allows the nearest frame and no other.
    constexpr double kHalfFrame = TableHarness::kFrame / 2;
    for (const bool playerStarts : {true, false}) {
        SCOPED_TRACE(playerStarts ? "the human starts" : "the bot starts");
        TableHarness table;
        table.StartGame(7, playerStarts);
        // Copied before any frame is stepped; the deal must then follow this list from the front.
        const std::vector<Card*> pool = table.table.deck->cardsPool;
        double offeredAt = -1;
        const std::vector<Departure> departures = WatchDeal(table, offeredAt);

        // Ten cards for each hand and the upcard.
        ASSERT_EQ(departures.size(), 21u);
        const engine::GameObject* firstHand = playerStarts
                                                  ? &table.table.playerHand->gameObject()
                                                  : &table.table.opponentHand->gameObject();
        const engine::GameObject* secondHand = playerStarts
                                                   ? &table.table.opponentHand->gameObject()
                                                   : &table.table.playerHand->gameObject();
        for (size_t k = 0; k < departures.size(); ++k) {
            SCOPED_TRACE("card " + std::to_string(k));
            // Card 0 leaves at 0.15 s, card 19 at 3.00 s and the upcard, k = 20, at 21 * 0.15 =
            // 3.15 s.
            EXPECT_NEAR(departures[k].time, 0.15 * static_cast<double>(k + 1), kHalfFrame);
            EXPECT_EQ(departures[k].card, pool[k]);
            // Even cards go to whoever starts and odd ones to the other; k = 20 is even as well,
            // so the pile has to be tested first.
            const engine::GameObject* expected = k == 20 ? &table.table.discardPile->gameObject()
                                                         : (k % 2 == 0 ? firstHand : secondHand);
            EXPECT_EQ(departures[k].destination, expected);
        }
        EXPECT_NEAR(offeredAt, 3.45, kHalfFrame);
        EXPECT_EQ(table.current(), playerStarts ? table.human() : table.bot());

        // The zones are counted only once the table has come to rest.
        ASSERT_TRUE(table.Settle());
        EXPECT_EQ(table.PlayerCards().size(), 10u);
        EXPECT_EQ(table.BotCards().size(), 10u);
        ASSERT_EQ(table.DiscardCards().size(), 1u);
        EXPECT_EQ(table.DiscardCards()[0], pool[20]);
        // The upcard lies straight, whereas a card discarded by a player may be tilted.
        EXPECT_FLOAT_EQ(table.DiscardCards()[0]->transform().localEulerAngles().z, 0);
        EXPECT_EQ(table.StockCards().size(), 31u);
        // Of 52 cards 21 are gone, which leaves pool[21] to pool[51]. The deal took them from the
        // front, so the last of the pool ends the stock list.
        EXPECT_EQ(table.StockCards().back(), pool[51]);
        EXPECT_EQ(table.table.stockCountText->text, "31");
        for (const Card* card : table.PlayerCards()) EXPECT_FALSE(card->isReversed());
        for (const Card* card : table.BotCards()) EXPECT_TRUE(card->isReversed());
        EXPECT_FALSE(table.DiscardCards()[0]->isReversed());
    }
}

TEST(TableDealTest, ThePoolIsTheSeededOrderOfTheRoundSeed) {
    TableHarness table;
    table.StartGame(-5);
    // The controller advances the game's seed once before the first round.
    std::vector<Card*> canonical = table.table.deck->cardsPool;
    // Sorting by card ID gives a starting order that does not depend on the shuffle under test.
    std::sort(canonical.begin(), canonical.end(),
              [](const Card* a, const Card* b) { return a->cardID() < b->cardID(); });
    // The round seed is -5 + 100000 = 99995; shuffling the sorted cards with it must give the pool
    // again.
    EXPECT_EQ(TableHarness::Codes(table.table.deck->cardsPool),
              TableHarness::Codes(DeckOrder::ShuffleFromSeed(-5 + 100000, canonical)));
}
