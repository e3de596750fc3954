// What tells the player whose turn it is and how much time is left: the panel of the seat on
// turn is framed, the banner says whose turn a "NEXT" starts, the seconds show in the last 7,
// and the time does not run down while the leave question is open over the table.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "scoring/PlayerUI.h"
#include "scoring/TurnTimer.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "table/Card.h"
#include "tests/support/TableHarness.h"

namespace {

bool Framed(const PlayerUI& panel) {
    return panel.turnHighlight->activeInHierarchy();
}

std::string Caption(const TableHarness& table) {
    return table.table.banner->captionText->text;
}

TEST(TableTurnCueTest, TheSeatOnTurnIsFramedAndTheBannerSaysWhoseTurnItIs) {
    TableHarness table;
    table.StartAndDeal(1, true);
    ASSERT_TRUE(table.HumanOnTurn());
    table.Step();
    EXPECT_TRUE(Framed(*table.table.playerUI));
    EXPECT_FALSE(Framed(*table.table.enemyUI));
    // The very first decision is named on the banner too.
    EXPECT_TRUE(table.table.banner->isOpen);
    EXPECT_EQ(Caption(table), "Your turn: take the upcard or pass");

    // The human takes the upcard and discards: "NEXT" names the opponent.
    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    ASSERT_TRUE(table.Settle());
    Card* discard = table.HighestAllowedDiscard();
    ASSERT_NE(discard, nullptr);
    ASSERT_TRUE(table.Drag(*discard, table.table.discardPile->transform().position()));
    ASSERT_TRUE(table.StepUntil([&] { return !table.HumanOnTurn(); }, 5));
    table.Step();
    EXPECT_TRUE(Framed(*table.table.enemyUI));
    EXPECT_FALSE(Framed(*table.table.playerUI));
    const std::string opponent = engine::ShownText(*table.table.enemyUI->playerName);
    ASSERT_FALSE(opponent.empty());
    EXPECT_EQ(table.table.banner->myText->text, "NEXT");
    EXPECT_EQ(Caption(table), opponent);

    // The bot draws and discards: "NEXT" is the player's turn.
    ASSERT_TRUE(table.StepUntil([&] { return table.HumanOnTurn(); }, 10));
    EXPECT_EQ(table.table.banner->myText->text, "NEXT");
    EXPECT_EQ(Caption(table), "Your turn");
}

TEST(TableTurnCueTest, TheSecondsShowOnlyInTheLastSevenOfATurn) {
    TableHarness table;
    table.StartAndDeal(1, true);
    TurnTimer& timer = *table.table.playerTimer;
    ASSERT_TRUE(timer.isTimerRunning);
    table.StepFor(12.5);  // 7.5 s left
    EXPECT_FALSE(timer.secondsBadge->activeInHierarchy());
    table.StepFor(1);  // 6.5 s left
    EXPECT_TRUE(timer.secondsBadge->activeInHierarchy());
    EXPECT_EQ(timer.secondsText->text, "7");
    table.StepFor(4);  // 2.5 s left
    EXPECT_EQ(timer.secondsText->text, "3");
    // Played for at 0: the seconds go with the timer.
    ASSERT_TRUE(table.StepUntil([&] { return !timer.isTimerRunning; }, 5));
    table.Step();
    EXPECT_FALSE(timer.secondsBadge->activeInHierarchy());
}

TEST(TableTurnCueTest, TheTurnTimeStandsStillWhileTheLeaveQuestionIsOpen) {
    TableHarness table;
    table.StartAndDeal(1, true);
    TurnTimer& timer = *table.table.playerTimer;
    table.StepFor(5);
    const float left = timer.timer;
    table.table.gameManager->OnLeaveGame();
    DecisionPopup& question = *table.table.decisionPopup;
    ASSERT_TRUE(question.isOpen);

    // Far longer than a turn: no time taken, no warning, no move made for the player.
    table.StepFor(40);
    EXPECT_FLOAT_EQ(timer.timer, left);
    EXPECT_FALSE(timer.isTimerEnding);
    EXPECT_TRUE(table.HumanOnTurn());
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);

    // Answered "No": the turn goes on with the time it had.
    question.OnNo();
    table.StepFor(5);
    EXPECT_NEAR(timer.timer, left - 5, 0.05);
    EXPECT_TRUE(table.HumanOnTurn());
}

TEST(TableTurnCueTest, ABotOnTurnWaitsWhileTheLeaveQuestionIsOpen) {
    TableHarness table;
    table.StartAndDeal(1, false);
    ASSERT_FALSE(table.HumanOnTurn());
    int moves = 0;
    table.table.gameManager->OnMoveCB.Add([&moves](const MoveRecord&) { ++moves; });
    table.table.gameManager->OnLeaveGame();
    DecisionPopup& question = *table.table.decisionPopup;
    ASSERT_TRUE(question.isOpen);

    // Well past the longest thinking time of a bot: it makes no move behind the question.
    table.StepFor(10);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);

    // Answered "No": the bot plays its turn.
    question.OnNo();
    EXPECT_TRUE(table.StepUntil([&moves] { return moves > 0; }, 1));
}

TEST(TableTurnCueTest, ATapOnTheCardJustTakenSaysWhyItCannotGoBack) {
    TableHarness table;
    table.StartAndDeal(1, true);
    Card* upcard = table.TopOfDiscard();
    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    ASSERT_TRUE(table.Settle());
    ASSERT_EQ(table.phase(), GamePhase::Discard);
    ASSERT_TRUE(upcard->cardIsDisabled);
    table.StepFor(2.5);  // the "NEXT" of the turn has gone
    ASSERT_FALSE(table.table.banner->isOpen);

    ASSERT_TRUE(table.Tap(*upcard));
    const FullscreenTextMessage& banner = *table.table.banner;
    EXPECT_TRUE(banner.isOpen);
    EXPECT_EQ(banner.myText->text, "");
    EXPECT_EQ(Caption(table), "You just took this card: it can go back next turn");
    EXPECT_EQ(table.TopOfDiscard(), nullptr) << "the card stays in the hand";
    EXPECT_FALSE(upcard->isCardZoomed);
}

}  // namespace
