// The end of a game as the player reads it: the result panel after the round end's own
// schedule, with who won and how, both deadwood counts, the points and the coin change, the
// laid-off cards marked; and a tap during the round end that reaches the same end sooner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoundEndScreenBuilder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundEndSkip.h"
#include "scoring/RoundResult.h"
#include "scoring/RoundResultPanel.h"
#include "table/Card.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

// One arranged game and the texts its panel must show. The human holds eleven cards, ten to keep
// and a KD that fits no meld, against the bot's ten. The human declares in each case, so an
// undercut shows as a loss.
struct ResultCase {
    const char* name;
    Declare declare;
    Codes human;
    Codes bot;
    const char* headlineEnd;  // "YOU WIN", or the end of "<opponent> WINS"
    const char* how;
    const char* deadwood;  // the line after "Deadwood: YOU "
    // Worked from the cards: the knock leaves the bot 9S against an ace, 9 - 1 = 8. The undercut
    // sets 5 against 2 + 1 = 3 once 8S is laid off, and 2 + 25 = 27 is lost. Gin takes 5 + 10 + 9
    // + 4 + 2 = 30 and 25 more, 55.
    const char* coins;
    // Gin expects 0 although JS and 5H would extend the human's runs, because nothing may be laid
    // off against gin.
    size_t marked;
};

// A missing text object gives a value that matches no expected string, so the check fails readably
// instead of dereferencing null.
std::string Text(const engine::Text* text) {
    return text ? text->text : "<none>";
}

// Goes by each child's own flag, so the count does not depend on whether the holder is visible,
// and children that exist but are switched off are left out.
size_t ActiveChildren(const engine::Transform* holder) {
    size_t count = 0;
    for (const engine::Transform* child : holder->children())
        count += child->gameObject().activeSelf() ? 1 : 0;
    return count;
}

TEST(RoundResultPanelTest, TheResultSaysWhoWonHowWithBothDeadwoodsThePointsAndTheCoins) {
    // clang-format off
    const ResultCase cases[] = {
        {"a knock with two layoffs", Declare::Knock,
         {"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "AC", "KD"},
         {"3C", "4C", "5C", "6C", "JD", "JH", "JC", "4S", "8S", "9S"},
         "YOU WIN", "by Knock", "1", "+8 coins", 2},
        {"an undercut after a layoff", Declare::Knock,
         {"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "5C", "KD"},
         {"8D", "9D", "TD", "JD", "KC", "KS", "KH", "8S", "2C", "AD"},
         " WINS", "by Undercut", "5", "\xE2\x88\x92" "27 coins", 1},
        {"gin", Declare::Gin,
         {"2H", "3H", "4H", "7S", "8S", "9S", "TS", "QD", "QC", "QH", "KD"},
         {"3C", "4C", "5C", "6C", "7C", "5H", "JS", "9D", "4S", "2D"},
         "YOU WIN", "with Gin", "0", "+55 coins", 0},
    };
    // clang-format on
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness t({.roundEnd = true});
        t.Arrange(c.human, c.bot);
        // An ASSERT inside a helper leaves only that helper; without this check the test would go
        // on with hands that were not set up.
        if (::testing::Test::HasFatalFailure()) return;
        RoundResultPanel& result = *t.roundEnd.resultPanel;
        t.DeclareAs(c.declare);
        // Nothing of it while the round end plays its schedule.
        ASSERT_TRUE(t.StepUntil([&] { return t.screen->gameObject().activeInHierarchy(); }, 10));
        EXPECT_FALSE(result.isShowing());
        ASSERT_TRUE(t.PlayRoundEnd());
        ASSERT_TRUE(result.isShowing());

        const std::string headline = Text(result.headline);
        // Compares the ending only, since the opponent's name comes first when the bot wins. The
        // size test must come before it: a shorter headline would wrap the subtraction and make
        // compare throw out_of_range.
        EXPECT_TRUE(headline.size() >= std::string(c.headlineEnd).size() &&
                    headline.compare(headline.size() - std::string(c.headlineEnd).size(),
                                     std::string::npos, c.headlineEnd) == 0)
            << headline;
        EXPECT_EQ(Text(result.howText), c.how);
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the line is not compared.
        EXPECT_EQ(Text(result.deadwoodText).rfind(std::string("Deadwood: YOU ") + c.deadwood, 0),
                  0u)
            << Text(result.deadwoodText);
        // The points are held against the scorer's own record, so the panel has to add the bonus
        // to the round points.
        const RoundResult& scored = t.results.back();
        EXPECT_EQ(
            Text(result.pointsText)
                .rfind("+" + std::to_string(scored.roundPoints + scored.bonus) + " points to ", 0),
            0u);
        EXPECT_EQ(Text(result.coinsText), c.coins);
        // Both sides named on the round end.
        EXPECT_EQ(Text(result.sideNames[0]), "YOU");
        EXPECT_FALSE(Text(result.sideNames[1]).empty());
        EXPECT_EQ(ActiveChildren(result.ringHolder), c.marked) << "laid-off cards ringed";
        EXPECT_EQ(ActiveChildren(result.badgeHolder), c.marked);

        // The coins fly and the balance ends on the settled amount.
        t.StepFor(2);
        EXPECT_EQ(Text(result.balanceText), t.gold->AmountTxt());
    }
}

TEST(RoundResultPanelTest, CoinChangesReadWithTheirSign) {
    EXPECT_EQ(RoundResultPanel::CoinChangeText(47), "+47 coins");
    // A loss takes a multi-byte sign, not the ASCII hyphen. The literal is broken after it because
    // a hex escape swallows the hex digits that follow, so the 25 would otherwise become part of
    // the escape.
    EXPECT_EQ(RoundResultPanel::CoinChangeText(-25),
              "\xE2\x88\x92"
              "25 coins");
    EXPECT_EQ(RoundResultPanel::CoinChangeText(0), "0 coins");
}

TEST(RoundResultPanelTest, TheNextRoundEndBeginsWithoutTheLastResult) {
    TableHarness t({.roundEnd = true});
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"},
              {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());
    ASSERT_TRUE(t.roundEnd.resultPanel->isShowing());
    ASSERT_TRUE(
        t.StepUntil([&] { return t.roundEnd.playNextGame->gameObject().activeInHierarchy(); }, 2));
    ASSERT_TRUE(t.Tap(t.roundEnd.playNextGame->gameObject()));
    t.GiveAfterTheDeal({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"},
                       {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.StepUntil([&] { return t.screen->gameObject().activeInHierarchy(); }, 3));
    // Checked as soon as the screen is back, before this round's own result is due, so a panel
    // showing here would be left over from the last one.
    EXPECT_FALSE(t.roundEnd.resultPanel->isShowing());
}

// The same arranged knock, once left to play and once tapped as soon as the round end shows.
struct PlayedRoundEnd {
    RoundResult result;
    std::string balance;
    Codes humanMelds;
    Codes botDeadwood;
    double seconds = 0;
    // Stays 0 when a run is given up early, so such a run cannot pass for one whose clock went
    // back to 1.
    float timeScaleAfter = 0;
};

// Builds a harness of its own on each call, so the two runs share no table and differ only in the
// tap. The checks are EXPECT because ASSERT returns without a value and would not compile here.
PlayedRoundEnd PlayKnock(bool tap) {
    PlayedRoundEnd played;
    TableHarness t({.roundEnd = true});
    t.Arrange({"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "AC", "KD"},
              {"3C", "4C", "5C", "6C", "JD", "JH", "JC", "4S", "8S", "9S"});
    if (::testing::Test::HasFatalFailure()) return played;
    t.DeclareAs(Declare::Knock);
    EXPECT_TRUE(t.StepUntil([&] { return t.screen->gameObject().activeInHierarchy(); }, 3));
    const double start = t.scene.clock().unscaledTime();
    if (tap) {
        t.TapScreen(t.ScreenOf({300, 540, 0}));
        EXPECT_TRUE(t.roundEnd.skip->isSkipping());
    }
    EXPECT_TRUE(t.StepUntil(
        [&] { return t.roundEnd.returnBackButton->gameObject().activeInHierarchy(); }, 60));
    // In seconds as the player lives them, whatever the clock's speed.
    played.seconds = t.scene.clock().unscaledTime() - start;
    // back() on an empty vector is undefined, so a round that was not scored gives a default
    // result.
    played.result = t.results.empty() ? RoundResult{} : t.results.back();
    played.balance = t.gold->AmountTxt();
    played.humanMelds =
        TableHarness::ChildCodes(t.screen->playerCardsAreas[0].meldArea->transform());
    played.botDeadwood =
        TableHarness::ChildCodes(t.screen->playerCardsAreas[1].deadwoodArea->transform());
    played.timeScaleAfter = t.scene.clock().timeScale();
    return played;
}

TEST(RoundEndSkipTest, ATapDuringTheRoundEndReachesTheSameEndSooner) {
    const PlayedRoundEnd normal = PlayKnock(false);
    const PlayedRoundEnd skipped = PlayKnock(true);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(skipped.result.roundPoints, normal.result.roundPoints);
    EXPECT_EQ(skipped.result.humanScore, normal.result.humanScore);
    EXPECT_EQ(skipped.result.winnerDeadwood, normal.result.winnerDeadwood);
    EXPECT_EQ(skipped.result.loserDeadwood, normal.result.loserDeadwood);
    EXPECT_EQ(skipped.result.layoffCards.size(), normal.result.layoffCards.size());
    EXPECT_EQ(skipped.balance, normal.balance);
    EXPECT_EQ(skipped.humanMelds, normal.humanMelds);
    EXPECT_EQ(skipped.botDeadwood, normal.botDeadwood);
    EXPECT_EQ(skipped.timeScaleAfter, 1.0f) << "the clock is back to normal for what follows";
    // Equal results alone would also hold if the skip saved no time; these two bounds show that it
    // does.
    EXPECT_GT(normal.seconds, 10);
    EXPECT_LT(skipped.seconds, 2) << "against " << normal.seconds << " s left to play";
    EXPECT_EQ(normal.timeScaleAfter, 1.0f);
}

}  // namespace
