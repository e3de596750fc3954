// The clocks of a turn on the built table: the human's 20 s turn timer warns (the pile to use
// shakes) under 7 s and again every 2 to 4 s, and plays the move itself at 0, each automatic
// step 0.33 s after the previous one ended; the bot thinks 1.5 to 4 s before each move.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "scoring/TurnTimer.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

constexpr double kFrame = TableHarness::kFrame;

bool Shaking(const engine::Transform& t) {
    const engine::Vector3 s = t.localScale();
    return s.x != 1 || s.y != 1;
}

}  // namespace

TEST(TableTurnTimerTest, AnIdleHumanIsWarnedAndThenPlayedForByTheTimer) {
    TableHarness table;
    table.StartAndDeal(1, true);
    const double offeredAt = table.now();
    ASSERT_TRUE(table.HumanOnTurn());
    TurnTimer& timer = *table.table.playerTimer;
    const engine::Transform& pile = table.table.discardPile->transform();
    const engine::Transform& stock = *table.table.deck->transform().parent();

    std::vector<double> warnings;
    bool wasEnding = false;
    bool pileShook = false;
    std::optional<double> movedAt;
    while (!movedAt && table.now() - offeredAt < 25) {
        table.Step();
        const double t = table.now() - offeredAt;
        if (timer.isTimerEnding && !wasEnding) warnings.push_back(t);
        wasEnding = timer.isTimerEnding;
        if (t < 13 - kFrame) {
            EXPECT_FALSE(Shaking(pile)) << t;
        }
        pileShook = pileShook || Shaking(pile);
        EXPECT_FALSE(Shaking(stock)) << "the stock is no use in the upcard offer";
        // The automatic answer passes or takes the upcard, at random.
        if (!table.HumanOnTurn() || table.CardsInFlight() > 0) movedAt = t;
        if (t > 9.9 && t < 10.0 + kFrame / 2) {
            // Halfway through the turn the fill is halfway between its colour and red.
            const engine::Color expected =
                engine::Color::Lerp(TurnTimer::kRed, timer.fillColor, 0.5f);
            EXPECT_NEAR(timer.sliderFill->color.g, expected.g, 0.02f);
        }
    }
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_NEAR(warnings[0], 13.0, 1.5 * kFrame);
    for (size_t i = 1; i < warnings.size(); ++i) {
        EXPECT_GE(warnings[i] - warnings[i - 1], 2.0 - kFrame);
        EXPECT_LE(warnings[i] - warnings[i - 1], 4.0 + 2 * kFrame);
    }
    EXPECT_TRUE(pileShook);
    ASSERT_TRUE(movedAt.has_value());
    EXPECT_NEAR(*movedAt, 20.33, 2 * kFrame);
    EXPECT_TRUE(timer.TimeIsOver());
}

TEST(TableTurnTimerTest, ATimedOutDrawIsFollowedByADiscardAThirdOfASecondLater) {
    TableHarness table;
    // Seed 3: the human passes, the bot takes the upcard and discards, then the human's turn.
    table.StartAndDeal(3, true);
    ASSERT_TRUE(table.Settle());
    ASSERT_TRUE(table.Tap(*table.table.passButton));
    ASSERT_TRUE(table.StepUntil(
        [&] { return table.HumanOnTurn() && table.phase() == GamePhase::TakeCard; }, 15));
    const double turnAt = table.now();

    ASSERT_TRUE(table.StepUntil([&] { return table.CardsInFlight() > 0; }, 21));
    EXPECT_NEAR(table.now() - turnAt, 20.33, 2 * kFrame);
    ASSERT_TRUE(table.StepUntil([&] { return table.phase() == GamePhase::Discard; }, 1));
    const double drawnAt = table.now();
    EXPECT_EQ(table.PlayerCards().size(), 11u);
    ASSERT_TRUE(table.StepUntil([&] { return table.CardsInFlight() > 0; }, 2));
    EXPECT_NEAR(table.now() - drawnAt, 0.33, 2 * kFrame);
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(table.PlayerCards().size(), 10u);
    EXPECT_FALSE(table.HumanOnTurn());
}

TEST(TableBotTimingTest, TheBotThinksOneAndAHalfToFourSecondsBeforeEachMove) {
    TableHarness table;
    table.PlayHumanSmartly();
    table.StartGame(5, false);
    // A bot phase starts when, after a frame, the bot holds a playing phase it did not hold
    // after the frame before; the bot has moved once it passed (the phase moved on), raised a
    // card to discard, or set a card flying.
    struct Turn {
        GamePhase phase;
        const Player* seat;
        bool operator==(const Turn&) const = default;
    };
    const auto turn = [&] { return Turn{table.phase(), table.current()}; };
    const auto botPlaying = [&] {
        return table.current() == table.bot() && table.phase() >= GamePhase::PassTakeDiscard &&
               table.phase() <= GamePhase::Discard;
    };
    const auto botMoved = [&](const Turn& started) {
        if (!(turn() == started) || table.CardsInFlight() > 0) return true;
        for (const Card* card : table.BotCards())
            if (card->isCardZoomed) return true;
        return false;
    };
    std::vector<double> delays;
    bool waiting = false;
    Turn started{};
    double startedAt = 0;
    Turn previous = turn();
    while (table.phase() != GamePhase::RoundEnded && table.now() < 600) {
        table.Step();
        if (waiting && botMoved(started)) {
            delays.push_back(table.now() - startedAt);
            waiting = false;
        }
        if (!waiting && botPlaying() && !(turn() == previous) && !botMoved(turn())) {
            waiting = true;
            started = turn();
            startedAt = table.now();
        }
        previous = turn();
    }
    ASSERT_GE(delays.size(), 4u);
    for (const double delay : delays) {
        EXPECT_GE(delay, 1.5 - kFrame / 2);
        EXPECT_LE(delay, 4.0 + 1.5 * kFrame);
    }
}
