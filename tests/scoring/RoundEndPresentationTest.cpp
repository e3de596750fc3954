// What the round end screen shows on the real table: melds dealt with a gap between them and
// cards overlapping by 100 units, the deadwood counted by small balls into each row's master
// ball (also an empty row, at 0), and the round's points carried to the winner's label, which
// is the defender's after an undercut.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "scoring/MeldArea.h"
#include "scoring/PointsMeetTransformPoint.h"
#include "scoring/ScoreBall.h"
#include "table/Card.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST(RoundEndPresentationTest, MeldsAreDealtWithAGapBetweenThemAndOverlappingCards) {
    TableHarness t({.roundEnd = true});
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"},
              {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    // Every card has landed by 2.3 s after the screen opened; the gaps go after 4 s.
    ASSERT_TRUE(t.StepUntil([&] { return t.screen->gameObject().activeInHierarchy(); }, 2));
    t.StepFor(3.0);

    const MeldArea& row = *t.screen->playerCardsAreas[0].meldArea;
    const std::vector<engine::Transform*>& children = row.transform().children();
    ASSERT_EQ(children.size(), 11u) << "three melds of three and two gaps";
    const CardsSequence* previous = nullptr;
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Card* card = children[i]->gameObject().GetComponent<Card>();
        const bool gapSlot = i == 3 || i == 7;
        ASSERT_EQ(card == nullptr, gapSlot);
        if (gapSlot) {
            EXPECT_EQ(children[i]->gameObject().name(), "Score");
        } else {
            // The same meld as the card before, unless a gap stands between them.
            if (i % 4 != 0) {
                EXPECT_EQ(card->inSequence(), previous);
            }
            previous = card->inSequence();
            EXPECT_FALSE(card->isReversed());
        }
        // Slot i of a row at 0.6 of a card's size: 90 row units (190 less the 100 of overlap)
        // after slot i - 1.
        const engine::Vector3 expected = row.CalculateCardPos(static_cast<int>(i), 190, 0);
        EXPECT_NEAR(children[i]->position().x, expected.x, 1e-3);
        if (i > 0) {
            EXPECT_NEAR(children[i]->position().x - children[i - 1]->position().x, 90 * 0.6, 1e-3);
        }
    }
    // The opponent's cards turned face up on their way too.
    for (const Card* card : t.screen->playerCardsAreas[1].meldArea->GetMyCards())
        EXPECT_FALSE(card->isReversed());
}

TEST(RoundEndPresentationTest, SmallBallsCountTheDeadwoodAndAnEmptyRowMeetsAtZero) {
    TableHarness t({.roundEnd = true});
    // Gin: the human's deadwood row stays empty; the opponent keeps a King, a Five and an Ace.
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "TS", "QD", "QC", "QH", "KD"},
              {"3C", "4C", "5C", "6C", "9D", "9H", "9C", "KC", "5D", "AS"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Gin);

    ScoreBall& humanBall = *t.screen->playerCardsAreas[0].deadwoodArea->scoreBall;
    ScoreBall& botBall = *t.screen->playerCardsAreas[1].deadwoodArea->scoreBall;
    ScoreBall& meetingBall = *t.roundEnd.meetingPoint->scoreBall;
    size_t balls = 3;
    int smallBalls = 0;
    bool humanBallShownAtZero = false;
    int botBallBeforePoints = 0;
    bool met = false;
    ASSERT_TRUE(t.StepUntil(
        [&] {
            const size_t now = t.scene.FindObjectsOfType<ScoreBall>(true).size();
            if (now > balls) smallBalls += static_cast<int>(now - balls);
            balls = now;
            humanBallShownAtZero = humanBallShownAtZero ||
                                   (humanBall.gameObject().activeSelf() &&
                                    humanBall.pointsTxt->text == "0" && t.screen->totalScore == 0);
            if (t.screen->totalScore == 0) botBallBeforePoints = botBall.points;
            met = met || meetingBall.gameObject().activeSelf();
            return !t.results.empty();
        },
        30));

    EXPECT_EQ(smallBalls, 3);
    EXPECT_EQ(botBallBeforePoints, 16) << "10 + 5 + 1, counted as the small balls arrived";
    EXPECT_TRUE(humanBallShownAtZero);
    EXPECT_TRUE(met) << "both master balls reached the meeting point";
    EXPECT_EQ(t.results.front().roundPoints, 16 + 25);
    EXPECT_EQ(t.screen->playerCardsAreas[0].playerScore->text, "41");
    // Every ball is back in its place, hidden; the small ones are gone.
    EXPECT_EQ(t.scene.FindObjectsOfType<ScoreBall>(true).size(), 3u);
    for (ScoreBall* ball : {&humanBall, &botBall, &meetingBall}) {
        EXPECT_FALSE(ball->gameObject().activeSelf());
        EXPECT_EQ(ball->transform().parent(), ball->startParent);
        EXPECT_EQ(ball->transform().localScale().x, 0.0f);
    }
    EXPECT_EQ(t.roundEnd.meetingPoint->scoreBallCounter, 0);
}

TEST(RoundEndPresentationTest, AfterAnUndercutThePointsFlyToTheDefendersLabel) {
    TableHarness t({.roundEnd = true});
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "9C", "KD"},
              {"3C", "4C", "5C", "6C", "7C", "8C", "JS", "JH", "JC", "4D"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);

    ScoreBall& meetingBall = *t.roundEnd.meetingPoint->scoreBall;
    engine::Vector3 lastFlying{};
    ASSERT_TRUE(t.StepUntil(
        [&] {
            if (meetingBall.gameObject().activeSelf())
                lastFlying = meetingBall.transform().position();
            return !t.results.empty();
        },
        30));

    ASSERT_TRUE(t.results.front().undercut);
    const engine::Vector3 defender =
        t.screen->playerCardsAreas[1].playerScore->transform().position();
    const engine::Vector3 knocker =
        t.screen->playerCardsAreas[0].playerScore->transform().position();
    EXPECT_LT(Distance(lastFlying, defender), 20.0f);
    EXPECT_GT(Distance(lastFlying, knocker), 200.0f);
    EXPECT_EQ(t.screen->playerCardsAreas[1].playerScore->text, "30");
    EXPECT_EQ(t.screen->playerCardsAreas[0].playerScore->text, "0");
}
