/*
 * Checks a cache bounded by entry count and by total cost, which drops the least recently used
 * entries first. The fixture's release callback appends each dropped value to a list, so the tests
 * see both what went and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LruCache.h"

using engine::LruCache;

namespace {

class LruCacheTest : public ::testing::Test {
protected:
    std::vector<int> evicted;
    LruCache<std::string, int> Make(size_t entries, size_t cost) {
        // The callback captures the fixture, so a cache must not outlive it.
        return LruCache<std::string, int>(entries, cost, [this](int& v) { evicted.push_back(v); });
    }
};

TEST_F(LruCacheTest, EvictsLeastRecentlyUsedBeyondTheEntryBound) {
    auto cache = Make(2, 1000);
    cache.Insert("a", 1, 1);
    cache.Insert("b", 2, 1);
    ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
    cache.Insert("c", 3, 1);
    EXPECT_EQ(evicted, std::vector<int>{2});
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(*cache.Find("c"), 3);
}

TEST_F(LruCacheTest, EvictsUntilTheCostFits) {
    auto cache = Make(100, 10);
    cache.Insert("a", 1, 4);
    cache.Insert("b", 2, 4);
    cache.Insert("c", 3, 2);  // exactly at the bound: nothing goes
    EXPECT_TRUE(evicted.empty());
    cache.Insert("d", 4, 5);
    // Adding 5 to 10 gives 15; dropping "a" leaves 11, still too much, and dropping "b" leaves 7.
    EXPECT_EQ(evicted, (std::vector<int>{1, 2}));
    EXPECT_EQ(cache.totalCost(), 7u);
    // An entry over the bound on its own still stays: it is about to be drawn.
    cache.Insert("huge", 5, 50);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.Find("huge"), 5);
}

TEST_F(LruCacheTest, ReplacingAKeyReleasesTheOldValueAndCost) {
    auto cache = Make(10, 100);
    cache.Insert("a", 1, 30);
    cache.Insert("a", 2, 5);
    EXPECT_EQ(evicted, std::vector<int>{1});
    EXPECT_EQ(cache.totalCost(), 5u);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(LruCacheTest, ClearAndDestructionReleaseEverything) {
    {
        auto cache = Make(10, 100);
        cache.Insert("a", 1, 1);
        cache.Insert("b", 2, 1);
        // Erasing also runs the callback, once; the other value is released when the cache leaves
        // the scope.
        EXPECT_TRUE(cache.Erase("a"));
        EXPECT_FALSE(cache.Erase("a"));
    }
    EXPECT_EQ(evicted, (std::vector<int>{1, 2}));
}

}  // namespace
