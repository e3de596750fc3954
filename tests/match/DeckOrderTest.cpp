/*
 * Checks how a seed or an array of ids becomes an order of cards. The given list is first sorted
 * by object name into a canonical order, and cards are then picked from it by index, so the list's
 * earlier arrangement has no effect. Each test gets its own scene and pool, and LogCapture shows
 * whether a bad input was reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "match/DeckOrder.h"
#include "match/SeededOrder.h"
#include "table/Card.h"
#include "table/CardTemplates.h"

namespace {

using engine::LogLevel;

class DeckOrderTest : public ::testing::Test {
protected:
    engine::Scene scene;
    // Must stay below scene: members are initialised in order of declaration, and this one creates
    // its cards there.
    std::vector<Card*> pool = CardTemplates::CreateCardObjects(scene, nullptr);

    static std::vector<int32_t> Ids(const std::vector<Card*>& cards) {
        std::vector<int32_t> ids;
        for (const Card* card : cards) ids.push_back(card->cardID());
        return ids;
    }
};

TEST_F(DeckOrderTest, AnOrderDependsOnlyOnTheSeed) {
    std::vector<Card*> reversed(pool.rbegin(), pool.rend());
    std::vector<Card*> shuffled = pool;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(99));

    for (const int32_t seed : {0, 100000, -7, 2147483647}) {
        // Drawn indices can be compared with card ids only because the card at canonical index i
        // has id i.
        const std::vector<int32_t> expected = SeededOrder(seed, 52);
        const std::vector<Card*> fromCanonical = DeckOrder::ShuffleFromSeed(seed, pool);
        EXPECT_EQ(Ids(fromCanonical), expected) << seed;
        EXPECT_EQ(DeckOrder::ShuffleFromSeed(seed, reversed), fromCanonical) << seed;
        EXPECT_EQ(DeckOrder::ShuffleFromSeed(seed, shuffled), fromCanonical) << seed;
    }
    // Without this, an order that ignored the seed could go unnoticed among the list comparisons.
    EXPECT_NE(DeckOrder::ShuffleFromSeed(0, pool), DeckOrder::ShuffleFromSeed(100000, pool));
}

TEST_F(DeckOrderTest, CanonicalOrderIsByNameCharacterByCharacterAndStable) {
    engine::LogCapture quiet;  // the twin has no marker
    std::vector<Card*> cards = {pool[12], pool[3], pool[40]};
    // Same name as pool[3] but later in the list, so only a stable sort is sure to leave it
    // second.
    engine::GameObject* twin = scene.CreateGameObject(pool[3]->gameObject().name());
    cards.push_back(twin->AddComponent<Card>(CardValue::Four, CardColor::clubs));
    const std::vector<Card*> sorted = DeckOrder::CanonicalOrder(cards);
    EXPECT_EQ(sorted, (std::vector<Card*>{pool[3], cards[3], pool[12], pool[40]}));
}

TEST_F(DeckOrderTest, PicksTheCanonicalCardAtEachIndex) {
    // Id 2 picks pool[30], 0 picks pool[2] and 1 picks pool[9]; 77 is in fourth place, which three
    // cards never reach.
    const std::vector<Card*> cards = {pool[9], pool[2], pool[30]};  // canonical: 2, 9, 30
    engine::LogCapture log;
    // Ids beyond the number of cards are not read.
    EXPECT_EQ(DeckOrder::SortCardsByIDArray({2, 0, 1, 77}, cards),
              (std::vector<Card*>{pool[30], pool[2], pool[9]}));
    EXPECT_TRUE(DeckOrder::SortCardsByIDArray({}, {}).empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeckOrderTest, AnUnusableIdArrayIsLoggedAndTheSortedListReturned) {
    const std::vector<Card*> cards = {pool[9], pool[2], pool[30]};
    const std::vector<Card*> canonical = {pool[2], pool[9], pool[30]};
    // In turn: too few ids, an index past the end, a negative one, and a repeated one.
    const std::vector<std::vector<int32_t>> bad = {{2, 0}, {0, 3, 1}, {0, -1, 2}, {1, 1, 0}};
    for (const auto& ids : bad) {
        engine::LogCapture log;
        EXPECT_EQ(DeckOrder::SortCardsByIDArray(ids, cards), canonical);
        EXPECT_EQ(log.Texts(LogLevel::Exception).size(), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(DeckOrderTest, AnEmptyEntryFailsBeforeSortingAndLeavesTheListAsItWas) {
    const std::vector<Card*> cards = {pool[9], nullptr, pool[2]};
    engine::LogCapture log;
    // The ids are valid, so the null entry alone causes the failure; the cards come back in the
    // order given, not sorted.
    EXPECT_EQ(DeckOrder::SortCardsByIDArray({0, 1, 2}, cards), cards);
    EXPECT_EQ(log.Texts(LogLevel::Exception).size(), 1u);
}

}  // namespace
