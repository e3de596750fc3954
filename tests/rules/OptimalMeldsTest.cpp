// The best possible melds: worked hands where the game's greedy finder falls short, and random
// hands against a plain exhaustive search over every set of disjoint melds.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "rules/Melds.h"
#include "rules/OptimalMelds.h"
#include "tests/rules/FaceList.h"

namespace {

// The cards of a mask as codes, in deck order.
std::string MaskCodes(rules::CardMask mask) {
    std::vector<CardFace> faces;
    for (; mask != 0; mask &= mask - 1)
        faces.push_back(*rules::FaceOfNumber(std::countr_zero(mask)));
    return Codes(faces);
}

// "Run:5H 6H 7H|Set:8D 8H 8S", melds sorted, so the expectation does not depend on which of
// equally good arrangements comes first.
std::string Describe(const rules::BestMelds& best) {
    std::vector<std::string> melds;
    for (const rules::BestMeld& meld : best.Melds())
        melds.push_back(ToString(meld.type) + ":" + MaskCodes(meld.cards));
    std::sort(melds.begin(), melds.end());
    std::string out;
    for (const std::string& meld : melds) out += (out.empty() ? "" : "|") + meld;
    return out;
}

struct BestCase {
    const char* name;
    std::string hand;
    std::string melds;  // as Describe writes them
    int32_t deadwood;
    int32_t greedyDeadwood;  // what the game's finder leaves
};

class BestMeldsWorkedHand : public testing::TestWithParam<BestCase> {};

}  // namespace

TEST_P(BestMeldsWorkedHand, FindsTheFewestDeadwoodPoints) {
    const BestCase& c = GetParam();
    const std::vector<CardFace> hand = Faces(c.hand);
    rules::BestMelds best;
    ASSERT_TRUE(rules::FindBestMelds(hand, best));
    EXPECT_EQ(Describe(best), c.melds);
    EXPECT_EQ(best.deadwoodPoints, c.deadwood);
    rules::CardMask all = 0;
    ASSERT_TRUE(rules::ToCardMask(hand, all));
    rules::CardMask melded = 0;
    for (const rules::BestMeld& meld : best.Melds()) melded |= meld.cards;
    EXPECT_EQ(melded | best.deadwood, all);
    EXPECT_EQ(melded & best.deadwood, 0u);

    rules::MeldSplit greedy;
    ASSERT_TRUE(rules::FindMelds(hand, greedy));
    EXPECT_EQ(greedy.deadwoodPoints, c.greedyDeadwood);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, BestMeldsWorkedHand,
    testing::Values(BestCase{"NoMelds", "KS QH 2D 9C 5S", "", 36, 36},
                    BestCase{"RunAndSetApart", "7H 8H 9H 7S 7C 7D", "Run:7H 8H 9H|Set:7C 7D 7S", 0,
                             0},
                    // A set of four gives one card to a run, a long run gives one to a set: both
                    // greedy passes take a whole stretch or a whole rank and strand cards.
                    BestCase{"BothPassesStrandCards", "5H 6H 7H 8H 8S 8C 8D 9C TC KS 2D",
                             "Run:5H 6H 7H|Run:8C 9C TC|Set:8D 8H 8S", 12, 28},
                    // A long run gives a card to a set where that pays, and splits around it.
                    BestCase{"LongRunGivesACardToASet", "3S 4S 5S 6S 7S 8S 5C 5D",
                             "Run:6S 7S 8S|Set:5C 5D 5S", 7, 7},
                    BestCase{"LongRunSplitsAroundASet", "3S 4S 5S 6S 7S 8S 9S 6C 6D",
                             "Run:3S 4S 5S|Run:7S 8S 9S|Set:6C 6D 6S", 0, 0},
                    BestCase{"Gin", "AC 2C 3C 4D 4H 4S TH JH QH KH",
                             "Run:AC 2C 3C|Run:TH JH QH KH|Set:4D 4H 4S", 0, 0}),
    [](const testing::TestParamInfo<BestCase>& info) { return std::string(info.param.name); });

TEST(BestMelds, RefusesListsThatAreNoHand) {
    rules::BestMelds best;
    best.deadwoodPoints = 99;
    EXPECT_FALSE(rules::FindBestMelds(Faces("7H 8H 9H 7H"), best));
    EXPECT_EQ(best.deadwoodPoints, 0);
    EXPECT_FALSE(rules::FindBestMelds(Faces("AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC"), best));
    const CardFace outside{static_cast<CardValue>(14), CardColor::clubs};
    const std::vector<CardFace> bad{outside};
    EXPECT_FALSE(rules::FindBestMelds(bad, best));
    EXPECT_TRUE(rules::FindBestMelds({}, best));
    EXPECT_EQ(best.meldCount, 0);
}

namespace {

// Every meld of the hand (all runs of three or more, every set of three or four), then the best
// total over all choices of pairwise disjoint ones: plain, slow and obviously complete.
int32_t ExhaustiveBestMelded(rules::CardMask hand) {
    auto points = [](rules::CardMask cards) {
        int32_t sum = 0;
        for (; cards != 0; cards &= cards - 1)
            sum += std::min(std::countr_zero(cards) % 13 + 1, 10);
        return sum;
    };
    std::vector<rules::CardMask> melds;
    for (int suit = 0; suit < 4; ++suit)
        for (int from = 0; from < 13; ++from)
            for (int to = from + 2; to < 13; ++to) {
                rules::CardMask run = 0;
                for (int rank = from; rank <= to; ++rank)
                    run |= rules::CardMask{1} << (suit * 13 + rank);
                if ((run & hand) == run) melds.push_back(run);
            }
    for (int rank = 0; rank < 13; ++rank)
        for (int suits = 0; suits < 16; ++suits) {
            if (std::popcount(static_cast<unsigned>(suits)) < 3) continue;
            rules::CardMask set = 0;
            for (int suit = 0; suit < 4; ++suit)
                if (suits & (1 << suit)) set |= rules::CardMask{1} << (suit * 13 + rank);
            if ((set & hand) == set) melds.push_back(set);
        }
    int32_t best = 0;
    auto choose = [&](auto&& self, size_t next, rules::CardMask used, int32_t melded) -> void {
        best = std::max(best, melded);
        for (size_t i = next; i < melds.size(); ++i)
            if ((melds[i] & used) == 0)
                self(self, i + 1, used | melds[i], melded + points(melds[i]));
    };
    choose(choose, 0, 0, 0);
    return best;
}

}  // namespace

TEST(BestMelds, AgreesWithAnExhaustiveSearchAndNeverTrailsTheGreedyFinder) {
    std::mt19937 generator(77);
    int greedyShort = 0;
    for (int round = 0; round < 400; ++round) {
        // Half the hands from the middle ranks only, where melds cross most.
        std::vector<CardFace> deck;
        for (int number = 0; number < 52; ++number) {
            const CardFace face = *rules::FaceOfNumber(number);
            if (round % 2 == 1 && (face.value < CardValue::Four || face.value > CardValue::Nine))
                continue;
            deck.push_back(face);
        }
        std::shuffle(deck.begin(), deck.end(), generator);
        const std::vector<CardFace> hand(deck.begin(), deck.begin() + (round % 3 == 0 ? 10 : 11));
        SCOPED_TRACE(Codes(hand));
        rules::BestMelds best;
        ASSERT_TRUE(rules::FindBestMelds(hand, best));
        rules::CardMask mask = 0;
        ASSERT_TRUE(rules::ToCardMask(hand, mask));
        EXPECT_EQ(best.meldedPoints, ExhaustiveBestMelded(mask));
        rules::MeldSplit greedy;
        ASSERT_TRUE(rules::FindMelds(hand, greedy));
        EXPECT_LE(best.deadwoodPoints, greedy.deadwoodPoints);
        greedyShort += best.deadwoodPoints < greedy.deadwoodPoints;
    }
    EXPECT_GT(greedyShort, 0);  // the hands do reach where the two differ
}
