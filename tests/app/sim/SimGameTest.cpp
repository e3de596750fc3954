// One headless game of the sim: a round that does not end within the cap on game time is
// reported as stuck instead of running on.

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

TEST(SimGameTest, AFinishedGameIsRecordedWithItsSeeds) {
    engine::LogCapture log;
    SimOptions options;
    options.dt = 0.05f;
    MeldProbe probe;
    SimGame game(options, probe);
    const SimGame::Outcome outcome = game.Play(0, 2);
    ASSERT_TRUE(outcome.record.has_value()) << outcome.error;
    EXPECT_EQ(outcome.record->seed, 2);
    EXPECT_EQ(outcome.record->dealSeed, 100002);
    EXPECT_EQ(outcome.record->humanHand.size(), 10u);
    EXPECT_FALSE(outcome.record->moves.empty());
    EXPECT_GT(outcome.record->turns, 0);
}
