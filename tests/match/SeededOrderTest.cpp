/*
 * Checks that a seed leads to the same order of cards time after time. SeededOrder draws one key
 * per index from SubtractiveRandom and sorts the indices by key, and ReorderBySeed applies that
 * order to a vector. The last test covers the range of freshly drawn seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/RandomSource.h"
#include "match/GameData.h"
#include "match/SeededOrder.h"
#include "rules/SubtractiveRandom.h"
#include "table/Constants.h"
#include "tests/support/Permutation.h"

namespace {

}  // namespace

TEST(SeededOrderTest, SeededPermutationOfTenForSeedZero) {
    // A fixed result that catches any change to the generator or the sort. The leading 4 means
    // that the fifth key drawn is the smallest.
    EXPECT_EQ(SeededOrder(0, 10),
              (std::vector<int32_t>{4, 9, 7, 3, 5, 0, 2, 1, 6, 8}));
}

TEST(SeededOrderTest, SeededPermutationSortsIndicesByTheDrawnKeys) {
    for (int32_t seed : {0, 17, -5, 20240517, std::numeric_limits<int32_t>::min()}) {
        SubtractiveRandom generator(seed);
        std::vector<int32_t> keys;
        for (int i = 0; i < 52; ++i) keys.push_back(generator.Next());

        const std::vector<int32_t> order = SeededOrder(seed, 52);
        ASSERT_TRUE(IsPermutation(order, 52)) << seed;
        for (size_t i = 1; i < order.size(); ++i) {
            const int32_t before = keys[static_cast<size_t>(order[i - 1])];
            const int32_t after = keys[static_cast<size_t>(order[i])];
            // Keys must rise, and equal keys keep the lower index first, so the order is fully
            // determined even with ties.
            ASSERT_TRUE(before < after || (before == after && order[i - 1] < order[i])) << seed;
        }
    }
}

TEST(SeededOrderTest, SeededPermutationIsReproducibleAndSeedDependent) {
    EXPECT_EQ(SeededOrder(123, 52),
              SeededOrder(123, 52));
    // The sign of a seed makes no difference. The smallest int32_t has no positive counterpart and
    // gives the same order as the largest.
    EXPECT_EQ(SeededOrder(123, 52),
              SeededOrder(-123, 52));
    EXPECT_EQ(SeededOrder(std::numeric_limits<int32_t>::min(), 52),
              SeededOrder(std::numeric_limits<int32_t>::max(), 52));
    EXPECT_NE(SeededOrder(123, 52),
              SeededOrder(123 + Constants::SEED_INCREASE_STEP, 52));
}

TEST(SeededOrderTest, SeededPermutationOfSmallCounts) {
    EXPECT_TRUE(SeededOrder(5, 0).empty());
    EXPECT_TRUE(SeededOrder(5, -3).empty());
    EXPECT_EQ(SeededOrder(5, 1), std::vector<int32_t>{0});
}

TEST(SeededOrderTest, ReorderBySeedPlacesOldElementAtPermutationIndex) {
    const std::vector<std::string> original = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    const std::vector<int32_t> p = SeededOrder(0, 10);

    std::vector<std::string> once = original;
    ReorderBySeed(once, 0);
    for (size_t i = 0; i < once.size(); ++i) {
        // p[0] is 4, so "e" comes first.
        EXPECT_EQ(once[i], original[static_cast<size_t>(p[i])]);
    }

    std::vector<std::string> twice = once;
    ReorderBySeed(twice, 0);
    for (size_t i = 0; i < twice.size(); ++i) {
        // A second pass shuffles further and does not undo the first: twice[0] is once[4], which
        // is original[5], "f".
        EXPECT_EQ(twice[i], once[static_cast<size_t>(p[i])]);
    }

    std::vector<std::string> empty;
    ReorderBySeed(empty, 0);
    EXPECT_TRUE(empty.empty());
}

TEST(SeededOrderTest, NewGameSeedStaysBelowTodaysDateNumber) {
    // The date is packed as year * 10000 + month * 100 + day.
    EXPECT_EQ(GameData::DateNumber(2024, 5, 17), 20240517);
    engine::RandomSource draws;
    for (int i = 0; i < 200; ++i) {
        const int32_t seed = GameData::NewSeed(draws);
        // The bound only grows with the date, so reading it after the draw is safe.
        ASSERT_GE(seed, 0);
        ASSERT_LT(seed, GameData::TodayDateNumber());
    }
}
