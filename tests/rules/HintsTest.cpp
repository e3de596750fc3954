// The hints: the discard that leaves the least deadwood, checked against trying every discard
// of thousands of dealt hands, and whether the pile's top card would complete or extend a meld.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/DealOrder.h"
#include "rules/Hints.h"
#include "rules/Melds.h"
#include "tests/rules/FaceList.h"

namespace {

int32_t Deadwood(const std::vector<CardFace>& cards) {
    rules::MeldSplit split;
    EXPECT_TRUE(rules::FindMelds(cards, split));
    return split.deadwoodPoints;
}

struct DiscardCase {
    std::string name;
    std::string hand;
    std::string barred;
    std::string discard;
    int32_t deadwoodAfter;
};

void PrintTo(const DiscardCase& c, std::ostream* out) {
    *out << c.name;
}

class BestDiscardCase : public testing::TestWithParam<DiscardCase> {};

TEST_P(BestDiscardCase, SuggestsTheCardThatLeavesTheLeastDeadwood) {
    const DiscardCase& c = GetParam();
    std::optional<CardFace> barred;
    if (!c.barred.empty()) barred = Faces(c.barred).front();
    const auto hint = rules::BestDiscard(Faces(c.hand), barred);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(rules::FaceCode(hint->card), c.discard);
    EXPECT_EQ(hint->deadwoodAfter, c.deadwoodAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestDiscardCase,
    testing::Values(
        // The king alone is the highest card outside the melds.
        DiscardCase{"TheHighestLooseCard", "AC 2C 3C 5D 6D 7D 9H 9S 9D 4H KS", "", "KS", 4},
        // Throwing the loose king beats breaking a meld of low cards.
        DiscardCase{"NotFromAMeld", "AC 2C 3C 4C 5D 6D 7D 2H 2S 2D KS", "", "KS", 0},
        // The queen just taken may not go back: the next best is the jack.
        DiscardCase{"NotTheCardJustTaken", "AC 2C 3C 5D 6D 7D 9H 9S 9D JH QS", "QS", "JH", 10},
        // Equal deadwood either way (two kings): the higher card number goes.
        DiscardCase{"TieGoesToTheHigherCardNumber", "AC 2C 3C 5D 6D 7D 9H 9S 9D KC KS", "",
                    "KS", 10},
        // Four of a kind and a run share the seven: dropping the lone eight leaves both melds.
        DiscardCase{"KeepsTheSharedCardsMelded", "7C 7D 7H 7S 4S 5S 6S AH AD AC 8C", "", "8C",
                    0}),
    [](const testing::TestParamInfo<DiscardCase>& info) { return info.param.name; });

// Eleven-card hands from seeded deals, and a barred card now and then: no discard leaves less
// deadwood than the suggested one, and the suggestion is one of the hand's allowed cards.
TEST(HintsTest, BestDiscardMatchesTryingEveryDiscardOfThousandsOfHands) {
    std::mt19937 random(7);
    for (int32_t seed = 0; seed < 3000; ++seed) {
        const auto order = rules::DealOrder(seed * 31337);
        std::vector<CardFace> hand(order.begin(), order.begin() + 11);
        std::optional<CardFace> barred;
        if (random() % 3 == 0) barred = hand[random() % hand.size()];
        int32_t least = 1000;
        for (size_t out = 0; out < hand.size(); ++out) {
            if (barred && hand[out] == *barred) continue;
            std::vector<CardFace> kept = hand;
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(out));
            least = std::min(least, Deadwood(kept));
        }
        const auto hint = rules::BestDiscard(hand, barred);
        ASSERT_TRUE(hint.has_value()) << Codes(hand);
        EXPECT_EQ(hint->deadwoodAfter, least) << Codes(hand);
        ASSERT_NE(std::find(hand.begin(), hand.end(), hint->card), hand.end());
        if (barred) {
            EXPECT_NE(hint->card, *barred) << Codes(hand);
        }
        std::vector<CardFace> kept = hand;
        kept.erase(std::find(kept.begin(), kept.end(), hint->card));
        EXPECT_EQ(Deadwood(kept), least) << Codes(hand);
    }
}

TEST(HintsTest, NoHintForAnEmptyHandOrOneWhoseOnlyCardIsBarred) {
    EXPECT_FALSE(rules::BestDiscard({}, std::nullopt).has_value());
    const auto only = Faces("KS");
    EXPECT_FALSE(rules::BestDiscard(only, only.front()).has_value());
}

struct TakeCase {
    std::string name;
    std::string hand;
    std::string top;
    bool helps;
};

void PrintTo(const TakeCase& c, std::ostream* out) {
    *out << c.name;
}

class TakingHelpsCase : public testing::TestWithParam<TakeCase> {};

TEST_P(TakingHelpsCase, SaysWhetherTheTopCardMeldsMore) {
    const TakeCase& c = GetParam();
    EXPECT_EQ(rules::TakingHelps(Faces(c.hand), Faces(c.top).front()), c.helps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakingHelpsCase,
    testing::Values(
        TakeCase{"CompletesARun", "5H 6H 2C 9S KD QD 3S 8C TC AD", "7H", true},
        TakeCase{"CompletesASet", "9H 9S 2C 4D KD QS 3S 8C TC AD", "9D", true},
        TakeCase{"ExtendsARun", "5H 6H 7H 2C 9S KD QS 3S 8C AD", "8H", true},
        TakeCase{"ExtendsASetToFour", "9H 9S 9C 2C 4D KD QS 3S 8C AD", "9D", true},
        TakeCase{"MeldsNothing", "5H 6H 2C 9S KD QD 3S 8C TC AD", "JS", false},
        // Beside a run, but one rank too far.
        TakeCase{"AGapIsNoRun", "5H 6H 7H 2C 9S KD QS 3S 8C AD", "9H", false},
        // A pair is no meld yet.
        TakeCase{"APairIsNotEnough", "5H 2C 9S KD QS 3S 8C TC AD 4D", "5S", false}),
    [](const testing::TestParamInfo<TakeCase>& info) { return info.param.name; });

// Over seeded ten-card hands and every card not in them: a helpful card always forms a meld of
// three with cards of the hand (its rank twice more, or two neighbours of its suit in a row),
// and a card that does form one with cards the hand leaves in no meld always helps.
TEST(HintsTest, TakingHelpsAgreesWithTheMeldsTheCardCanMake) {
    int helped = 0;
    for (int32_t seed = 0; seed < 200; ++seed) {
        const auto order = rules::DealOrder(seed * 7717);
        const std::vector<CardFace> hand(order.begin(), order.begin() + 10);
        rules::MeldSplit split;
        ASSERT_TRUE(rules::FindMelds(hand, split));
        auto held = [&](CardValue value, CardColor color, bool freeOnly) {
            for (size_t i = 0; i < hand.size(); ++i)
                if (hand[i].value == value && hand[i].color == color)
                    return !freeOnly || !split.IsMelded(i);
            return false;
        };
        for (size_t t = 10; t < order.size(); ++t) {
            const CardFace top = order[t];
            auto forms = [&](bool freeOnly) {
                int sameRank = 0;
                for (int c = 0; c < 4; ++c)
                    sameRank += static_cast<CardColor>(c) != top.color &&
                                held(top.value, static_cast<CardColor>(c), freeOnly);
                if (sameRank >= 2) return true;
                const int rank = static_cast<int>(top.value);
                auto has = [&](int r) {
                    return r >= 1 && r <= 13 && held(static_cast<CardValue>(r), top.color, freeOnly);
                };
                return (has(rank - 2) && has(rank - 1)) || (has(rank - 1) && has(rank + 1)) ||
                       (has(rank + 1) && has(rank + 2));
            };
            const bool helps = rules::TakingHelps(hand, top);
            helped += helps;
            if (helps) {
                EXPECT_TRUE(forms(false)) << Codes(hand) << " + " << rules::FaceCode(top);
            }
            if (forms(true)) {
                EXPECT_TRUE(helps) << Codes(hand) << " + " << rules::FaceCode(top);
            }
        }
    }
    EXPECT_GT(helped, 100);
}

TEST(HintsTest, TheSeatOnTurnSeesTheHintOfItsPhaseOnly) {
    rules::MatchSetup setup;
    setup.seed = 5;
    rules::MatchEvents events;
    rules::Match match = rules::StartMatch(setup, events);
    // Human to discard with a loose king; the opponent sees nothing.
    match.hands[0].Clear();
    for (const CardFace& face : Faces("AC 2C 3C 5D 6D 7D 9H 9S 9D 4H KS"))
        match.hands[0].InsertSorted(face);
    match.phase = GamePhase::Discard;
    match.turn = rules::Seat::Human;
    const rules::SeatHints human = rules::HintsFor(match, rules::Seat::Human);
    ASSERT_TRUE(human.discard.has_value());
    EXPECT_EQ(rules::FaceCode(human.discard->card), "KS");
    EXPECT_FALSE(human.takeTopHelps);
    EXPECT_FALSE(rules::HintsFor(match, rules::Seat::Opponent).discard.has_value());

    // The offer of an upcard that completes a run.
    match.hands[0].Clear();
    for (const CardFace& face : Faces("5H 6H 2C 9S KD QD 3S 8C TC AD"))
        match.hands[0].InsertSorted(face);
    match.discardPile.Clear();
    match.discardPile.PushBack(Faces("7H").front());
    match.phase = GamePhase::PassTakeDiscard;
    EXPECT_TRUE(rules::HintsFor(match, rules::Seat::Human).takeTopHelps);
    EXPECT_FALSE(rules::HintsFor(match, rules::Seat::Human).discard.has_value());
    // Both passed: only the stock may be drawn, so the pile's card is no hint.
    match.phase = GamePhase::TakeStockPile;
    EXPECT_FALSE(rules::HintsFor(match, rules::Seat::Human).takeTopHelps);
}

}  // namespace
