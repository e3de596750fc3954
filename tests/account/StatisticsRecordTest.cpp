/*
 * Runs a StatisticsRecord in an account scene over an in-memory cloud database and compares what
 * it shows with what is stored under "Rummy_Statistics/". Signing in loads the player record
 * first, and the statistics follow some frames later. Count changes the shown figures at once
 * while the write reaches the store in later frames, so the tests step frames before they look
 * there. Outages are switched on and off at the database, and captured log lines show how each
 * failure is reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/FinishedGame.h"
#include "account/PlayerStatistics.h"
#include "account/StatisticsRecord.h"
#include "engine/Log.h"
#include "tests/account/AccountScene.h"

namespace {

// Compared as exact text after the statistics are saved, so a rewrite of the player record would
// show even if its values stayed the same.
const char* const kRecord = R"({"Player_Coins":"300","Player_Name":"Ann"})";

// One won game of one round; the figures not named here keep their defaults.
FinishedGame Won(rules::BotLevel level, int32_t margin) {
    FinishedGame game;
    game.opponent = level;
    game.won = true;
    game.margin = margin;
    game.figures = {.rounds = 1, .knocks = 1, .deadwood = 4};
    return game;
}

// The account scene with the statistics beside the record.
struct StatisticsScene : AccountScene {
    StatisticsRecord* statistics = nullptr;

    // Passing the same database to a second scene plays a relaunch over kept data; the default
    // gives each scene a store of its own.
    explicit StatisticsScene(
        std::shared_ptr<ICloudJsonDatabase> db = std::make_shared<InMemoryCloudJsonDatabase>())
        : AccountScene(std::move(db)) {
        statistics = scene.CreateGameObject("Statistics")->AddComponent<StatisticsRecord>();
        // Short enough for the 90-frame waits below to outlast the retry delay.
        statistics->retrySeconds = 1;
    }

    // Signs in and loads the record; the statistics are read after it.
    void SignInAndLoad(const std::string& userId, const std::string& name) {
        SignIn(userId, name);
        Load();
        Frames(4);
    }

    // A path with nothing stored gives the fallback text, so callers compare without unwrapping an
    // optional.
    std::string Stored(const std::string& userId) {
        return memory().Stored("Rummy_Statistics/" + userId).value_or("");
    }
};

std::string AllLines(const engine::LogCapture& log) {
    std::string all;
    for (const engine::LogCapture::Line& line : log.Lines()) all += line.text + "\n";
    return all;
}

// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. On unreadable text the test is marked failed and goes on with empty statistics.
PlayerStatistics Read(const std::string& text) {
    PlayerStatistics::Reading reading = PlayerStatistics::FromJson(text);
    EXPECT_TRUE(reading.statistics) << reading.error << "\n" << text;
    return reading.statistics.value_or(PlayerStatistics{});
}

}  // namespace

// The win shows in memory, yet the write count for the whole store stays zero, not just the
// statistics path.
TEST(StatisticsRecord, AGuestsStatisticsStayInMemory) {
    StatisticsScene s;
    s.Frames(2);
    s.statistics->Count(Won(rules::BotLevel::Medium, 20));
    s.Frames(4);
    EXPECT_EQ(s.statistics->statistics().all().wins, 1);
    EXPECT_TRUE(s.memory().PathsUnder("Rummy_Statistics").empty());
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST(StatisticsRecord, ASignedInPlayersStatisticsAreKeptBesideTheRecordAndComeBackNextTime) {
    std::shared_ptr<ICloudJsonDatabase> database = std::make_shared<InMemoryCloudJsonDatabase>();
    PlayerStatistics played;
    {
        // The inner block destroys the first scene before the next is built, so whatever comes
        // back can only have come through the shared database.
        StatisticsScene s(database);
        s.memory().Store("Rummy_Data/u1", kRecord);
        s.SignInAndLoad("u1", "Ann");
        ASSERT_TRUE(s.statistics->loaded());
        EXPECT_EQ(s.Stored("u1"), "");  // nothing to write before a game
        s.statistics->Count(Won(rules::BotLevel::Hard, 30));
        s.statistics->Count(Won(rules::BotLevel::Easy, 12));
        s.Frames(4);
        played = s.statistics->statistics();
        EXPECT_EQ(Read(s.Stored("u1")), played);
        EXPECT_EQ(s.memory().Stored("Rummy_Data/u1"), kRecord);  // the record is not touched
    }
    StatisticsScene next(database);
    next.SignInAndLoad("u1", "Ann");
    ASSERT_TRUE(next.statistics->loaded());
    EXPECT_EQ(next.statistics->statistics(), played);
    EXPECT_EQ(next.statistics->statistics().against(rules::BotLevel::Hard).wins, 1);
}

TEST(StatisticsRecord, DamagedStatisticsAreReportedKeptAsideAndStartFresh) {
    StatisticsScene s;
    // Well-formed JSON, so it is refused for its content and not for its syntax.
    const std::string damaged = R"({"all":{"games":-1},"easy":[]})";
    s.memory().Store("Rummy_Data/u1", kRecord);
    s.memory().Store("Rummy_Statistics/u1", damaged);
    // Capturing starts before the sign-in, since the damage is reported during the load.
    engine::LogCapture log;
    s.SignInAndLoad("u1", "Ann");
    s.Frames(2);
    ASSERT_TRUE(s.statistics->loaded());
    EXPECT_EQ(s.statistics->statistics(), PlayerStatistics{});
    EXPECT_TRUE(log.Contains("The stored statistics at \"Rummy_Statistics/u1\" are damaged"))
        << AllLines(log);
    EXPECT_TRUE(log.Contains("They start fresh"));
    // The backup is looked up by prefix because its full path is not fixed here; exactly one copy,
    // with the damaged text unaltered, must be there.
    const std::vector<std::string> kept = s.memory().PathsUnder("Rummy_Statistics_Backup/u1");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(s.memory().Stored(kept[0]), damaged);
    // Fresh statistics replace the damaged ones, so the next launch reads them without a word.
    EXPECT_EQ(Read(s.Stored("u1")), PlayerStatistics{});
    // The player record is neither changed nor refused.
    EXPECT_EQ(s.memory().Stored("Rummy_Data/u1"), kRecord);
    EXPECT_TRUE(s.cloud->recordLoaded());

    s.statistics->Count(Won(rules::BotLevel::Medium, 5));
    s.Frames(4);
    EXPECT_EQ(Read(s.Stored("u1")).all().games, 1);
}

// The stored Easy game and the Medium game counted during the outage must end up as two games, in
// memory and in the store.
TEST(StatisticsRecord, GamesClosedWhileTheStoreIsUnreachableAreAddedToTheStoredOnes) {
    StatisticsScene s;
    PlayerStatistics stored;
    stored.Add(Won(rules::BotLevel::Easy, 7));
    s.memory().Store("Rummy_Statistics/u1", stored.ToJson());
    s.SignIn("u1", "Ann");
    s.cloud->Load_Data();
    // Steps one frame at a time and stops as soon as the record is in, because the outage has to
    // begin before the statistics are read. The limit of ten keeps a failed load from looping
    // forever.
    for (int frame = 0; frame < 10 && !s.cloud->recordLoaded(); ++frame) s.Frames(1);
    ASSERT_TRUE(s.cloud->recordLoaded());
    // Down just after the record was read, before the statistics are.
    s.memory().FailWith("the store is down");
    engine::LogCapture log;
    s.Frames(4);
    EXPECT_FALSE(s.statistics->loaded());
    EXPECT_TRUE(log.Contains("Loading the statistics at \"Rummy_Statistics/u1\" failed"))
        << AllLines(log);
    s.statistics->Count(Won(rules::BotLevel::Medium, 9));
    EXPECT_EQ(s.statistics->statistics().all().games, 1);  // shown meanwhile
    s.Frames(4);
    // Saving the one game shown now would erase the stored Easy game, so writes wait until a load
    // has succeeded.
    EXPECT_EQ(Read(s.Stored("u1")), stored);  // nothing written over what could not be read
    s.memory().Recover();
    s.Frames(90);  // the retry, a second later
    ASSERT_TRUE(s.statistics->loaded());
    EXPECT_EQ(s.statistics->statistics().all().games, 2);
    EXPECT_EQ(s.statistics->statistics().against(rules::BotLevel::Easy).games, 1);
    EXPECT_EQ(Read(s.Stored("u1")), s.statistics->statistics());
}

// Only writes fail here. The counted game stays pending and is saved after the retry delay without
// another call to Count.
TEST(StatisticsRecord, AWriteThatFailedIsMadeAgain) {
    StatisticsScene s;
    s.SignInAndLoad("u1", "Ann");
    ASSERT_TRUE(s.statistics->loaded());
    s.memory().FailWritesWith("the disk is full");
    engine::LogCapture log;
    s.statistics->Count(Won(rules::BotLevel::Hard, 3));
    s.Frames(4);
    EXPECT_TRUE(log.Contains("Saving the statistics at \"Rummy_Statistics/u1\" failed"));
    EXPECT_EQ(s.Stored("u1"), "");
    s.memory().Recover();
    s.Frames(90);
    EXPECT_EQ(Read(s.Stored("u1")).all().games, 1);
}

TEST(StatisticsRecord, AnotherAccountOrSigningOutStartsFromItsOwnStatistics) {
    StatisticsScene s;
    s.SignInAndLoad("u1", "Ann");
    s.statistics->Count(Won(rules::BotLevel::Hard, 3));
    s.Frames(4);
    // Signing out empties what is shown; the two frames let the component notice the change of
    // user.
    s.cloud->ClearSignedInUser();
    s.Frames(2);
    EXPECT_EQ(s.statistics->statistics(), PlayerStatistics{});
    s.statistics->Count(Won(rules::BotLevel::Easy, 1));  // a guest's game
    s.SignInAndLoad("u2", "Bo");
    EXPECT_EQ(s.statistics->statistics(), PlayerStatistics{});
    // Goes from u2 straight to u1 with no sign-out between. The total is one Hard game, so the
    // guest's Easy game was joined to neither account.
    s.SignInAndLoad("u1", "Ann");
    ASSERT_TRUE(s.statistics->loaded());
    EXPECT_EQ(s.statistics->statistics().all().games, 1);
    EXPECT_EQ(s.statistics->statistics().against(rules::BotLevel::Hard).games, 1);
    EXPECT_EQ(s.Stored("u2"), "");
}
