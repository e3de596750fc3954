// The statistics of games played at the real table: each round's figures come from the match
// as it scored the round, the game's result from the match's result, and the record's deadwood
// is the human's after the layoffs, as the round end's result shows it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "account/PlayerStatistics.h"
#include "account/StatisticsRecord.h"
#include "rules/Match.h"
#include "tests/account/StatisticsPrint.h"
#include "tests/support/TableHarness.h"

namespace {

class StatisticsAtTheTable : public ::testing::Test {
protected:
    StatisticsAtTheTable() { SeatAtANewTable(); }

    // A table of its own for each game: the round end of the game before stays up over the
    // table until the player leaves it (NEW GAME closes it), so a game started under it would
    // have the finger's taps land on the screen and the human's turns played by the timer.
    void SeatAtANewTable() {
        ends.clear();
        table = std::make_unique<TableHarness>(TableHarness::Options{.roundEnd = true});
        statistics =
            table->scene.CreateGameObject("Statistics")->AddComponent<StatisticsRecord>();
        table->table.gameManager->OnMatchRoundScoredCB.Add(
            [this](const rules::Match& match) { ends.push_back(match.roundEnd); });
        table->PlayHumanSmartly();
    }

    // The game of `seed`, the human played by the smart finger, to its result.
    void Play(int32_t seed) {
        // The free draws (the bots' choices among them) follow the seed, so each seed plays the
        // same game.
        table->scene.random().Seed(seed);
        table->StartGame(seed);
        ASSERT_TRUE(table->PlayRoundEnd(300)) << "seed " << seed << " did not end";
    }

    std::unique_ptr<TableHarness> table;
    TableHarness& t() { return *table; }
    StatisticsRecord* statistics = nullptr;
    std::vector<rules::RoundEnd> ends;
};

}  // namespace

// The human's deadwood as the match scored the round: after the layoffs when it defended.
int32_t HumansDeadwood(const rules::RoundEnd& end) {
    return end.outcome.winner == rules::Seat::Human ? end.outcome.winnerDeadwood
                                                    : end.outcome.loserDeadwood;
}

// Seeds are played until the bot knocks and the human lays cards off onto its melds.
TEST_F(StatisticsAtTheTable, TheDeadwoodCountedIsTheOneAfterTheLayoffs) {
    for (int32_t seed = 1; seed <= 60; ++seed) {
        SeatAtANewTable();
        Play(seed);
        if (HasFatalFailure()) return;
        ASSERT_EQ(ends.size(), 1u);
        const rules::RoundEnd& end = ends.back();
        if (end.declarer != rules::Seat::Opponent || end.layoffs.Layoffs().empty()) continue;
        const int32_t after = HumansDeadwood(end);
        ASSERT_LT(after, end.deadwood[0]) << "seed " << seed;
        GameManager& manager = *t().table.gameManager;
        EXPECT_EQ(manager.deadwoodValues, std::vector<int32_t>{after});
        // What the record's total and best deadwood are given when the game closes.
        EXPECT_FLOAT_EQ(manager.GetLastGameAverageDeadwood(), static_cast<float>(after));
        EXPECT_EQ(t().results.back().loserDeadwood, after);  // as the round end showed it
        const StatisticsTally& all = statistics->statistics().all();
        EXPECT_EQ(all.games, static_cast<int32_t>(ends.size()));
        int64_t deadwood = 0;
        for (const rules::RoundEnd& each : ends) deadwood += HumansDeadwood(each);
        EXPECT_EQ(all.figures.deadwood, deadwood);
        EXPECT_EQ(all.figures.rounds, static_cast<int32_t>(ends.size()));
        return;
    }
    FAIL() << "no game of seeds 1 to 60 had the human lay off";
}

// Leaving the table before the round ends counts the game as lost, with no round; the stakes
// above id 3 seat the hard bot.
TEST_F(StatisticsAtTheTable, AGameLeftBeforeItsEndIsALossAgainstTheBotSeated) {
    t().StartGame(5, true, Bid(4, GameType::Quick, CurrencyType::Chips, 0, 0, 0, 0));
    ASSERT_TRUE(t().StepUntil([&] { return t().phase() == GamePhase::PassTakeDiscard; }, 5));
    t().table.gameManager->CloseThisGame();
    const StatisticsTally& all = statistics->statistics().all();
    EXPECT_EQ(all.games, 1);
    EXPECT_EQ(all.losses, 1);
    EXPECT_EQ(all.figures.rounds, 0);
    EXPECT_EQ(statistics->statistics().against(rules::BotLevel::Hard), all);
    EXPECT_EQ(statistics->statistics().recent().back(), (PlayerStatistics::RecentGame{false, 0}));
}
