/*
 * Checks the greedy meld finder, which works in two passes, one taking runs before sets and one
 * taking sets before runs, and keeps the pass that melds more points. Worked hands pin both passes
 * and the chosen split, including the order of melds and cards. Separate tests cover long lists,
 * refused input and the marker colours. A second, simpler implementation then has to agree with
 * the finder on 2000 generated hands, compared through text in one shared format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/Melds.h"
#include "tests/rules/FaceList.h"

namespace {

// "Run:7H 8H 9H|Set:7S 7C 7D": each meld's type and cards in meld order.
std::string Describe(std::span<const CardFace> faces, const rules::MeldSplit& split) {
    std::string out;
    for (const rules::Meld& meld : split.Melds()) {
        if (!out.empty()) out += '|';
        // MeldCards yields positions in the hand, which At turns back into faces, so the split
        // must come from this same list.
        out += ToString(meld.type) + ":" + Codes(At(faces, split.MeldCards(meld)));
    }
    return out;
}

// The fan with its melds on the right: free cards in hand order, then the melds.
std::string FanOrder(std::span<const CardFace> faces, const rules::MeldSplit& split) {
    std::vector<CardFace> order = At(faces, split.Deadwood());
    for (const rules::Meld& meld : split.Melds()) {
        const std::vector<CardFace> cards = At(faces, split.MeldCards(meld));
        order.insert(order.end(), cards.begin(), cards.end());
    }
    return Codes(order);
}

// The last two fields are the points melded by each pass on its own; the fields before them
// describe the split that FindMelds chooses.
struct FinderCase {
    std::string name;
    std::string hand;
    std::string melds;
    std::string deadwood;
    std::string fanOrder;
    int32_t runsFirst;
    int32_t setsFirst;
};

void PrintTo(const FinderCase& c, std::ostream* out) {
    *out << c.hand;
}

class WorkedHand : public testing::TestWithParam<FinderCase> {};

TEST_P(WorkedHand, MeldsDeadwoodAndBothPasses) {
    const FinderCase& c = GetParam();
    const std::vector<CardFace> faces = Faces(c.hand);
    rules::MeldSplit runs, sets, chosen;
    ASSERT_TRUE(rules::FindMeldsOnePass(faces, rules::MeldPass::RunsFirst, runs));
    ASSERT_TRUE(rules::FindMeldsOnePass(faces, rules::MeldPass::SetsFirst, sets));
    ASSERT_TRUE(rules::FindMelds(faces, chosen));
    EXPECT_EQ(runs.meldedPoints, c.runsFirst);
    EXPECT_EQ(sets.meldedPoints, c.setsFirst);

    EXPECT_EQ(Describe(faces, chosen), c.melds);
    EXPECT_EQ(Codes(At(faces, chosen.Deadwood())), c.deadwood);
    EXPECT_EQ(FanOrder(faces, chosen), c.fanOrder);
    // Equal points go to the runs-first pass, and the tie cases depend on it: 2H 3H 4H and 2-less
    // 3H 3S 3C both meld 9.
    EXPECT_EQ(chosen.pass,
              c.runsFirst >= c.setsFirst ? rules::MeldPass::RunsFirst : rules::MeldPass::SetsFirst);
    EXPECT_EQ(chosen.meldedPoints, std::max(c.runsFirst, c.setsFirst));
    int32_t total = 0;
    for (const CardFace& face : faces) total += rules::CardPoints(face);
    // Melded and free points must add up to the whole hand, so no card is lost or counted twice.
    EXPECT_EQ(chosen.deadwoodPoints, total - chosen.meldedPoints);
    for (size_t m = 0; m < chosen.meldCount; ++m) {
        // The colour index equals the meld index here because no worked hand has more than two
        // melds; from the fifth meld on it starts again at 0.
        EXPECT_EQ(chosen.melds[m].colorIndex, m);
        // The split records membership in both directions, from meld to positions and from
        // position to meld, and the two must agree.
        for (const uint8_t position : chosen.MeldCards(chosen.melds[m]))
            EXPECT_EQ(chosen.meldOf[position], m);
    }
    for (const uint8_t position : chosen.Deadwood()) EXPECT_FALSE(chosen.IsMelded(position));
}

// The passes differ when a card fits both kinds of meld. For AS AC AD AH 2S 3S, runs first takes
// AS 2S 3S for 6 and the other aces for 3, making 9. Sets first takes all four aces for 4 and
// strands 2S and 3S.
INSTANTIATE_TEST_SUITE_P(
    MeldsTest, WorkedHand,
    testing::Values(
        FinderCase{"RunBeatsTheSet", "7H 8H 9H 7S 7C", "Run:7H 8H 9H", "7S 7C", "7S 7C 7H 8H 9H",
                   24, 21},
        FinderCase{"ATieGoesToTheRuns", "2H 3H 4H 3S 3C", "Run:2H 3H 4H", "3S 3C", "3S 3C 2H 3H 4H",
                   9, 9},
        FinderCase{"PictureTieGoesToTheRuns", "JH QH KH KS KC", "Run:JH QH KH", "KS KC",
                   "KS KC JH QH KH", 30, 30},
        FinderCase{"SetsFirstMeldsMore", "3H 4H 5H 6H 6S 6C", "Set:6H 6S 6C|Run:3H 4H 5H", "",
                   "6H 6S 6C 3H 4H 5H", 18, 30},
        // Greedy: a run 5-7 of hearts and the eights would meld 42, the finder keeps 39.
        FinderCase{"GreedyKeepsTheTwoSets", "5H 6H 7H 8H 5S 5C 8S 8C", "Set:5H 5S 5C|Set:8H 8S 8C",
                   "6H 7H", "6H 7H 5H 5S 5C 8H 8S 8C", 26, 39},
        FinderCase{"AcesLowRunAndSet", "AS AC AD AH 2S 3S", "Run:AS 2S 3S|Set:AC AD AH", "",
                   "AS 2S 3S AC AD AH", 9, 4},
        FinderCase{"AceTwoThreeIsARun", "AH 2H 3H", "Run:AH 2H 3H", "", "AH 2H 3H", 6, 6},
        FinderCase{"NoWrapFromKingToAce", "QH KH AH", "", "QH KH AH", "QH KH AH", 0, 0},
        FinderCase{"TwoCardsAreNoMeld", "9D TD", "", "9D TD", "9D TD", 0, 0},
        FinderCase{"ElevenClubsAreOneRun", "JC 4C AC 7C 2C TC 3C 9C 6C 8C 5C",
                   "Run:AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC", "", "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC",
                   65, 65},
        // Free cards keep their order in front of the melds, melds in the order found.
        FinderCase{"FreeCardsKeepTheirOrder", "KS 9H 2D TH 5C JH 4D 4S 4H",
                   "Run:9H TH JH|Set:4D 4H 4S", "KS 2D 5C", "KS 2D 5C 9H TH JH 4D 4H 4S", 41, 41},
        // Runs first meets a set in suit order (sets first would meet it in hand order).
        FinderCase{"ASetAfterRunsIsInSuitOrder", "8S 8D 8C 2H", "Set:8C 8D 8S", "2H", "2H 8C 8D 8S",
                   24, 24},
        FinderCase{"ARunMayTakeACardASetWanted", "8S 8D 8C 9C TC", "Run:8C 9C TC", "8S 8D",
                   "8S 8D 8C 9C TC", 27, 24},
        FinderCase{"NoCards", "", "", "", "", 0, 0}),
    [](const testing::TestParamInfo<FinderCase>& info) { return info.param.name; });

TEST(MeldsTest, ALongListReusesTheFourColours) {
    const std::vector<CardFace> faces = Faces("AC 2C 3C AD 2D 3D AH 2H 3H AS 2S 3S 5C 6C 7C");
    rules::MeldSplit split;
    ASSERT_TRUE(rules::FindMeldsOnePass(faces, rules::MeldPass::RunsFirst, split));
    // Four runs of ace, two, three give 6 points each, and 5C 6C 7C gives 18, so 42 in all.
    EXPECT_EQ(split.meldedPoints, 4 * 6 + 18);
    ASSERT_EQ(split.meldCount, 5u);
    EXPECT_EQ(split.melds[3].colorIndex, 3u);
    EXPECT_EQ(split.melds[4].colorIndex, 0u);
}

TEST(MeldsTest, TheWholeDeckFitsAndACardTwiceIsRefused) {
    std::vector<CardFace> deck;
    for (int32_t number = 0; number < RuleConstants::DECK_SIZE; ++number)
        deck.push_back(*rules::FaceOfNumber(number));
    rules::MeldSplit split;
    ASSERT_TRUE(rules::FindMelds(deck, split));
    // Thirteen sets would meld just as many points as four full runs, so the tie rule decides this
    // count.
    EXPECT_EQ(split.meldCount, 4u) << "one run per suit";
    EXPECT_EQ(split.deadwoodPoints, 0);

    deck.push_back(deck.front());
    EXPECT_FALSE(rules::FindMelds(deck, split));
    // The split still held the four runs of the previous call, so the zero counts show that a
    // refusal clears old results.
    EXPECT_EQ(split.cardCount, 0u);
    EXPECT_EQ(split.meldCount, 0u);
    // This function returns only points, so a refused list looks the same as a hand without melds.
    EXPECT_EQ(rules::MeldedPoints(deck), 0);

    const std::vector<CardFace> twice = Faces("7H 8H 9H 7H");
    EXPECT_FALSE(rules::FindMeldsOnePass(twice, rules::MeldPass::SetsFirst, split));
    EXPECT_EQ(split.cardCount, 0u);
    // Ranks run from 1 to 13, so 14 is a value outside the deck.
    const std::vector<CardFace> outside{{static_cast<CardValue>(14), CardColor::hearts}};
    EXPECT_FALSE(rules::FindMelds(outside, split));
}

TEST(MeldsTest, TheMarkerColoursAreTheGamesFour) {
    const RuleConstants::MarkerRgb expected[] = {
        {76, 179, 221}, {84, 176, 85}, {232, 222, 0}, {255, 85, 66}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RuleConstants::meldMarkerRgb[i].r, expected[i].r);
        EXPECT_EQ(RuleConstants::meldMarkerRgb[i].g, expected[i].g);
        EXPECT_EQ(RuleConstants::meldMarkerRgb[i].b, expected[i].b);
    }
}

// ---- cross-check against a plain restatement ------------------------------------------------

// The finder restated on (rank, suit) pairs with the standard library: sort, cut into maximal
// stretches of neighbours, keep stretches of three or more, once with runs first and once with
// sets first.
struct Face {
    int rank;
    int suit;
};

// The two vectors run in parallel: runs[m] tells whether melds[m] is a run. Points add up over
// both TakeMelds calls of a pass.
struct Arrangement {
    std::vector<std::vector<Face>> melds;
    std::vector<bool> runs;
    int points = 0;
};

int Points(const Face& f) {
    return std::min(f.rank, 10);
}

// Finds the melds of one kind in `cards` (sorted for that kind), appends them to `out` and
// returns the cards left over, in the same order.
std::vector<Face> TakeMelds(const std::vector<Face>& cards, bool run, Arrangement& out) {
    // Only neighbours are compared, so a run needs its cards sorted by suit and rank, and a set
    // needs them sorted by rank. In any other order a meld would be cut apart.
    const auto together = [run](const Face& a, const Face& b) {
        return run ? (a.suit == b.suit && b.rank == a.rank + 1) : a.rank == b.rank;
    };
    std::vector<Face> rest;
    size_t start = 0;
    while (start < cards.size()) {
        size_t end = start + 1;
        while (end < cards.size() && together(cards[end - 1], cards[end])) ++end;
        // A stretch is taken whole or not at all. From 5H 6H 7H 9H the first three become a run
        // and 9H goes to the leftovers.
        if (end - start >= 3) {
            out.melds.emplace_back(cards.begin() + start, cards.begin() + end);
            out.runs.push_back(run);
            for (size_t i = start; i < end; ++i) out.points += Points(cards[i]);
        } else {
            rest.insert(rest.end(), cards.begin() + start, cards.begin() + end);
        }
        start = end;
    }
    return rest;
}

std::vector<Face> ByValue(std::vector<Face> cards) {
    // The sort must be stable: equal ranks keep their incoming order, so a set comes out in hand
    // order when sets go first, and in suit order when the cards left by the runs arrive already
    // sorted by suit.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Face& a, const Face& b) { return a.rank < b.rank; });
    return cards;
}

std::vector<Face> ByColor(std::vector<Face> cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const Face& a, const Face& b) {
        return a.suit != b.suit ? a.suit < b.suit : a.rank < b.rank;
    });
    return cards;
}

// Writes the same format as the overload for MeldSplit, so comparing the two strings checks types,
// cards and order at once.
std::string Describe(const Arrangement& arrangement) {
    std::string out;
    for (size_t m = 0; m < arrangement.melds.size(); ++m) {
        if (!out.empty()) out += '|';
        out += arrangement.runs[m] ? "Run:" : "Set:";
        std::vector<CardFace> faces;
        for (const Face& f : arrangement.melds[m])
            faces.push_back({static_cast<CardValue>(f.rank), static_cast<CardColor>(f.suit)});
        out += Codes(faces);
    }
    return out;
}

TEST(MeldsTest, AgreesWithAPlainRestatementOnRandomHands) {
    // The fixed seed repeats the same hands on each run with a given standard library.
    std::mt19937 generator(1234567);
    std::vector<Face> deck;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) deck.push_back({rank, suit});

    for (int round = 0; round < 2000; ++round) {
        // Narrow decks give many melds; full decks give the ordinary mix.
        std::vector<Face> pool = deck;
        if (round % 2 == 0) {
            // The lowest rank is 1 to 8 and six ranks stay, for example 3 to 8, which leaves 24
            // cards.
            const int lowest = static_cast<int>(generator() % 8) + 1;
            std::erase_if(pool,
                          [&](const Face& f) { return f.rank < lowest || f.rank > lowest + 5; });
        }
        std::shuffle(pool.begin(), pool.end(), generator);
        // The hand has 3 to 11 cards, and even a narrowed pool is large enough to supply them.
        const size_t count = std::min<size_t>(pool.size(), 3 + generator() % 9);
        const std::vector<Face> hand(pool.begin(), pool.begin() + static_cast<long>(count));
        std::vector<CardFace> faces;
        for (const Face& f : hand)
            faces.push_back({static_cast<CardValue>(f.rank), static_cast<CardColor>(f.suit)});
        SCOPED_TRACE(Codes(faces));

        Arrangement runs;
        // Read from the inside out: runs are taken from the hand sorted by suit, then the
        // leftovers are sorted by rank and searched for sets. Both calls append to the same
        // arrangement, which keeps the melds in the order found.
        TakeMelds(ByValue(TakeMelds(ByColor(hand), true, runs)), false, runs);
        Arrangement sets;
        TakeMelds(ByColor(TakeMelds(ByValue(hand), false, sets)), true, sets);
        const Arrangement& chosen = runs.points >= sets.points ? runs : sets;

        rules::MeldSplit split;
        // One split serves all three calls, so each call must fully replace the result of the one
        // before.
        ASSERT_TRUE(rules::FindMeldsOnePass(faces, rules::MeldPass::RunsFirst, split));
        ASSERT_EQ(split.meldedPoints, runs.points);
        ASSERT_EQ(Describe(faces, split), Describe(runs));
        ASSERT_TRUE(rules::FindMeldsOnePass(faces, rules::MeldPass::SetsFirst, split));
        ASSERT_EQ(split.meldedPoints, sets.points);
        ASSERT_EQ(Describe(faces, split), Describe(sets));
        ASSERT_TRUE(rules::FindMelds(faces, split));
        ASSERT_EQ(Describe(faces, split), Describe(chosen));
        int total = 0;
        for (const Face& f : hand) total += Points(f);
        ASSERT_EQ(split.deadwoodPoints, total - chosen.points);
    }
}

}  // namespace
