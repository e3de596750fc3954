// Two tables in one process are two games: what one table draws, schedules or animates never
// reaches the other, so stepping them by turns plays the very games each plays alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/RandomSource.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "rules/Enumerations.h"
#include "tests/support/TableHarness.h"

namespace {

constexpr double kMaxGameSeconds = 900;

TableHarness::Options WithRoundEnd() {
    TableHarness::Options options;
    options.roundEnd = true;
    return options;
}

// The table's free draws (the bot's delays, tilts, shakes) and the deal both follow `seed`, and
// the human's seat is played by the sim's smart player.
void Begin(TableHarness& table, int32_t seed) {
    table.scene.random().Seed(seed);
    table.PlayHumanSmartly();
    table.StartGame(seed);
}

bool Over(const TableHarness& table) {
    return table.phase() == GamePhase::GameEnded;
}

// Every move with its seat, card and game time, and the settled rounds' scores.
std::vector<std::string> Transcript(const TableHarness& table) {
    std::vector<std::string> lines;
    for (const TableHarness::TimedMove& move : table.moves) {
        char time[32];
        std::snprintf(time, sizeof time, "%.4f", move.time);
        const std::string seat = move.seat == nullptr              ? "-"
                                 : move.seat == table.human()      ? "human"
                                                                   : "bot " + move.seat->name();
        lines.push_back(std::string(time) + " " + seat + " " +
                        MoveRecord::ActionName(move.action) + " " +
                        (move.card ? TableHarness::Codes({move.card}) : "-") + " " +
                        TableHarness::Codes(move.order));
    }
    for (const RoundResult& result : table.results)
        lines.push_back("round " + std::to_string(result.humanScore) + ":" +
                        std::to_string(result.opponentScore));
    return lines;
}

std::vector<std::string> PlayedAlone(int32_t seed) {
    TableHarness table(WithRoundEnd());
    Begin(table, seed);
    EXPECT_TRUE(table.StepUntil([&] { return Over(table); }, kMaxGameSeconds))
        << "seed " << seed << " did not end";
    return Transcript(table);
}

}  // namespace

TEST(TwoTablesTest, TablesSteppedByTurnsPlayTheGamesEachPlaysAlone) {
    struct Pair {
        int32_t left;
        int32_t right;
    };
    for (const Pair seeds : {Pair{11, 12}, Pair{5, 90}, Pair{417, 3}}) {
        SCOPED_TRACE("seeds " + std::to_string(seeds.left) + " and " + std::to_string(seeds.right));
        const std::vector<std::string> leftAlone = PlayedAlone(seeds.left);
        const std::vector<std::string> rightAlone = PlayedAlone(seeds.right);
        ASSERT_GT(leftAlone.size(), 3u);
        ASSERT_NE(leftAlone, rightAlone) << "two seeds should make two different games";

        TableHarness left(WithRoundEnd());
        TableHarness right(WithRoundEnd());
        Begin(left, seeds.left);
        Begin(right, seeds.right);
        // Uneven turns, so that neither table's frames line up with the other's.
        const int maxFrames = static_cast<int>(kMaxGameSeconds / TableHarness::kFrame);
        for (int frame = 0; frame < maxFrames && !(Over(left) && Over(right)); ++frame) {
            if (!Over(left)) left.Step();
            if (!Over(right)) right.Step(2);
        }
        ASSERT_TRUE(Over(left) && Over(right)) << "the games did not end";
        EXPECT_EQ(Transcript(left), leftAlone);
        EXPECT_EQ(Transcript(right), rightAlone);
    }
}
