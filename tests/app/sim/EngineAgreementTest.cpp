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
