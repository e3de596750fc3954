/*
 * Checks what a hand may declare, from the melds the rules find in it down to the suggested
 * discard. Each case runs one hand through OfferFor and compares the win type, the points before
 * and after the discard, and whether declaring is allowed. The win type alone is no permission: a
 * ten-card hand can report Gin and still be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/EndOffer.h"
#include "tests/rules/FaceList.h"

namespace {

struct OfferCase {
    std::string name;
    std::string hand;
    WinType winType;
    int32_t deadwood;
    int32_t knockScore;
    std::string discard;  // the highest unmatched card, "" for none
    bool canDeclare;
};

// Found by googletest through the parameter's namespace, so a failing case prints its hand instead
// of raw bytes.
void PrintTo(const OfferCase& c, std::ostream* out) {
    *out << c.hand;
}

class EndOfferCase : public testing::TestWithParam<OfferCase> {};

TEST_P(EndOfferCase, WhatTheHandMayDeclare) {
    const OfferCase& c = GetParam();
    const std::vector<CardFace> hand = Faces(c.hand);
    const rules::EndOffer offer = rules::OfferFor(hand);
    EXPECT_EQ(offer.winType, c.winType);
    EXPECT_EQ(offer.deadwood, c.deadwood);
    EXPECT_EQ(offer.knockScore, c.knockScore);
    // The discard is a position in the hand, negative when every card is melded, so it must be
    // tested before it is used as an index.
    EXPECT_EQ(offer.discard < 0 ? "" : rules::FaceCode(hand[static_cast<size_t>(offer.discard)]),
              c.discard);
    EXPECT_EQ(offer.canDeclare, c.canDeclare);
}

// A knock needs at most 10 points after the discard. In KnockForTwo the free cards 9S and 2S make
// 11, and dropping the Nine leaves 2.
INSTANTIATE_TEST_SUITE_P(
    EndOfferTest, EndOfferCase,
    testing::Values(
        // Deadwood 20: the King's discard leaves 10, a Nine's would leave 11.
        OfferCase{"KnockForTenWithAKing", "AC 2C 3C 5D 6D 7D 8D KS 8H AH AS", WinType::Knock, 20,
                  10, "KS", true},
        OfferCase{"NoKnockWithANineHighest", "AC 2C 3C 5D 6D 7D 8D 9S 8H 2S AH", WinType::Knock, 20,
                  11, "9S", false},
        OfferCase{"KnockForTwo", "AC 2C 3C 5D 6D 7D 9H TH JH 9S 2S", WinType::Knock, 11, 2, "9S",
                  true},
        OfferCase{"NoKnockWithTwentySixLeft", "AC 2C 3C 5D 6D 7D 4H 9S 9D 2S 2D", WinType::Knock,
                  26, 17, "9S", false},
        OfferCase{"GinWithOneCardWhateverItIs", "AC 2C 3C 5D 6D 7D 9H TH JH QH KS", WinType::Gin,
                  10, 0, "KS", true},
        OfferCase{"BigGinWithNone", "AC 2C 3C 5D 6D 7D 9H TH JH QH KH", WinType::BigGin, 0, 0, "",
                  true},
        OfferCase{"TenCardsNeverDeclare", "AC 2C 3C 5D 6D 7D 9H TH JH KS", WinType::Gin, 10, 0,
                  "KS", false},
        OfferCase{"TheFirstOfEqualRanksIsDiscarded", "AC 2C 3C 5D 6D 7D 9H TH JH KS KD",
                  WinType::Knock, 20, 10, "KS", true}),
    [](const testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

}  // namespace
