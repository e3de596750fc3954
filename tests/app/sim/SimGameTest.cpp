// One headless game of the sim: a round that does not end within the cap on game time is
// reported as stuck instead of running on; a finished one is recorded to its settlement.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "engine/Log.h"

namespace {

// A seat left to its turn timer under a cap of ten seconds of game time: no round ends in it,
// the deal alone takes three and a half.
SimOptions StuckGameOptions() {
    SimOptions options;
    options.human = SimOptions::Human::Timeout;
    options.dt = 0.05f;
    options.maxGameSeconds = 10;
    return options;
}

}  // namespace

TEST(SimGameTest, ARoundPastTheCapOnGameTimeIsReportedStuck) {
    engine::LogCapture log;
    const SimOptions options = StuckGameOptions();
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

namespace {

struct ReuseCase {
    const char* name;
    SimOptions::Human human;
    SimOptions::Opponent opponent;
    float dt;
    int32_t firstSeed;
};

void PrintTo(const ReuseCase& setup, std::ostream* out) { *out << setup.name; }

class SimGameReuseTest : public ::testing::TestWithParam<ReuseCase> {
protected:
    static SimOptions OptionsFor(const ReuseCase& setup, bool reuseTable) {
        SimOptions options;
        options.human = setup.human;
        options.opponent = setup.opponent;
        options.dt = setup.dt;
        options.reuseTable = reuseTable;
        return options;
    }

    // The game lines of `games` games in a row, from the case's first seed on.
    static std::vector<std::string> PlayRun(const SimOptions& options, int games) {
        MeldProbe probe;
        SimGame game(options, probe);
        std::vector<std::string> lines;
        for (int i = 0; i < games; ++i) {
            const SimGame::Outcome outcome = game.Play(i, GetParam().firstSeed + i);
            if (!outcome.record) return {outcome.error};
            lines.push_back(outcome.record->ToJson());
        }
        return lines;
    }
};

}  // namespace

// Whatever the last game left on the table (cards anywhere, the round end screen's flights,
// timers, the wallet, the guest's record), the next game plays move for move and to the
// hundredth of a second as it does on a table of its own.
TEST_P(SimGameReuseTest, EveryGameOnTheReusedTablePlaysAsOnAFreshTable) {
    engine::LogCapture log;
    constexpr int kGames = 5;
    const std::vector<std::string> reused = PlayRun(OptionsFor(GetParam(), true), kGames);
    const std::vector<std::string> fresh = PlayRun(OptionsFor(GetParam(), false), kGames);
    ASSERT_EQ(fresh.size(), static_cast<size_t>(kGames)) << fresh.front();
    for (int i = 0; i < kGames; ++i) EXPECT_EQ(reused[i], fresh[i]) << "game " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Setups, SimGameReuseTest,
    ::testing::Values(
        ReuseCase{"SmartFingerMediumBot", SimOptions::Human::SmartTouch,
                  SimOptions::Opponent::Medium, 0.05f, 1},
        ReuseCase{"CarelessFingerHardBot", SimOptions::Human::RandomTouch,
                  SimOptions::Opponent::Hard, 1.0f / 60, 70},
        ReuseCase{"SmartFingerEasyBotCoarseFrames", SimOptions::Human::SmartTouch,
                  SimOptions::Opponent::Easy, 0.1f, 99}),
    [](const ::testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

TEST(SimGameTest, AGameAfterAStuckOnePlaysAsOnAFreshTable) {
    engine::LogCapture log;
    SimOptions options = StuckGameOptions();
    MeldProbe probe;
    SimGame game(options, probe);
    ASSERT_FALSE(game.Play(0, 5).record.has_value());

    // The stuck game's table, cut off mid-deal, is not the next game's.
    options.maxGameSeconds = 3600;
    const SimGame::Outcome next = game.Play(1, 6);
    SimOptions freshOptions = options;
    freshOptions.reuseTable = false;
    SimGame freshGame(freshOptions, probe);
    const SimGame::Outcome fresh = freshGame.Play(1, 6);
    ASSERT_TRUE(next.record.has_value()) << next.error;
    ASSERT_TRUE(fresh.record.has_value()) << fresh.error;
    EXPECT_EQ(next.record->ToJson(), fresh.record->ToJson());
}

// A finger that touches anything at the window's longest frame: the first two seeds once
// took the upcard and passed in the same offer (a hand of 12 and a round that never ended).
TEST(SimGameTest, RandomTouchesAtTheLongestFrameBreakNoInvariant) {
    engine::LogCapture log;
    SimOptions options;
    options.human = SimOptions::Human::RandomTouch;
    options.dt = 0.1f;
    options.check = true;
    MeldProbe probe;
    SimGame game(options, probe);
    const std::vector<int32_t> seeds = {363459, 347736, 363400, 1000, 2002, 3001};
    for (size_t i = 0; i < seeds.size(); ++i) {
        const SimGame::Outcome outcome = game.Play(static_cast<int>(i), seeds[i]);
        EXPECT_TRUE(outcome.record.has_value()) << outcome.error;
    }
}
