// Whole games of a signed-in player against a real gin-server that pays only the rounds it
// plays again (unverified rounds refused): the game is opened on the server, dealt from its
// seed, played to its end on the table (once by the sim's smart player, once with every human
// turn played for it when its time runs out), and its round entry moves the server's balance
// by exactly the match's coin change.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "account/CoinAccount.h"
#include "app/RoundJournal.h"
#include "engine/Log.h"
#include "match/GameManager.h"
#include "services/HttpCoinLedger.h"
#include "services/HttpGameOpener.h"
#include "tests/server/IdentityServerKit.h"
#include "tests/support/TableHarness.h"

namespace {

const std::string kPassword = "tiger-Lily-42";

class VerifiedGameTest : public identity_test::IdentityServer {
protected:
    void Configure(server::GinServerOptions& options) override {
        IdentityServer::Configure(options);
        options.acceptUnverifiedRounds = false;
    }

    // Frames of `t` with a pause of wall time between them, while the server answers: until
    // `done`, for at most 10 s.
    static bool FramesUntil(TableHarness& t, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            t.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(VerifiedGameTest, AWholeGameIsOpenedOnTheServerAndPaidAsTheServerPlaysItAgain) {
    const auto ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    ASSERT_EQ(ann.Code(), 0);
    const std::string token = ann.json["idToken"];
    const std::string userId = ann.json["user"]["userId"];
    struct Case {
        const char* name;
        bool smartHuman;
        bool playerStarts;
    };
    for (const Case c : {Case{"smart human", true, true}, Case{"timed-out human", false, false}}) {
        SCOPED_TRACE(c.name);
        TableHarness t({.frameTime = 0.05f, .roundEnd = true});
        t.coins->ledger = std::make_shared<HttpCoinLedger>(BaseUrl(), [token] { return token; });
        RoundJournal* journal = RoundJournal::InScene(t.scene);
        journal->opener = std::make_shared<HttpGameOpener>(BaseUrl(), [token] { return token; });
        t.coins->SignIn(userId);
        ASSERT_TRUE(FramesUntil(t, [&] { return t.coins->balanceLoaded(); }));
        const int64_t before = Get("/v1/ledger", token).json["balance"].get<int64_t>();
        engine::LogCapture log;
        if (c.smartHuman) t.PlayHumanSmartly();

        t.StartGame(1, c.playerStarts);
        GameManager& manager = *t.table.gameManager;
        ASSERT_TRUE(FramesUntil(t, [&] { return !manager.openedGameId().empty(); }));
        ASSERT_TRUE(t.StepUntil([&] { return !t.results.empty(); }, 3600)) << "the game did not end";
        ASSERT_TRUE(FramesUntil(t, [&] { return t.coins->unsentCount() == 0; }));

        EXPECT_FALSE(log.Contains("refused")) << "the server refused the round";
        EXPECT_FALSE(log.Contains("The match does not follow the table"));
        const int32_t change = manager.match().roundEnd.outcome.coinChange;
        EXPECT_EQ(Get("/v1/ledger", token).json["balance"].get<int64_t>(), before + change);
        const Json round = journal->Describe();
        EXPECT_EQ(round["gameId"], manager.openedGameId());
        bool anyTimedOut = false;
        for (const Json& move : round["moves"]) anyTimedOut = anyTimedOut || move.contains("timedOut");
        EXPECT_EQ(anyTimedOut, !c.smartHuman);
        // The server settled the game: another entry for it is refused.
        LedgerEntry again{LedgerEntry::kRound, "round-again-" + std::string(c.name[0] == 's' ? "1" : "2"),
                          change, round};
        EXPECT_EQ(PostRaw("/v1/ledger/entries", again.ToJson().dump(), token).Code(), 126);
    }
}

}  // namespace
