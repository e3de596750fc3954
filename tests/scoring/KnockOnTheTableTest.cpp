#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "scoring/Deadwood.h"
#include "scoring/PlayerUI.h"
#include "scoring/TurnTimer.h"
#include "scoring/WinGameButton.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// The knock button on the table as built for the game, with both seats playing: the human's
// hand is set to the cards of a case by exchanging cards with the rest of the table
// (TableHarness::SwapInto).
class KnockOnTheTableTest : public ::testing::Test {
protected:
    TableHarness h;

    WinGameButton& knock() const { return *h.table.knockButton; }
    bool KnockShown() const { return knock().gameObject().activeSelf(); }
    std::string KnockLabel() const { return knock().gameBtnTxt->text; }

    // Deals with the human first and has it take the upcard: its turn, phase Discard, 11 cards.
    void HumanHasDrawn() {
        h.StartAndDeal(4711);
        ASSERT_TRUE(h.HumanOnTurn());
        ASSERT_TRUE(h.Tap(*h.TopOfDiscard()));
        ASSERT_TRUE(h.Settle());
        ASSERT_EQ(h.phase(), GamePhase::Discard);
        ASSERT_EQ(h.PlayerCards().size(), 11u);
    }
};

TEST_F(KnockOnTheTableTest, OffersTheHumanOnTurnExactlyTheHandsThatMayEndTheRound) {
    HumanHasDrawn();
    struct Case {
        const char* hand;
        bool shown;
        std::string label;
    };
    const Case cases[] = {
        {"2H 3H 4H 5S 5C 5D 7D 8D 9D KC QS", true, "Knock for 10"},
        {"2H 3H 4H 5H 6S 6C 6D 9S 8C 2C AS", false, "Knock for 11"},
        {"2H 3H 4H 5H 6S 6C 6D 9D TD JD KS", true, "Gin"},
        {"2H 3H 4H 5H 6S 6C 6D 9D TD JD AC", true, "Gin"},
        {"2H 3H 4H 5H 6S 6C 6D 9D TD JD QD", true, "Big Gin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        h.SwapInto(*h.table.playerHand, c.hand);
        EXPECT_EQ(KnockShown(), c.shown);
        EXPECT_EQ(KnockLabel(), c.label);
    }
}

TEST_F(KnockOnTheTableTest, ATapOnKnockDiscardsTheHighestFreeCardAndEndsTheRound) {
    HumanHasDrawn();
    int endScreens = 0;
    h.table.gameManager->OnShowEndRoundScreenCB.Add([&endScreens] { ++endScreens; });
    h.SwapInto(*h.table.playerHand, "2H 3H 4H 5S 5C 5D 7D 8D 9D KC QS");
    ASSERT_TRUE(KnockShown());

    ASSERT_TRUE(h.Tap(knock().gameObject()));
    EXPECT_FALSE(KnockShown());
    EXPECT_EQ(h.table.gameManager->winType(), WinType::Knock);
    EXPECT_EQ(h.table.gameManager->roundWinner, h.human());
    ASSERT_TRUE(h.StepUntil([&endScreens] { return endScreens > 0; }, 3));
    EXPECT_EQ(CardCode::Format(*h.TopOfDiscard()), "KC");
    EXPECT_EQ(h.PlayerCards().size(), 10u);
    EXPECT_EQ(endScreens, 1);
}

TEST_F(KnockOnTheTableTest, NotOfferedOnceTheTurnTimeHasRunOut) {
    HumanHasDrawn();
    h.SwapInto(*h.table.playerHand, "2H 3H 4H 5H 6S 6C 6D 9D TD JD KS");
    ASSERT_TRUE(KnockShown());
    ASSERT_TRUE(h.StepUntil([this] { return h.human()->TimeIsOver(); }, 25));
    // Any re-layout from now on withdraws it; the automatic move is under way.
    h.table.playerHand->ReorderChildren();
    EXPECT_FALSE(KnockShown());
    EXPECT_TRUE(h.table.playerDeadwood->canWin);
}

TEST_F(KnockOnTheTableTest, NotOfferedDuringTheOpponentsTurn) {
    HumanHasDrawn();
    h.table.gameManager->TryDiscardCard(h.HighestAllowedDiscard());
    ASSERT_TRUE(h.StepUntil([this] { return h.current() == h.bot(); }, 3));
    // An eleventh card and a winning hand for the human while the bot is on turn.
    Card* extra = h.StockCards().front();
    extra->transform().SetParent(&h.table.playerHand->transform(), false);
    h.SwapInto(*h.table.playerHand, "2H 3H 4H 5H 6S 6C 6D 9D TD JD QD");
    EXPECT_TRUE(h.table.playerDeadwood->canWin);
    EXPECT_FALSE(KnockShown());
}

TEST_F(KnockOnTheTableTest, TheBotEndsTheRoundWithItsOwnHandAfterTheHumanHandRefreshed) {
    HumanHasDrawn();
    h.table.gameManager->TryDiscardCard(h.HighestAllowedDiscard());
    ASSERT_TRUE(h.StepUntil(
        [this] {
            return h.current() == h.bot() && h.phase() == GamePhase::Discard &&
                   h.CardsInFlight() == 0 && h.BotCards().size() == 11;
        },
        6));
    // Before the bot's thinking delay runs out: a gin hand for it, then the human's hand is
    // laid out again and leaves its own values on the shared button.
    h.SwapInto(*h.table.opponentHand, "2C 3C 4C 5C 7S 7H 7D 9H TH JH KD");
    ASSERT_TRUE(h.table.opponentDeadwood->canWin);
    h.table.playerHand->ReorderChildren();
    EXPECT_NE(KnockLabel(), "Gin");

    ASSERT_TRUE(h.StepUntil([this] { return h.table.gameManager->isRoundEnded(); }, 5));
    EXPECT_EQ(h.table.gameManager->winType(), WinType::Gin);
    EXPECT_EQ(h.table.gameManager->roundWinner, h.bot());
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(CardCode::Format(*h.TopOfDiscard()), "KD");
}

TEST_F(KnockOnTheTableTest, EveryNewGameStartsBothPanelsAtZeroOfThePointsToWin) {
    const Bid stake(1, GameType::Quick, CurrencyType::Chips, 100, 200, 10, 150);
    h.table.gameManager->StartNewGame(GameType::Quick, stake,
                                      GameData(1, "bot", std::nullopt, 0, 0, true, true));
    EXPECT_EQ(h.table.playerUI->scoreText->text, "0 / 150");
    EXPECT_EQ(h.table.enemyUI->scoreText->text, "0 / 150");
    h.human()->AddScore(40);
    EXPECT_EQ(h.table.playerUI->scoreText->text, "40 / 150");

    h.table.gameManager->StartNewGame(GameType::Quick, stake,
                                      GameData(2, "bot", std::nullopt, 0, 0, true, true));
    EXPECT_EQ(h.table.playerUI->scoreText->text, "0 / 150");
    EXPECT_EQ(h.table.playerUI->GetScore(), 0);
}

}  // namespace
