// One round end screen plays a scene's round ends: a second one built into the same scene stays
// unused. The screen's listeners (the result panel, the skip) and the screen may go in either
// order: whichever goes first, the other is left with nothing of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoundEndScreenBuilder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundEndSkip.h"
#include "scoring/RoundResult.h"
#include "scoring/RoundResultPanel.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

const Codes kHumanKnocks = {"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"};
const Codes kBotDefends = {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"};

engine::Transform* Canvas(const TableHarness& t) {
    return t.table.gameArea->transform().parent();
}

}  // namespace

TEST(RoundEndSceneTest, ASecondScreenInTheSceneStaysUnused) {
    TableHarness t({.roundEnd = true});
    RoundEndScreenObjects second = RoundEndScreenBuilder::Build(t.scene, Canvas(t));
    EXPECT_TRUE(t.log.Contains("RoundEndScreen: the scene has a round end screen already"));
    int secondScored = 0;
    second.screen->OnRoundScoredCB.Add([&](const RoundResult&) { ++secondScored; });

    t.Arrange(kHumanKnocks, kBotDefends);
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());
    EXPECT_EQ(t.results.size(), 1u);
    EXPECT_EQ(t.results.front().roundPoints, 12);
    EXPECT_EQ(secondScored, 0);
    EXPECT_FALSE(second.screen->gameObject().activeInHierarchy());
}

TEST(RoundEndSceneTest, AScreenBuiltAfterTheFirstHasGoneTakesItsPlace) {
    TableHarness t({.roundEnd = true});
    t.scene.Destroy(&t.screen->gameObject());
    t.scene.FlushDestroyed();
    t.screen = nullptr;

    RoundEndScreenObjects next = RoundEndScreenBuilder::Build(t.scene, Canvas(t));
    EXPECT_FALSE(t.log.Contains("round end screen already"));
    std::vector<RoundResult> scored;
    next.screen->OnRoundScoredCB.Add([&](const RoundResult& r) { scored.push_back(r); });

    t.Arrange(kHumanKnocks, kBotDefends);
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.StepUntil([&] { return !scored.empty(); }, 30));
    EXPECT_EQ(scored.front().roundPoints, 12);
    // The balls carried the points to this screen's label.
    EXPECT_EQ(next.screen->playerCardsAreas[0].playerScore->text, "12");
}

TEST(RoundEndSceneTest, ListenersThatGoFirstLeaveTheScreensLists) {
    TableHarness t({.roundEnd = true});
    const size_t scoredBefore = t.screen->OnRoundScoredCB.size();
    const size_t decidedBefore = t.screen->OnRoundDecidedCB.size();
    t.scene.Destroy(t.roundEnd.resultPanel);
    t.scene.Destroy(t.roundEnd.skip);
    t.scene.FlushDestroyed();
    EXPECT_EQ(t.screen->OnRoundScoredCB.size(), scoredBefore - 2);
    EXPECT_EQ(t.screen->OnRoundDecidedCB.size(), decidedBefore - 1);

    t.Arrange(kHumanKnocks, kBotDefends);
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());
    EXPECT_EQ(t.results.front().roundPoints, 12);
}

TEST(RoundEndSceneTest, ListenersThatOutliveTheScreenLeaveItAlone) {
    TableHarness t({.roundEnd = true});
    engine::GameObject& background = t.roundEnd.skip->gameObject();
    t.scene.Destroy(t.screen);
    t.scene.FlushDestroyed();
    t.screen = nullptr;
    // Their own going must not reach for the lists of the screen that went (the sanitizer
    // run sees it if they do).
    t.scene.Destroy(t.roundEnd.resultPanel);
    t.scene.Destroy(&background);
    t.scene.FlushDestroyed();
    EXPECT_TRUE(t.scene.FindObjectsOfType<RoundResultPanel>(true).empty());
    EXPECT_TRUE(t.scene.FindObjectsOfType<RoundEndSkip>(true).empty());
}
