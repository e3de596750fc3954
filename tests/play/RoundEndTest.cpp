// The knock button and the end of a round, played by touch: the button is offered to the human
// only, on its turn, with 11 cards whose deadwood after the highest free card is at most 10;
// a knock or gin discards that card first, a big gin does not; the round stops at EndThisGame
// and the round end screen is asked for at once (knock) or 3 s later (gin, big gin).
//
// The seeds are deals whose first 11-card hand can end the round: the human's ten cards plus
// the upcard (seeds 417, 277, 206241 with the human first), or the bot's (417, bot first).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "scoring/TurnTimer.h"
#include "scoring/WinGameButton.h"
#include "shell/FullscreenTextMessage.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// When the round ended (EndThisGame raises the controller's game-finished list) and when the round
// end screen was asked for.
class RoundEndTimes {
public:
    explicit RoundEndTimes(TableHarness& table) : table_(table) {
        table_.table.gameManager->OnGameFinishedCB.Add([this] { ended = table_.now(); },
                                                       {this, "Ended"});
        table_.table.gameManager->OnShowEndRoundScreenCB.Add([this] { screen = table_.now(); },
                                                             {this, "Screen"});
        table_.table.gameManager->OnMoveCB.Add([this](const MoveRecord& move) { last = move; },
                                               {this, "Move"});
    }
    RoundEndTimes(const RoundEndTimes&) = delete;
    RoundEndTimes& operator=(const RoundEndTimes&) = delete;

    std::optional<double> ended;
    std::optional<double> screen;
    MoveRecord last;

private:
    TableHarness& table_;
};

// The human takes the upcard by a tap on the pile and waits for the fan to settle.
void HumanTakesUpcard(TableHarness& table) {
    ASSERT_TRUE(table.StepUntil([&] { return table.HumanOnTurn(); }, 10));
    ASSERT_TRUE(table.Settle());
    ASSERT_FALSE(table.table.knockButton->gameObject().activeInHierarchy())
        << "never offered with ten cards";
    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    ASSERT_TRUE(table.Settle());
    ASSERT_EQ(table.phase(), GamePhase::Discard);
    ASSERT_EQ(table.PlayerCards().size(), 11u);
}

struct HumanEnd {
    const char* name;
    int32_t seed;
    WinType winType;
    const char* label;
    // The banner shown for the end, or none (a knock opens the round end screen at once).
    const char* banner;
};

}  // namespace

TEST(TableRoundEndTest, TheHumanEndsTheRoundWithTheKnockButton) {
    const HumanEnd cases[] = {
        {"knock", 417, WinType::Knock, "Knock for 10", nullptr},
        {"gin", 277, WinType::Gin, "Gin", "GIN"},
        {"big gin", 206241, WinType::BigGin, "Big Gin", "BIGGIN"},
    };
    for (const HumanEnd& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness table;
        RoundEndTimes times(table);
        table.StartAndDeal(c.seed, true);
        HumanTakesUpcard(table);
        WinGameButton& button = *table.table.knockButton;
        ASSERT_TRUE(button.gameObject().activeInHierarchy());
        EXPECT_EQ(button.gameBtnTxt->text, c.label);
        EXPECT_EQ(button.winType, c.winType);

        const std::vector<Card*> free = table.table.playerHand->GetNotSequencedCards();
        Card* forced = free.empty() ? nullptr : free.front();
        const double tappedAt = table.now();
        ASSERT_TRUE(table.Tap(button.gameObject()));
        EXPECT_FALSE(button.gameObject().activeInHierarchy());
        EXPECT_EQ(table.phase(), GamePhase::RoundEnded);
        ASSERT_TRUE(table.StepUntil([&] { return times.ended.has_value(); }, 2));
        ASSERT_TRUE(table.Settle());

        EXPECT_EQ(table.table.gameManager->winType(), c.winType);
        EXPECT_EQ(table.table.gameManager->roundWinner, table.human());
        if (c.winType == WinType::BigGin) {
            EXPECT_NEAR(*times.ended, tappedAt, 2 * TableHarness::kFrame) << "no discard first";
            EXPECT_EQ(table.PlayerCards().size(), 11u);
            EXPECT_EQ(times.last.action, MoveRecord::Action::BigGin);
        } else {
            // The forced discard lands first (0.33 s), and its finish ends the round.
            EXPECT_GT(*times.ended, tappedAt + 0.3);
            EXPECT_EQ(table.TopOfDiscard(), forced);
            EXPECT_EQ(table.PlayerCards().size(), 10u);
            EXPECT_EQ(times.last.card, forced);
        }
        if (c.banner == nullptr) {
            EXPECT_EQ(times.screen, times.ended);
        } else {
            EXPECT_EQ(table.table.banner->myText->text, c.banner);
            EXPECT_FALSE(times.screen.has_value());
            ASSERT_TRUE(table.StepUntil([&] { return times.screen.has_value(); }, 4));
            EXPECT_NEAR(*times.screen - *times.ended, 3.0, 2 * TableHarness::kFrame);
        }
        EXPECT_TRUE(table.log.Contains("Round ended: opening the round end screen"));
        // The round stops here: nothing moves on by itself.
        table.StepFor(5);
        EXPECT_EQ(table.phase(), GamePhase::RoundEnded);
        EXPECT_EQ(table.CardsInFlight(), 0);
    }
}

TEST(TableRoundEndTest, TheBotKnocksByItselfAndTheHumanIsNeverOfferedTheButton) {
    TableHarness table;
    RoundEndTimes times(table);
    table.StartAndDeal(417, false);
    while (!times.ended && table.now() < 30) {
        EXPECT_FALSE(table.table.knockButton->gameObject().activeInHierarchy());
        table.Step();
    }
    ASSERT_TRUE(times.ended.has_value());
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(table.table.gameManager->roundWinner, table.bot());
    EXPECT_EQ(table.table.gameManager->winType(), WinType::Knock);
    EXPECT_EQ(table.BotCards().size(), 10u);
    EXPECT_EQ(times.last.action, MoveRecord::Action::Knock);
    EXPECT_EQ(table.TopOfDiscard(), times.last.card);
    EXPECT_EQ(times.screen, times.ended);
}

// A card the human is still dragging when the bot ends the round is counted in the human's
// hand: the drag ends and the card is back in the hand when the round end counts.
TEST(TableRoundEndTest, ACardHeldInADragWhenTheBotKnocksIsCountedInTheHand) {
    TableHarness table;
    RoundEndTimes times(table);
    table.StartAndDeal(417, false);
    ASSERT_TRUE(table.StepUntil(
        [&] { return table.current() == table.bot() && table.phase() == GamePhase::Discard; },
        30));
    const Card* held = table.PlayerCards().front();
    ASSERT_TRUE(table.DragAndHold(*held, held->transform().position() + engine::Vector3{0, 250, 0}));
    ASSERT_TRUE(table.StepUntil([&] { return times.ended.has_value(); }, 10));
    EXPECT_EQ(table.PlayerCards().size(), 10u);
    EXPECT_EQ(held->transform().parent(), &table.table.playerHand->transform());
    table.Release();
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(table.PlayerCards().size(), 10u);
}

// Once the human's time is up the turn belongs to the automatic move: the button goes, and a
// tap where it was must not declare (else the declaration's discard and the automatic discard
// both leave the hand, which ends with nine cards).
TEST(TableKnockButtonTest, WithdrawnWhenTheHumansTurnTimeRunsOut) {
    TableHarness table;
    table.StartAndDeal(417, true);
    HumanTakesUpcard(table);
    ASSERT_TRUE(table.table.knockButton->gameObject().activeInHierarchy());
    const engine::Vector2 buttonPoint =
        *table.touch.TouchPointOf(table.table.knockButton->gameObject());
    ASSERT_TRUE(table.StepUntil([&] { return table.table.playerTimer->TimeIsOver(); }, 21));
    EXPECT_FALSE(table.table.knockButton->gameObject().activeInHierarchy());
    // A late tap where it was ends nothing: the automatic move plays the turn.
    table.TapScreen(buttonPoint);
    EXPECT_EQ(table.phase(), GamePhase::Discard);
    ASSERT_TRUE(table.StepUntil([&] { return !table.HumanOnTurn(); }, 2));
    EXPECT_EQ(table.PlayerCards().size(), 10u);
    EXPECT_NE(table.phase(), GamePhase::RoundEnded);
}
