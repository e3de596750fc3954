/*
 * Checks which of the defender's deadwood cards may join the knocker's melds, and at which end.
 * The parameterised cases run the finder on the knocker's hand and feed its split to PlanLayoffs,
 * so meld indexes follow the order in which the finder found the melds. The remaining tests call
 * FitToMeld and the planner with hand-made meld ends, without the finder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/Layoffs.h"
#include "tests/rules/FaceList.h"

namespace {

struct LayoffCase {
    std::string name;
    std::string knocker;   // the knocker's hand, melded by the finder
    std::string deadwood;  // the defender's deadwood as the round end lays it out
    std::string laidOff;   // codes in plan order, each with the meld it joins and where
};

void PrintTo(const LayoffCase& c, std::ostream* out) {
    *out << c.knocker << " / " << c.deadwood;
}

// "4S>0< 8S>0>": the card, the meld's index, '<' before the fitted card or '>' after it.
std::string Plan(const std::vector<CardFace>& deadwood, const rules::LayoffPlan& plan) {
    std::string out;
    for (const rules::Layoff& layoff : plan.Layoffs()) {
        if (!out.empty()) out += ' ';
        // The card field is a position in the deadwood list, so the plan can only be read against
        // the same list it was made from.
        out += rules::FaceCode(deadwood[layoff.card]) + ">" + std::to_string(layoff.meld) +
               (layoff.afterFitted ? ">" : "<");
    }
    return out;
}

class LayoffPlanCase : public testing::TestWithParam<LayoffCase> {};

TEST_P(LayoffPlanCase, PlansTheDefendersCards) {
    const LayoffCase& c = GetParam();
    const std::vector<CardFace> knocker = Faces(c.knocker);
    const std::vector<CardFace> deadwood = Faces(c.deadwood);
    rules::MeldSplit split;
    ASSERT_TRUE(rules::FindMelds(knocker, split));
    rules::LayoffPlan plan;
    // The split stores positions, not faces, so the planner needs the very hand that was melded.
    ASSERT_TRUE(rules::PlanLayoffs(split, knocker, deadwood, plan));
    EXPECT_EQ(Plan(deadwood, plan), c.laidOff);
}

// Meld order decides the index. For 4H 5H 6H 7C 7S 7D both passes meld 36 points, the tie goes to
// runs first, and the run is meld 0. For 3H 4H 5H 6H 6S 6C sets first wins 30 to 18, so the set is
// meld 0 and the run stops at 5H, which leaves 7H without a place.
INSTANTIATE_TEST_SUITE_P(
    LayoffsTest, LayoffPlanCase,
    testing::Values(
        // A laid-off card does not extend the meld: the Nine stays.
        LayoffCase{"BothEndsOfARunInOnePass", "5S 6S 7S", "9S 8S 4S", "4S>0< 8S>0>"},
        LayoffCase{"TheFourthCardOfASetGoesBeforeItsFirst", "7H 7C 7D", "KD 7S", "7S>0<"},
        LayoffCase{"ACardFittingTwoMeldsGoesToTheFirst", "4H 5H 6H 7C 7S 7D", "7H 3H",
                   "3H>0< 7H>0>"},
        LayoffCase{"ASetComesFirstWhenTheFinderFoundItFirst", "3H 4H 5H 6H 6S 6C", "7H 6D",
                   "6D>0<"},
        LayoffCase{"AnotherSuitDoesNotFitARun", "5S 6S 7S", "8H 4D", ""},
        LayoffCase{"AcesAreLowOnly", "JC QC KC", "AC", ""},
        LayoffCase{"NoMeldsNothingLaidOff", "2C 5D 9H", "3C 4C", ""},
        LayoffCase{"NoDeadwoodNothingLaidOff", "5S 6S 7S", "", ""}),
    [](const testing::TestParamInfo<LayoffCase>& info) { return info.param.name; });

TEST(LayoffsTest, FitTestNamesTheEndOfTheMeld) {
    const rules::MeldEnds run{TypeOfSequence::Run, Faces("5H").at(0), Faces("7H").at(0)};
    EXPECT_EQ(rules::FitToMeld(run, Faces("4H").at(0)), rules::MeldEnd::First);
    EXPECT_EQ(rules::FitToMeld(run, Faces("8H").at(0)), rules::MeldEnd::Last);
    EXPECT_EQ(rules::FitToMeld(run, Faces("8S").at(0)), rules::MeldEnd::None);
    // A card inside the run touches neither end.
    EXPECT_EQ(rules::FitToMeld(run, Faces("6H").at(0)), rules::MeldEnd::None);
    const rules::MeldEnds fourSevens{TypeOfSequence::Set, Faces("7C").at(0), Faces("7S").at(0)};
    // A set asks only for the same rank, and a match is reported as its first end.
    EXPECT_EQ(rules::FitToMeld(fourSevens, Faces("7H").at(0)), rules::MeldEnd::First);
    EXPECT_EQ(rules::FitToMeld(fourSevens, Faces("8C").at(0)), rules::MeldEnd::None);
}

TEST(LayoffsTest, TooManyCardsAreRefusedWithAnEmptyPlan) {
    // Each copy of 4S would fit in front of the run, so it is the length of the list that is
    // refused.
    const std::vector<CardFace> deadwood(rules::kMaxMeldCards + 1, Faces("4S").at(0));
    const std::vector<rules::MeldEnds> melds{
        {TypeOfSequence::Run, Faces("5S").at(0), Faces("7S").at(0)}};
    rules::LayoffPlan plan;
    EXPECT_FALSE(rules::PlanLayoffs(melds, deadwood, plan));
    EXPECT_EQ(plan.count, 0u);
}

}  // namespace
