/*
 * Checks picking, removing and shuffling at random on plain standard containers. As the results
 * vary from run to run, the tests assert what must hold for each single draw, or repeat the draw
 * until a miss by chance is practically impossible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/ShuffleListExtensions.h"

namespace {

// Turns the thrown error into text that EXPECT_EQ can compare. A call that returns normally gives
// a text of its own and so fails the comparison; an exception of another type passes through.
template <class Fn>
std::string OutOfRangeMessage(Fn&& call) {
    try {
        call();
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return "no exception";
}

}  // namespace

TEST(ShuffleListExtensionsTest, EmptyListsFailWithTheirMessages) {
    std::vector<int> empty;
    EXPECT_EQ(OutOfRangeMessage([&] { ShuffleListExtensions::RandomItem(empty); }),
              "Cannot select a random item from an empty list");
    EXPECT_EQ(OutOfRangeMessage([&] { ShuffleListExtensions::RemoveRandom(empty); }),
              "Cannot remove a random item from an empty list");
}

TEST(ShuffleListExtensionsTest, RemoveRandomTakesOutExactlyTheReturnedElement) {
    std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    std::set<std::string> removed;
    while (!list.empty()) {
        const size_t before = list.size();
        const std::string item = ShuffleListExtensions::RemoveRandom(list);
        ASSERT_EQ(list.size(), before - 1);
        // A count of zero proves the removal only because the five elements differ.
        ASSERT_EQ(std::count(list.begin(), list.end(), item), 0);
        removed.insert(item);
    }
    EXPECT_EQ(removed, (std::set<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(ShuffleListExtensionsTest, RandomItemReachesEveryElement) {
    const std::deque<int> list = {10, 20, 30};
    std::set<int> seen;
    // A given value is missed in all 300 draws with a chance of (2/3)^300.
    for (int i = 0; i < 300; ++i) seen.insert(ShuffleListExtensions::RandomItem(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

TEST(ShuffleListExtensionsTest, ShuffleKeepsTheElementsAndMovesThem) {
    const std::vector<int> original = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int unchanged = 0;
    for (int i = 0; i < 50; ++i) {
        std::vector<int> list = original;
        ShuffleListExtensions::Shuffle(list);
        // Checked on every round, so a lost or doubled element fails at once.
        ASSERT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
        if (list == original) ++unchanged;
    }
    // One order in 3628800 is the original; fifty in a row would mean no shuffling at all.
    EXPECT_LT(unchanged, 50);

    std::vector<int> empty;
    ShuffleListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}
