// One headless game of the sim: a round that does not end within the cap on game time is
// reported as stuck instead of running on; a finished one is recorded to its settlement.

#include <gtest/gtest.h>

#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "engine/Log.h"

TEST(SimGameTest, ARoundPastTheCapOnGameTimeIsReportedStuck) {
    engine::LogCapture log;
    SimOptions options;
    options.human = SimOptions::Human::Timeout;
    options.dt = 0.05f;
    // No round ends within ten seconds: the deal alone takes three and a half.
    options.maxGameSeconds = 10;
    MeldProbe probe;
    SimGame game(options, probe);
    const SimGame::Outcome outcome = game.Play(4, 77);
    EXPECT_FALSE(outcome.record.has_value());
    EXPECT_NE(outcome.error.find("game 4 (seed 77) did not end within 10 s of game time"),
              std::string::npos)
        << outcome.error;
}

TEST(SimGameTest, AFinishedGameIsRecordedWithItsSeedsOpponentAndSettlement) {
    engine::LogCapture log;
    SimOptions options;
    options.dt = 0.05f;
    options.opponent = SimOptions::Opponent::Hard;
    options.coins = 77;
    MeldProbe probe;
    SimGame game(options, probe);
    const SimGame::Outcome outcome = game.Play(0, 2);
    ASSERT_TRUE(outcome.record.has_value()) << outcome.error;
    const GameRecord& record = *outcome.record;
    EXPECT_EQ(record.seed, 2);
    EXPECT_EQ(record.dealSeed, 100002);
    EXPECT_EQ(record.opponent, "BotHard");
    EXPECT_EQ(record.humanHand.size(), 10u);
    EXPECT_FALSE(record.moves.empty());
    EXPECT_GT(record.turns, 0);
    // The hands as the round ended, not as the round end screen left them.
    EXPECT_EQ(record.humanFinal.size() + record.botFinal.size(),
              record.winType == WinType::BigGin ? 21u : 20u);
    EXPECT_GT(record.points, 0);
    EXPECT_EQ(record.humanScore + record.botScore, record.points + record.bonus);
    ASSERT_TRUE(record.coinsBefore.has_value() && record.coinsAfter.has_value());
    EXPECT_EQ(*record.coinsBefore, 77);
    EXPECT_EQ(*record.coinsAfter, 77 + record.humanScore - record.botScore);
    EXPECT_GT(record.settledSeconds, record.gameSeconds);
}
