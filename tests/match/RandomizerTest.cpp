/*
 * Checks two kinds of randomness. Seeded orders must be exact and repeatable, so they are compared
 * with a fixed list or with an order worked out again from the generator's keys. Free draws cannot
 * be predicted, so they are repeated hundreds or thousands of times and checked for their range on
 * each draw and for their spread at the end, with bounds wide enough that chance alone practically
 * never fails them. The name draw also depends on a static last name, which its test sets first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "match/Randomizer.h"
#include "rules/SubtractiveRandom.h"
#include "table/Constants.h"

namespace {

// The numbers 0 to count - 1 in order. The count must not be negative, as the cast would turn it
// into a huge size.
std::vector<int32_t> Identity(int32_t count) {
    std::vector<int32_t> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Sorts its own copy and compares it with the identity, which catches gaps, repeats and a wrong
// length at once: {0, 2, 2} stays as it is and differs from {0, 1, 2}.
bool IsPermutation(std::vector<int32_t> values, int32_t count) {
    std::sort(values.begin(), values.end());
    return values == Identity(count);
}

}  // namespace

// A fixed result that pins both the generator and the sorting: index 4 drew the smallest key and
// index 8 the largest. A change in either would give existing seeds other decks.
TEST(RandomizerTest, SeededPermutationOfTenForSeedZero) {
    EXPECT_EQ(Randomizer::GetRandomDeckFromSeed(0, 10),
              (std::vector<int32_t>{4, 9, 7, 3, 5, 0, 2, 1, 6, 8}));
}

TEST(RandomizerTest, SeededPermutationSortsIndicesByTheDrawnKeys) {
    // The last seed is the one int32_t value whose magnitude does not fit in the type.
    for (int32_t seed : {0, 17, -5, 20240517, std::numeric_limits<int32_t>::min()}) {
        SubtractiveRandom generator(seed);
        std::vector<int32_t> keys;
        // Key i belongs to index i, so the keys must come from a fresh generator and in this
        // order.
        for (int i = 0; i < 52; ++i) keys.push_back(generator.Next());

        const std::vector<int32_t> order = Randomizer::GetRandomDeckFromSeed(seed, 52);
        ASSERT_TRUE(IsPermutation(order, 52)) << seed;
        for (size_t i = 1; i < order.size(); ++i) {
            const int32_t before = keys[static_cast<size_t>(order[i - 1])];
            const int32_t after = keys[static_cast<size_t>(order[i])];
            // Equal keys must keep their indices ascending, so the order is fully determined even
            // on a tie.
            ASSERT_TRUE(before < after || (before == after && order[i - 1] < order[i])) << seed;
        }
    }
}

// The sign of a seed does not matter, and the smallest int32_t counts as the largest one. A seed
// moved on by the increase step must still give another order.
TEST(RandomizerTest, SeededPermutationIsReproducibleAndSeedDependent) {
    EXPECT_EQ(Randomizer::GetRandomDeckFromSeed(123, 52),
              Randomizer::GetRandomDeckFromSeed(123, 52));
    EXPECT_EQ(Randomizer::GetRandomDeckFromSeed(123, 52),
              Randomizer::GetRandomDeckFromSeed(-123, 52));
    EXPECT_EQ(Randomizer::GetRandomDeckFromSeed(std::numeric_limits<int32_t>::min(), 52),
              Randomizer::GetRandomDeckFromSeed(std::numeric_limits<int32_t>::max(), 52));
    EXPECT_NE(Randomizer::GetRandomDeckFromSeed(123, 52),
              Randomizer::GetRandomDeckFromSeed(123 + Constants::SEED_INCREASE_STEP, 52));
}

// A count of zero or below gives an empty order instead of an error.
TEST(RandomizerTest, SeededPermutationOfSmallCounts) {
    EXPECT_TRUE(Randomizer::GetRandomDeckFromSeed(5, 0).empty());
    EXPECT_TRUE(Randomizer::GetRandomDeckFromSeed(5, -3).empty());
    EXPECT_EQ(Randomizer::GetRandomDeckFromSeed(5, 1), std::vector<int32_t>{0});
}

// The permutation for seed 0 starts 4, 9, 7, so the first pass begins with "e", "j", "h". The
// second pass applies the same permutation to that result: its first element is once[4], which is
// original[5], or "f".
TEST(RandomizerTest, ShuffleArrayFromSeedPlacesOldElementAtPermutationIndex) {
    const std::vector<std::string> original = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    const std::vector<int32_t> p = Randomizer::GetRandomDeckFromSeed(0, 10);

    std::vector<std::string> once = original;
    Randomizer::ShuffleArrayFromSeed(once, 0);
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i], original[static_cast<size_t>(p[i])]);
    }

    std::vector<std::string> twice = once;
    Randomizer::ShuffleArrayFromSeed(twice, 0);
    for (size_t i = 0; i < twice.size(); ++i) {
        EXPECT_EQ(twice[i], once[static_cast<size_t>(p[i])]);
    }

    std::vector<std::string> empty;
    Randomizer::ShuffleArrayFromSeed(empty, 0);
    EXPECT_TRUE(empty.empty());
}

TEST(RandomizerTest, IntegerDrawExcludesTheUpperBound) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Randomizer::GetRandomNumber(3, 8);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 8);
        seen.insert(value);
    }
    // All of 3, 4, 5, 6 and 7 turned up.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Randomizer::GetRandomNumber(4, 4), 4);
    // With equal or reversed bounds the first argument comes back.
    EXPECT_EQ(Randomizer::GetRandomNumber(9, 2), 9);
}

TEST(RandomizerTest, FloatDrawStaysWithinBothBounds) {
    // Both start values lie outside 1.5 to 4.0 on the far side, so the first draw replaces them.
    float lowest = 10.0f;
    float highest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float value = Randomizer::GetRandomNumber(1.5f, 4.0f);
        ASSERT_GE(value, 1.5f);
        ASSERT_LE(value, 4.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Spread over the range, not stuck at one value.
    EXPECT_LT(lowest, 2.0f);
    EXPECT_GT(highest, 3.5f);
    EXPECT_EQ(Randomizer::GetRandomNumber(2.0f, 2.0f), 2.0f);
}

// A chance of 100 or more always succeeds and a negative one never does, but zero still wins now
// and then, as when a whole number from 0 to 100 only has to be at most the chance: 20000 / 101 is
// about 198.
TEST(RandomizerTest, DecisionChancesAtTheEdges) {
    constexpr int kTrials = 20000;
    int zeroChanceHits = 0;
    int coinHits = 0;
    for (int i = 0; i < kTrials; ++i) {
        ASSERT_TRUE(Randomizer::GetRandomDecision(100.0f));
        ASSERT_TRUE(Randomizer::GetRandomDecision(250.0f));
        ASSERT_FALSE(Randomizer::GetRandomDecision(-1.0f));
        if (Randomizer::GetRandomDecision(0.0f)) ++zeroChanceHits;
        if (Randomizer::GetRandomDecision()) ++coinHits;
    }
    // Expected about 198 (1 in 101) and 10000; the bounds are many deviations wide.
    EXPECT_GT(zeroChanceHits, 60);
    EXPECT_LT(zeroChanceHits, 400);
    EXPECT_GT(coinHits, 9000);
    EXPECT_LT(coinHits, 11000);
}

TEST(RandomizerTest, RandomNameNeverRepeatsTheLastOneAndComesFromTheList) {
    const std::set<std::string> names(Constants::namesArray.begin(), Constants::namesArray.end());
    // Sets the static last name to a known one, so that the very first draw is checked for a
    // repeat too.
    Randomizer::lastUsedBotName = Constants::namesArray[0];
    std::string previous = Constants::namesArray[0];
    std::set<std::string> seen;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = Randomizer::GetRandomName();
        ASSERT_NE(name, previous);
        ASSERT_EQ(names.count(name), 1u) << name;
        ASSERT_EQ(Randomizer::lastUsedBotName, name);
        seen.insert(name);
        previous = name;
    }
    EXPECT_EQ(seen.size(), names.size());
}

TEST(RandomizerTest, RandomSeedStaysBelowTodaysDateNumber) {
    // Year * 10000 + month * 100 + day.
    EXPECT_EQ(Randomizer::DateNumber(2024, 5, 17), 20240517);
    for (int i = 0; i < 200; ++i) {
        const int32_t seed = Randomizer::GetRandomSeed();
        // The bound only grows with the date, so reading it after the draw is safe.
        ASSERT_GE(seed, 0);
        ASSERT_LT(seed, Randomizer::TodayDateNumber());
    }
}

TEST(RandomizerTest, DailyOrderIsTheSeededOrderOfTodaysDate) {
    const int32_t before = Randomizer::TodayDateNumber();
    const std::vector<int32_t> daily = Randomizer::GetDailyUniqueCardOrder();
    // Around midnight the order may belong to either date, so the comparison is given up.
    if (before != Randomizer::TodayDateNumber()) GTEST_SKIP() << "the date changed meanwhile";
    EXPECT_EQ(daily, Randomizer::GetRandomDeckFromSeed(before, 52));
}

TEST(RandomizerTest, FreeShufflesKeepTheElementsAndSpreadThem) {
    constexpr int kTrials = 4000;
    // Row 0 counts for ShuffleList, row 1 for ShuffleArray; the column is the value that came
    // first.
    std::array<std::array<int, 4>, 2> firstElementCounts{};
    for (int i = 0; i < kTrials; ++i) {
        std::vector<int32_t> list = Identity(4);
        Randomizer::ShuffleList(list);
        ASSERT_TRUE(IsPermutation(list, 4));
        ++firstElementCounts[0][static_cast<size_t>(list[0])];

        std::vector<int32_t> array = Identity(4);
        Randomizer::ShuffleArray(array);
        ASSERT_TRUE(IsPermutation(array, 4));
        ++firstElementCounts[1][static_cast<size_t>(array[0])];
    }
    // Each value should lead about 1000 times.
    for (const auto& counts : firstElementCounts) {
        for (int count : counts) {
            // The standard deviation is about 27 (the root of 4000 * 1/4 * 3/4), so 300 either way
            // is some eleven deviations.
            EXPECT_GT(count, 700);
            EXPECT_LT(count, 1300);
        }
    }
}

TEST(RandomizerTest, FreeShufflesAcceptEmptyAndSingleCollectionsAndSpans) {
    std::vector<int32_t> empty;
    Randomizer::ShuffleList(empty);
    Randomizer::ShuffleArray(empty);
    EXPECT_TRUE(empty.empty());

    std::vector<int32_t> single = {7};
    Randomizer::ShuffleList(single);
    Randomizer::ShuffleArray(single);
    EXPECT_EQ(single, std::vector<int32_t>{7});

    std::array<int32_t, 6> fixed = {0, 1, 2, 3, 4, 5};
    // The span is only a view, so the shuffle works on the fixed array in place.
    Randomizer::ShuffleArray(std::span<int32_t>(fixed));
    EXPECT_TRUE(IsPermutation(std::vector<int32_t>(fixed.begin(), fixed.end()), 6));
}
