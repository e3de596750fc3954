/*
 * Checks how finished games add up to a player's statistics, how the screen words them, and how
 * they are written and read back. Scripted games are turned into FinishedGame objects by Play,
 * which counts the rounds one by one and then closes the game with the match's result. PlaySeries
 * feeds the eight games of kSeries into one PlayerStatistics, and several tests share its figures,
 * so a change to the series means working those out again. The last tests damage the written JSON
 * in one place at a time and expect a refusal with a reason.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/FinishedGame.h"
#include "account/PlayerStatistics.h"
#include "account/StatisticsPanel.h"
#include "rules/Match.h"
#include "tests/account/StatisticsPrint.h"

namespace {

using rules::BotLevel;
using rules::Seat;
using Row = StatisticsPanel::Row;

constexpr Seat H = Seat::Human;
constexpr Seat O = Seat::Opponent;

// One round as the match scored it: who declared what, who won it how, and the human's
// deadwood after the layoffs.
struct ScriptedRound {
    // The declaration and the outcome are kept apart because an undercut splits them: one seat
    // knocks and the other wins the round.
    Seat declarer;
    WinType declared;
    Seat winner;
    WinType winType;
    int32_t humanDeadwood;
};

struct ScriptedGame {
    // Empty when the opponent has none of the three strengths; such a game has no level to be
    // counted under.
    std::optional<BotLevel> opponent;
    std::vector<ScriptedRound> rounds;
    // False: left before the end.
    bool playedOut;
    // Set even for a game that was left, to show that it is then not believed.
    Seat winner;
    int64_t coinChange;
};

rules::RoundEnd EndOf(const ScriptedRound& round) {
    rules::RoundEnd end;
    end.declarer = round.declarer;
    end.declared = round.declared;
    end.outcome.winner = round.winner;
    end.outcome.winType = round.winType;
    // The other seat's deadwood is what the human's is not: it must not be counted.
    if (round.winner == H) {
        end.outcome.winnerDeadwood = round.humanDeadwood;
        // 99 is far above the scripted deadwoods, so reading the wrong seat would throw the sums
        // off visibly.
        end.outcome.loserDeadwood = 99;
    } else {
        end.outcome.winnerDeadwood = 99;
        end.outcome.loserDeadwood = round.humanDeadwood;
    }
    return end;
}

// Builds the game without playing it: only the phase and the result of the match are filled in,
// and the rounds come straight from the script.
FinishedGame Play(const ScriptedGame& script) {
    FinishedGame game;
    game.opponent = script.opponent;
    rules::Match match;
    for (const ScriptedRound& round : script.rounds) game.CountRound(EndOf(round));
    // The phase is what tells a finished match from one that was left; Discard stands for any
    // point before the end.
    match.phase = script.playedOut ? GamePhase::GameEnded : GamePhase::Discard;
    match.result.winner = script.winner;
    match.result.coinChange = script.coinChange;
    // Closing comes last, because it takes the win or loss and the coins from the match as it is
    // now.
    game.Close(match);
    return game;
}

// Eight games: W W W L W L L W.
const std::vector<ScriptedGame> kSeries = {
    {BotLevel::Medium, {{H, WinType::Knock, H, WinType::Knock, 5}}, true, H, 20},
    {BotLevel::Medium, {{H, WinType::Gin, H, WinType::Gin, 0}}, true, H, 45},
    // The opponent knocked and the human undercut it.
    {BotLevel::Hard, {{O, WinType::Knock, H, WinType::Undercut, 3}}, true, H, 27},
    // The human knocked and was undercut.
    {BotLevel::Hard, {{H, WinType::Knock, O, WinType::Undercut, 8}}, true, O, -30},
    {BotLevel::Easy, {{H, WinType::BigGin, H, WinType::BigGin, 0}}, true, H, 81},
    // A game of three rounds, lost.
    {BotLevel::Easy,
     {{O, WinType::Gin, O, WinType::Gin, 40},
      {H, WinType::Knock, H, WinType::Knock, 2},
      {O, WinType::Knock, O, WinType::Knock, 12}},
     true,
     O,
     -60},
    // Left in its first round: a loss, whatever the match's result field holds.
    {BotLevel::Medium, {}, false, H, 0},
    // Against a seat that is none of the three strengths: counted in all games only.
    {std::nullopt, {{H, WinType::Knock, H, WinType::Knock, 4}}, true, H, 10},
};

PlayerStatistics PlaySeries() {
    PlayerStatistics statistics;
    for (const ScriptedGame& game : kSeries) statistics.Add(Play(game));
    return statistics;
}

// Takes the figures in the order they are easiest to read in a row. StatisticsTally itself has the
// two streaks before the round figures, so the braces below put them back in its order.
StatisticsTally Tally(int32_t games, int32_t wins, int32_t losses, int32_t rounds, int32_t knocks,
                      int32_t gins, int32_t bigGins, int32_t given, int32_t taken, int64_t deadwood,
                      int32_t streak, int32_t bestStreak) {
    return {games,      wins,
            losses,     streak,
            bestStreak, RoundFigures{rounds, knocks, gins, bigGins, given, taken, deadwood}};
}

}  // namespace

TEST(PlayerStatistics, AScriptedSeriesOfGamesGivesItsFigures) {
    // The rounds are 1+1+1+1+1+3+0+1 = 9, and the deadwood is 5+0+3+8+0+(40+2+12)+4 = 74. Knocks,
    // gins and big gins count what the human declared, whatever came of it: the knock that was
    // undercut is one of the 4 knocks and also the one undercut taken. The opponent's declarations
    // are not counted. After W W W L W L L W the current streak is 1 and the best 3.
    const PlayerStatistics statistics = PlaySeries();
    // games wins losses rounds knocks gins bigGins given taken deadwood streak best
    EXPECT_EQ(statistics.all(), Tally(8, 5, 3, 9, 4, 1, 1, 1, 1, 74, 1, 3));
    // The levels hold 2, 3 and 2 games; the eighth is the one without a strength. Each level keeps
    // its own streaks over its own games: Medium saw W W L, so its streak is 0 and its best 2,
    // whatever was played in between.
    EXPECT_EQ(statistics.against(BotLevel::Easy), Tally(2, 1, 1, 4, 1, 0, 1, 0, 0, 54, 0, 1));
    EXPECT_EQ(statistics.against(BotLevel::Medium), Tally(3, 2, 1, 2, 1, 1, 0, 0, 0, 5, 0, 2));
    EXPECT_EQ(statistics.against(BotLevel::Hard), Tally(2, 1, 1, 2, 1, 0, 0, 1, 1, 11, 0, 1));
    const std::vector<PlayerStatistics::RecentGame> recent(statistics.recent().begin(),
                                                           statistics.recent().end());
    // Oldest first, with the coin change as the margin. The game that was left stands as lost with
    // 0, although its result field names the human as winner.
    EXPECT_EQ(recent, (std::vector<PlayerStatistics::RecentGame>{{true, 20},
                                                                 {true, 45},
                                                                 {true, 27},
                                                                 {false, -30},
                                                                 {true, 81},
                                                                 {false, -60},
                                                                 {false, 0},
                                                                 {true, 10}}));
}

TEST(PlayerStatistics, TheScreenShowsRatesAndAveragesOfTheSeries) {
    const PlayerStatistics statistics = PlaySeries();
    // The figures per level are 54 over 4 rounds = 13.5, 2 wins of 3 = 66.7 %, shown as 67%, and 5
    // over 2 rounds = 2.5.
    const struct {
        const StatisticsTally& tally;
        Row row;
        const char* shown;
    } cases[] = {
        {statistics.all(), Row::Games, "8"},
        {statistics.all(), Row::WinRate, "63%"},          // 62.5 % rounds up
        {statistics.all(), Row::AverageDeadwood, "8.2"},  // 74 over 9 rounds
        {statistics.all(), Row::BestStreak, "3"},
        {statistics.all(), Row::UndercutsGiven, "1"},
        {statistics.all(), Row::UndercutsTaken, "1"},
        {statistics.against(BotLevel::Easy), Row::AverageDeadwood, "13.5"},
        {statistics.against(BotLevel::Medium), Row::WinRate, "67%"},
        {statistics.against(BotLevel::Medium), Row::AverageDeadwood, "2.5"},
        {statistics.against(BotLevel::Hard), Row::Knocks, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisticsPanel::Figure(c.tally, c.row), c.shown)
            << StatisticsPanel::Caption(c.row);
    // Before any game there is nothing to divide.
    const StatisticsTally none;
    // Rates and averages show a dash when their divisor is zero, while plain counts show 0.
    EXPECT_EQ(StatisticsPanel::Figure(none, Row::WinRate), "-");
    EXPECT_EQ(StatisticsPanel::Figure(none, Row::AverageDeadwood), "-");
    EXPECT_EQ(StatisticsPanel::Figure(none, Row::Games), "0");
}

TEST(PlayerStatistics, OnlyTheLastTwentyGamesAreKeptForTheChart) {
    PlayerStatistics statistics;
    // The margin doubles as the game's number, so the ends of the list tell which games were kept.
    for (int32_t i = 1; i <= 25; ++i)
        statistics.Add(Play({BotLevel::Easy, {}, true, i % 2 == 0 ? H : O, i}));
    ASSERT_EQ(statistics.recent().size(), PlayerStatistics::kRecentGames);
    // Of 25 games the first five have gone, leaving 6 to 25. The totals are not cut with the list
    // and still count 25.
    EXPECT_EQ(statistics.recent().front().margin, 6);
    EXPECT_EQ(statistics.recent().back().margin, 25);
    EXPECT_EQ(statistics.all().games, 25);
}

TEST(PlayerStatistics, WrittenStatisticsReadBackAsTheyWere) {
    const PlayerStatistics statistics = PlaySeries();
    const PlayerStatistics::Reading reading = PlayerStatistics::FromJson(statistics.ToJson());
    ASSERT_TRUE(reading.statistics) << reading.error;
    EXPECT_EQ(*reading.statistics, statistics);
    // Statistics without a game have empty lists and zero counts, which must pass the same checks
    // on reading as a full set.
    const PlayerStatistics::Reading fresh = PlayerStatistics::FromJson(PlayerStatistics{}.ToJson());
    ASSERT_TRUE(fresh.statistics) << fresh.error;
    EXPECT_EQ(*fresh.statistics, PlayerStatistics{});
}

TEST(PlayerStatistics, DamagedStatisticsAreRefusedWithTheReason) {
    const std::string good = PlaySeries().ToJson();
    // Changes the first match only. As "all" is written before the levels, the patterns that begin
    // with {"games":8 hit its tally.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        // A pattern that no longer occurs fails the test here, instead of leaving sound text that
        // would be blamed on the reader.
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Some cases are well-formed but contradict themselves: 7 games do not match 5 wins and 3
    // losses, and a best streak of 0 is below the current streak of 1. In the last one the level's
    // tally agrees with itself, 8 + 1 = 9, but exceeds the 8 games of "all". Counts are stricter
    // here than in the stored player record: 8.0 is refused although it is whole.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"{\"all\":", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {replaced(",\"hard\":", ",\"extra\":1,\"hard\":"), "exactly"},
        {replaced("\"hard\"", "\"Hard\""), "\"hard\" is missing"},
        {replaced("{\"games\":8", "{\"games\":-8"), "\"games\""},
        {replaced("{\"games\":8", "{\"games\":8.0"), "\"games\""},
        {replaced("{\"games\":8", "{\"games\":\"8\""), "\"games\""},
        {replaced("{\"games\":8", "{\"games\":7"), "the wins and losses are not the games"},
        {replaced("\"bestStreak\":3", "\"bestStreak\":0"), "streak"},
        {replaced("\"recent\":[", "\"recent\":[{\"won\":1,\"margin\":2},"), "no game result"},
        {replaced("\"recent\":[", "\"recent\":[{\"won\":true},"), "no game result"},
        {replaced("{\"games\":2,\"wins\":1,\"losses\":1", "{\"games\":9,\"wins\":8,\"losses\":1"),
         "more games than \"all\""},
    };
    for (const auto& c : cases) {
        const PlayerStatistics::Reading reading = PlayerStatistics::FromJson(c.text);
        EXPECT_FALSE(reading.statistics) << c.text;
        EXPECT_NE(reading.error.find(c.reason), std::string::npos)
            << c.text << "\n -> " << reading.error;
    }
}

TEST(PlayerStatistics, MoreThanTwentyRecentGamesIsDamage) {
    PlayerStatistics statistics;
    // 21 games are added so that the total also covers 21 recent entries; the length of the list
    // is then the only thing wrong.
    for (int i = 0; i < 21; ++i) statistics.Add(Play({BotLevel::Easy, {}, true, H, 1}));
    std::string text = statistics.ToJson();
    // The searched text is 10 characters long, so the new entry goes in right after the bracket.
    // It joins the 20 kept games as a valid one.
    text.replace(text.find("\"recent\":[") + 10, 0, "{\"won\":true,\"margin\":1},");
    const PlayerStatistics::Reading reading = PlayerStatistics::FromJson(text);
    EXPECT_FALSE(reading.statistics);
    EXPECT_NE(reading.error.find("more than 20"), std::string::npos) << reading.error;
}
