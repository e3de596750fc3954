// A signed-in player's statistics on a real gin-server: written beside the record at
// "Rummy_Statistics/<user id>", read back by the next launch after the server restarted, and
// the record itself left as the game wrote it.

#include <gtest/gtest.h>

#include <string>

#include "account/FinishedGame.h"
#include "account/PlayerStatistics.h"
#include "account/StatisticsRecord.h"
#include "tests/account/ServerSignInKit.h"
#include "tests/account/StatisticsPrint.h"

namespace {

const std::string kPassword = "tiger-Lily-42";

FinishedGame Game(rules::BotLevel level, bool won, int32_t margin) {
    FinishedGame game;
    game.opponent = level;
    game.won = won;
    game.margin = margin;
    game.figures = {.rounds = 1, .gins = won ? 1 : 0, .deadwood = won ? 0 : 17};
    return game;
}

}  // namespace

class StatisticsOnTheServer : public ServerSignIn {
protected:
    static StatisticsRecord* AddStatistics(Launch& launch) {
        return launch->scene.CreateGameObject("Statistics")->AddComponent<StatisticsRecord>();
    }

    // The statistics as the server keeps them, read with a session of the player.
    std::string ServerStatisticsOf(const std::string& email) {
        const auto signedIn =
            Post("/v1/identity/sign-in", {{"email", email}, {"password", kPassword}});
        const std::string path =
            "/v1/cloud/Rummy_Statistics/" + signedIn.json["user"]["userId"].get<std::string>();
        return Get(path, signedIn.json["idToken"]).json.value("json", "");
    }
};

TEST_F(StatisticsOnTheServer, TheStatisticsGoToTheServerAndComeBackAfterARestart) {
    ASSERT_EQ(RegisterAndSignIn("ann@mail.test", kPassword, "Ann").Code(), 0);
    PlayerStatistics played;
    std::string record;
    {
        Launch first = StartGame();
        StatisticsRecord* statistics = AddStatistics(first);
        first->Login("ann@mail.test", kPassword, 0);
        ASSERT_TRUE(FramesUntil(*first, [&] {
            return first->cloud->recordLoaded() && first->cloud->signedInUser() &&
                   statistics->loaded();
        }));
        statistics->Count(Game(rules::BotLevel::Hard, true, 45));
        statistics->Count(Game(rules::BotLevel::Easy, false, -20));
        played = statistics->statistics();
        ASSERT_TRUE(FramesUntil(*first, [&] {
            return ServerStatisticsOf("ann@mail.test") == played.ToJson();
        })) << ServerStatisticsOf("ann@mail.test");
        Settle(*first);
        record = ServerRecordOf("ann@mail.test", kPassword);
    }
    RestartServer();
    Launch second = StartGame();
    StatisticsRecord* statistics = AddStatistics(second);
    ASSERT_TRUE(FramesUntil(*second,
                            [&] { return second->cloud->signedInUser() && statistics->loaded(); }));
    EXPECT_EQ(statistics->statistics(), played);
    EXPECT_EQ(statistics->statistics().against(rules::BotLevel::Hard).figures.gins, 1);
    Settle(*second);
    // The record holds its ten keys as the game wrote them; the statistics are not among them.
    EXPECT_EQ(ServerRecordOf("ann@mail.test", kPassword), record);
    EXPECT_EQ(record.find("Rummy_Statistics"), std::string::npos);
    EXPECT_EQ(record.find("\"wins\""), std::string::npos);
}
