/*
 * Checks the random draws a scene or any other owner takes from a source: the bounds of whole and
 * float ranges, the chances of a decision, shuffles and seeding. Unseeded sources are judged by
 * counts over thousands of draws, with limits wide enough that chance alone hardly ever fails
 * them; seeded ones are compared draw for draw. Drawing moves a source on, so two lists of draws
 * match only when both start at the same point of the same sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <span>
#include <vector>

#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "tests/support/Permutation.h"

using engine::RandomSource;

namespace {

// With a million possible values per draw, two unrelated lists are practically certain to differ,
// which the checks for unequal draws depend on.
std::vector<int> Draws(RandomSource& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Range(0, 1000000));
    return out;
}

}  // namespace

TEST(RandomSourceTest, IntegerDrawExcludesTheUpperBound) {
    RandomSource random;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(3, 8);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 8);
        seen.insert(value);
    }
    // 3, 4, 5, 6 and 7 must all have turned up, the largest being one below the upper bound.
    EXPECT_EQ(seen.size(), 5u);
    // With nothing to choose from, the first argument comes back: 4 for the empty range, 9 for the
    // reversed one.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
}

TEST(RandomSourceTest, FloatDrawStaysWithinBothBounds) {
    RandomSource random;
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lowest = 10.0f;
    float highest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float value = random.Range(1.5f, 4.0f);
        ASSERT_GE(value, 1.5f);
        // The upper bound itself is allowed here, unlike in the whole-number overload.
        ASSERT_LE(value, 4.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Spread over the range, not stuck at one value.
    EXPECT_LT(lowest, 2.0f);
    EXPECT_GT(highest, 3.5f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomSourceTest, DecisionChancesAtTheEdges) {
    RandomSource random;
    constexpr int kTrials = 20000;
    int zeroChanceHits = 0;
    int coinHits = 0;
    for (int i = 0; i < kTrials; ++i) {
        ASSERT_TRUE(random.Decision(100.0f));
        ASSERT_TRUE(random.Decision(250.0f));
        ASSERT_FALSE(random.Decision(-1.0f));
        // A chance of 0 can still hit, at 20000 / 101 or about 198 times; a negative chance is
        // what gives a sure no.
        if (random.Decision(0.0f)) ++zeroChanceHits;
        if (random.Decision()) ++coinHits;
    }
    // Expected about 198 (1 in 101) and 10000; the bounds are many deviations wide.
    EXPECT_GT(zeroChanceHits, 60);
    EXPECT_LT(zeroChanceHits, 400);
    EXPECT_GT(coinHits, 9000);
    EXPECT_LT(coinHits, 11000);
}

TEST(RandomSourceTest, ShufflesKeepTheElementsAndSpreadThem) {
    RandomSource random;
    constexpr int kTrials = 4000;
    std::array<int, 4> firstElementCounts{};
    for (int i = 0; i < kTrials; ++i) {
        std::vector<int32_t> list = Identity(4);
        random.Shuffle(list);
        ASSERT_TRUE(IsPermutation(list, 4));
        // The element serves as an index, which the permutation check above keeps within the
        // array.
        ++firstElementCounts[static_cast<size_t>(list[0])];
    }
    // Each value should lead about 1000 times.
    for (int count : firstElementCounts) {
        // The standard deviation is about 27, so a count 300 away from 1000 points to a biased
        // shuffle.
        EXPECT_GT(count, 700);
        EXPECT_LT(count, 1300);
    }
}

TEST(RandomSourceTest, ShufflesAcceptEmptyAndSingleCollectionsAndSpans) {
    RandomSource random;
    std::vector<int32_t> empty;
    random.Shuffle(empty);
    EXPECT_TRUE(empty.empty());

    std::vector<int32_t> single = {7};
    random.Shuffle(single);
    EXPECT_EQ(single, std::vector<int32_t>{7});

    std::array<int32_t, 6> fixed = {0, 1, 2, 3, 4, 5};
    random.Shuffle(std::span<int32_t>(fixed));
    EXPECT_TRUE(IsPermutation(std::vector<int32_t>(fixed.begin(), fixed.end()), 6));
}

TEST(RandomSourceTest, ASeedGivesTheSameDrawsAndUnseedingEndsThem) {
    RandomSource first;
    RandomSource second;
    EXPECT_FALSE(first.seeded());
    first.Seed(41);
    second.Seed(41);
    EXPECT_TRUE(first.seeded());
    const std::vector<int> drawn = Draws(first, 50);
    EXPECT_EQ(Draws(second, 50), drawn);

    second.Seed(42);
    EXPECT_NE(Draws(second, 50), drawn);

    first.Seed(41);
    // Seeding with 41 again would repeat the drawn list, so the difference below comes from the
    // unseeding.
    first.Unseed();
    EXPECT_FALSE(first.seeded());
    EXPECT_NE(Draws(first, 50), drawn);
}

TEST(RandomSourceTest, EachSceneDrawsItsOwnSequence) {
    // Drawing from one scene between the draws of another changes nothing for either.
    engine::Scene alone;
    alone.random().Seed(7);
    const std::vector<int> expected = Draws(alone.random(), 40);

    engine::Scene left;
    engine::Scene right;
    left.random().Seed(7);
    right.random().Seed(7);
    std::vector<int> fromLeft;
    for (int i = 0; i < 40; ++i) {
        fromLeft.push_back(left.random().Range(0, 1000000));
        // The same seed and extra draws of both types: a generator shared by the scenes would
        // shift the left one's numbers from its second draw on.
        right.random().Range(0, 1000000);
        right.random().Range(0.0f, 1.0f);
    }
    EXPECT_EQ(fromLeft, expected);
}
