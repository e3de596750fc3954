/*
 * Checks the path from a seed to a dealt deck: a seeded permutation of indexes, the deal built for
 * a seed, and the mapping between card numbers 0 to 51 and faces. The fixed orders for seed 0
 * matter because any change in the shuffle would give existing seeds a different deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "rules/DealOrder.h"
#include "table/CardTemplates.h"
#include "tests/rules/FaceList.h"

namespace {

TEST(DealOrderTest, SeededPermutationOfTenForSeedZero) {
    std::array<int32_t, 10> order{};
    std::array<int32_t, 10> keys{};
    ASSERT_TRUE(rules::SeededPermutation(0, order, keys));
    EXPECT_EQ(order, (std::array<int32_t, 10>{4, 9, 7, 3, 5, 0, 2, 1, 6, 8}));
}

TEST(DealOrderTest, KeysOfAnotherLengthAreRefused) {
    std::array<int32_t, 3> order{7, 7, 7};
    std::array<int32_t, 2> keys{};
    EXPECT_FALSE(rules::SeededPermutation(5, order, keys));
    // A refusal has to leave the output as it was, so the sevens survive.
    EXPECT_EQ(order, (std::array<int32_t, 3>{7, 7, 7}));
}

TEST(DealOrderTest, TheDealIsEveryCardOnceInTheSeedsOrder) {
    const auto deal = rules::DealOrder(0);
    EXPECT_EQ(Codes(std::span<const CardFace>(deal.data(), 2)), "3D JH");
    std::set<int32_t> numbers;
    // The set drops repeats, so a card dealt twice would leave fewer than 52 numbers.
    for (const CardFace& face : deal) numbers.insert(rules::CardNumber(face));
    EXPECT_EQ(numbers.size(), 52u);
    EXPECT_EQ(rules::DealOrder(-7), rules::DealOrder(7)) << "a negative seed acts as its size";
    // These seeds lie one GameData::IncreaseSeed step apart, so consecutive games must get
    // different deals.
    EXPECT_NE(rules::DealOrder(100000), rules::DealOrder(200000));
}

TEST(CardFaceTest, NumbersFollowTheTemplatesOrder) {
    const auto& templates = CardTemplates::All();
    ASSERT_EQ(templates.size(), 52u);
    for (int32_t number = 0; number < 52; ++number) {
        const CardFace face = *rules::FaceOfNumber(number);
        const auto& tmpl = templates[static_cast<size_t>(number)];
        EXPECT_EQ(face, (CardFace{tmpl.value, tmpl.color}));
        EXPECT_EQ(rules::CardNumber(face), number);
        // Template names start with the card number padded to two digits, such as "07", which ties
        // the name to the table position.
        EXPECT_EQ(tmpl.name.substr(0, 2), (number < 10 ? "0" : "") + std::to_string(number));
    }
    EXPECT_EQ(rules::FaceOfNumber(-1), std::nullopt);
    EXPECT_EQ(rules::FaceOfNumber(52), std::nullopt);
}

TEST(CardFaceTest, PointsAreTheRankHeldToOneToTen) {
    EXPECT_EQ(rules::CardPoints(Faces("AS").at(0)), 1);
    EXPECT_EQ(rules::CardPoints(Faces("5H").at(0)), 5);
    EXPECT_EQ(rules::CardPoints(Faces("TD").at(0)), 10);
    EXPECT_EQ(rules::CardPoints(Faces("JC").at(0)), 10);
    EXPECT_EQ(rules::CardPoints(Faces("KS").at(0)), 10);
}

}  // namespace
