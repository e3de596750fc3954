/*
 * Pins shared constants and the enumerators' names and numbers to literals, so that a shifted
 * table entry or a renumbered enumerator fails here; no scene is built.
 */
#include <gtest/gtest.h>

#include <set>

#include "rules/Enumerations.h"
#include "table/Constants.h"

TEST(ConstantsTest, NicknamesAreSixtyOneDistinctNonEmptyNames) {
    // The set swallows duplicates, so a name repeated in place of another lowers the size to 60.
    const std::set<std::string> distinct(Constants::namesArray.begin(),
                                         Constants::namesArray.end());
    EXPECT_EQ(distinct.size(), 61u);
    EXPECT_EQ(distinct.count(""), 0u);
}

TEST(ConstantsTest, StructuredEntriesHoldTheirValues) {
    EXPECT_EQ(Constants::vectorZoom, engine::Vector3(1.1f, 1.1f, 0.0f));
    EXPECT_EQ(Constants::cardSize, engine::Vector2(190.0f, 271.25f));
    EXPECT_EQ(Constants::invisibleColor, engine::Color(0, 0, 0, 0));
    // Channels are stored as fractions of one; the tolerant compare allows for rounding in 179 /
    // 255.
    EXPECT_FLOAT_EQ(Constants::sequenceColors[0].g, 179.0f / 255.0f);
    EXPECT_FLOAT_EQ(Constants::sequenceColors[3].r, 1.0f);
    EXPECT_FLOAT_EQ(Constants::disabledCardColor.r, 88.0f / 255.0f);
    const engine::Quaternion identity = Constants::quaternionIdentity;
    EXPECT_EQ(identity.w, 1.0f);
    EXPECT_EQ(identity.x + identity.y + identity.z, 0.0f);
}

TEST(EnumerationsTest, NamesAreTheEnumeratorNames) {
    EXPECT_EQ(ToString(CardColor::hearts), "hearts");
    EXPECT_EQ(ToString(CardColor::clubs), "clubs");
    EXPECT_EQ(ToString(CardValue::Queen), "Queen");
    EXPECT_EQ(ToString(CardValue::Ace), "Ace");
    EXPECT_EQ(ToString(WinType::BigGin), "BigGin");
    EXPECT_EQ(ToString(GamePhase::CardsDealing), "CardsDealing");
    EXPECT_EQ(ToString(SequenceVerticalPosition::Down), "Down");
    // King is 13, so 14 names no enumerator, and the result is an empty string instead of a
    // failure.
    EXPECT_EQ(ToString(static_cast<CardValue>(14)), "");
}

TEST(EnumerationsTest, StoredValuesAreFixed) {
    // Renumbering one of these breaks the match even when its name stays the same.
    EXPECT_EQ(static_cast<int32_t>(CardValue::King), 13);
    EXPECT_EQ(static_cast<int32_t>(CardColor::spades), 3);
    EXPECT_EQ(static_cast<int32_t>(GamePhase::CardsDealing), 6);
    EXPECT_EQ(static_cast<int32_t>(GameAction::RedrawConfirm), 10);
    EXPECT_EQ(static_cast<int32_t>(WinType::Undercut), 3);
}
