// The two engines of gin-tool sim play the same games: on the table (the scene, its clock,
// touches, timers, flights) and on the match alone, the same seed gives the same deal, the same
// moves in the same order, the same round end and the same settlement, for every driver whose
// choices both can make and every bot.

#include <gtest/gtest.h>

#include <string>

#include "app/sim/MatchGame.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "engine/Log.h"

namespace {

struct AgreementCase {
    const char* name;
    SimOptions::Human human;
    SimOptions::Opponent opponent;
    // Frames as coarse as the driver allows keep the timed-out seat's twenty-second turns short.
    float dt;
    int games;
};

class EngineAgreementTest : public ::testing::TestWithParam<AgreementCase> {};

}  // namespace

TEST_P(EngineAgreementTest, TheTableAndTheMatchPlayTheSameGamesMoveForMove) {
    engine::LogCapture log;
    const AgreementCase& c = GetParam();
    for (const bool playerStarts : {true, false}) {
        SimOptions options;
        options.human = c.human;
        options.opponent = c.opponent;
        options.dt = c.dt;
        options.playerStarts = playerStarts;
        MeldProbe probe;
        SimGame table(options, probe);
        MatchGame match(options);
        for (int i = 0; i < c.games; ++i) {
            const int32_t seed = 1000 * i + 17;
            SCOPED_TRACE("seed " + std::to_string(seed) + (playerStarts ? "" : ", bot first"));
            SimGame::Outcome onTable = table.Play(i, seed);
            const SimGame::Outcome onMatch = match.Play(i, seed);
            ASSERT_TRUE(onTable.record.has_value()) << onTable.error;
            ASSERT_TRUE(onMatch.record.has_value()) << onMatch.error;
            // Only the table has a clock to report.
            onTable.record->timed = false;
            ASSERT_EQ(onTable.record->ToJson(), onMatch.record->ToJson());
            // The match the table's controller keeps took every move the table made and
            // scored the round as the round end screen did.
            ASSERT_FALSE(log.Contains("The match does not follow the table"));
            ASSERT_FALSE(log.Contains("score the round differently"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, EngineAgreementTest,
    ::testing::Values(
        AgreementCase{"SmartTouchEasy", SimOptions::Human::SmartTouch, SimOptions::Opponent::Easy,
                      0.05f, 200},
        AgreementCase{"SmartTouchMedium", SimOptions::Human::SmartTouch,
                      SimOptions::Opponent::Medium, 0.05f, 200},
        AgreementCase{"SmartTouchHard", SimOptions::Human::SmartTouch, SimOptions::Opponent::Hard,
                      0.05f, 200},
        AgreementCase{"TimeoutEasy", SimOptions::Human::Timeout, SimOptions::Opponent::Easy, 0.2f,
                      40},
        AgreementCase{"TimeoutMedium", SimOptions::Human::Timeout, SimOptions::Opponent::Medium,
                      0.2f, 40},
        AgreementCase{"TimeoutHard", SimOptions::Human::Timeout, SimOptions::Opponent::Hard, 0.2f,
                      40}),
    [](const ::testing::TestParamInfo<AgreementCase>& info) { return std::string(info.param.name); });

// A careless finger's games are the table's own (its touches mean nothing on the match), but
// the match the controller keeps still takes each of its moves and scores each round alike.
TEST(EngineAgreementTest, TheControllersMatchFollowsEveryGameOfACarelessFinger) {
    engine::LogCapture log;
    SimOptions options;
    options.human = SimOptions::Human::RandomTouch;
    options.opponent = SimOptions::Opponent::Hard;
    options.dt = 0.05f;
    MeldProbe probe;
    SimGame table(options, probe);
    for (int i = 0; i < 12; ++i) {
        const SimGame::Outcome outcome = table.Play(i, 500 + i);
        ASSERT_TRUE(outcome.record.has_value()) << outcome.error;
    }
    EXPECT_FALSE(log.Contains("The match does not follow the table"));
    EXPECT_FALSE(log.Contains("score the round differently"));
    // The finger did try moves out of place.
    EXPECT_TRUE(log.Contains("Move refused"));
}
