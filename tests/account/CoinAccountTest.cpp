// The coins of a signed-in player are the ledger's: each change is an entry with a key of its
// own, kept on disk until the ledger has answered, so that a game that stops in between sends it
// again on the next launch and the ledger counts it once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/CoinAccount.h"
#include "account/StatsGold.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "services/InMemoryCoinLedger.h"
#include "services/Json.h"
#include "tests/services/TempFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// One launch of the game's coins: a wallet with its text and the coin account over `ledger`,
// its unsent changes in `file`.
struct CoinLaunch {
    engine::Scene scene;
    StatsGold* wallet = nullptr;
    engine::Text* shown = nullptr;
    CoinAccount* coins = nullptr;

    CoinLaunch(std::shared_ptr<ICoinLedger> ledger, const std::filesystem::path& file) {
        engine::GameObject* object = scene.CreateGameObject("Coins");
        object->SetActive(false);
        shown = scene.CreateGameObject("Amount", &object->transform())->AddComponent<engine::Text>();
        wallet = object->AddComponent<StatsGold>();
        coins = object->AddComponent<CoinAccount>();
        coins->ledger = std::move(ledger);
        coins->unsentFile = file;
        object->SetActive(true);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Step(kFrame);
    }
};

LedgerEntry Round(const std::string& key, int64_t amount) {
    return LedgerEntry{LedgerEntry::kRound, key, amount, std::nullopt};
}

}  // namespace

TEST(CoinAccount, AChangeTheLedgerTookButNeverAnsweredCountsOnceAfterARestart) {
    TempFolder folder;
    auto ledger = std::make_shared<InMemoryCoinLedger>();
    {
        CoinLaunch first(ledger, folder / "unsent.json");
        first.coins->SignIn("u1");
        first.Frames(3);
        ASSERT_EQ(first.shown->text, "200");
        first.coins->Change(Round("round-1", 40));
        first.Frames(1);   // sent
        ledger->Poll();    // the ledger applies it ...
        // ... and the game stops before it hears the answer.
        EXPECT_EQ(first.coins->unsentCount(), 1u);
    }
    EXPECT_EQ(ledger->balance(), 240);

    CoinLaunch second(ledger, folder / "unsent.json");
    EXPECT_EQ(second.coins->unsentCount(), 1u);
    second.coins->SignIn("u1");
    second.Frames(4);
    EXPECT_EQ(second.coins->unsentCount(), 0u);
    EXPECT_EQ(ledger->entries().size(), 2u);  // the opening and the round, once
    EXPECT_EQ(ledger->balance(), 240);
    EXPECT_EQ(second.wallet->coins(), 240);

    // Nothing is left for a third launch.
    CoinLaunch third(ledger, folder / "unsent.json");
    EXPECT_EQ(third.coins->unsentCount(), 0u);
}

// A change left from an earlier launch has nobody waiting for it: when the ledger answers it, the
// screens hear how it ended; a change of this launch made without a listener is not taken for one.
TEST(CoinAccount, AChangeOfAnEarlierLaunchIsToldToTheScreensWhenTheLedgerAnswersIt) {
    TempFolder folder;
    auto ledger = std::make_shared<InMemoryCoinLedger>();
    ledger->reachable = false;
    {
        CoinLaunch first(ledger, folder / "unsent.json");
        first.coins->SignIn("u1");
        first.coins->Change(LedgerEntry{LedgerEntry::kWithdrawal, "w-1", 50, std::nullopt},
                            [](const CoinAccount::Answer&) {});
        first.Frames(3);
    }
    ledger->reachable = true;
    CoinLaunch second(ledger, folder / "unsent.json");
    std::vector<std::string> heard;
    second.coins->OnEarlierChangeSettledCB.Add(
        [&heard](const LedgerEntry& entry, const CoinAccount::Answer& answer) {
            heard.push_back(entry.key + (answer.outcome == CoinAccount::Outcome::Done ? " done " : " refused ") +
                            std::to_string(answer.balance));
        });
    second.coins->SignIn("u1");
    second.coins->Change(Round("round-now", 20));
    second.Frames(6);
    EXPECT_EQ(heard, std::vector<std::string>{"w-1 done 150"});
    EXPECT_EQ(second.wallet->coins(), 170);
    EXPECT_EQ(second.coins->unsentCount(), 0u);
}

// Until the ledger answers, the wallet shows no balance at all (never a stand-in), the screens
// hear why, and the ledger is asked again until it answers.
TEST(CoinAccount, AnUnreachableLedgerIsSaidAndAskedAgainAndNoStandInIsShown) {
    TempFolder folder;
    auto ledger = std::make_shared<InMemoryCoinLedger>(1234);
    ledger->reachable = false;
    CoinLaunch game(ledger, folder / "unsent.json");
    std::vector<CoinAccount::Trouble> heard;
    game.coins->OnTroubleCB.Add([&heard](CoinAccount::Trouble t) { heard.push_back(t); });
    std::vector<CoinAccount::Outcome> outcomes;
    game.coins->SignIn("u1");
    game.Frames(3);
    EXPECT_FALSE(game.coins->balanceLoaded());
    EXPECT_EQ(game.shown->text, "...");
    game.coins->Change(Round("round-2", -30),
                       [&outcomes](const CoinAccount::Answer& a) { outcomes.push_back(a.outcome); });

    ledger->reachable = true;
    game.Frames(static_cast<int>(2 * game.coins->retrySeconds / kFrame) + 5);
    EXPECT_TRUE(game.coins->balanceLoaded());
    EXPECT_EQ(game.wallet->coins(), 1204);
    EXPECT_EQ(heard, (std::vector{CoinAccount::Trouble::BalanceNotLoaded,
                                  CoinAccount::Trouble::None}));
    EXPECT_EQ(outcomes, std::vector{CoinAccount::Outcome::Done});
    EXPECT_EQ(game.coins->unsentCount(), 0u);
}

// A refusal is final: the change is dropped (not sent again) and its caller hears the code.
TEST(CoinAccount, ARefusalIsToldToTheCallerAndNotSentAgain) {
    TempFolder folder;
    auto ledger = std::make_shared<InMemoryCoinLedger>();
    CoinLaunch game(ledger, folder / "unsent.json");
    game.coins->SignIn("u1");
    game.Frames(3);
    std::vector<int> codes;
    game.coins->Change(LedgerEntry{LedgerEntry::kWithdrawal, "w-1", 500, std::nullopt},
                       [&codes](const CoinAccount::Answer& a) { codes.push_back(a.code); });
    game.Frames(3);
    EXPECT_EQ(codes, std::vector{LedgerRequest::kInsufficientBalance});
    EXPECT_EQ(game.coins->unsentCount(), 0u);
    EXPECT_EQ(game.wallet->coins(), 200);
    EXPECT_EQ(ledger->entries().size(), 1u);
}

// Another player's waiting changes stay in the file until that player signs in again.
TEST(CoinAccount, ChangesWaitForTheirOwnPlayer) {
    TempFolder folder;
    auto ledger = std::make_shared<InMemoryCoinLedger>();
    ledger->reachable = false;
    {
        CoinLaunch first(ledger, folder / "unsent.json");
        first.coins->SignIn("ann");
        first.coins->Change(Round("round-ann", 25));
        first.Frames(2);
    }
    ledger->reachable = true;
    CoinLaunch second(ledger, folder / "unsent.json");
    second.coins->SignIn("bob");
    second.Frames(4);
    EXPECT_EQ(second.coins->unsentCount(), 1u);
    EXPECT_EQ(ledger->entries().size(), 1u);  // bob's opening only
    second.coins->SignOut();
    second.coins->SignIn("ann");
    second.Frames(4);
    EXPECT_EQ(second.coins->unsentCount(), 0u);
    EXPECT_EQ(ledger->entries().back().key, "round-ann");
}

TEST(CoinAccount, ADamagedFileOfUnsentChangesIsReportedAndLeftAsItIs) {
    TempFolder folder;
    TempFolder::WriteBytes(folder / "unsent.json", "{\"unsent\": [ {\"user\"");
    engine::LogCapture log;
    CoinLaunch game(std::make_shared<InMemoryCoinLedger>(), folder / "unsent.json");
    game.coins->SignIn("u1");
    game.Frames(3);
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_EQ(game.coins->unsentCount(), 0u);
    EXPECT_EQ(TempFolder::ReadBytes(folder / "unsent.json"), "{\"unsent\": [ {\"user\"");
}

// Whatever stands where the file of unsent changes should be, it is neither followed, nor
// waited on, nor read whole: it is reported and left as it is.
TEST(CoinAccount, ASpecialFileInPlaceOfTheUnsentChangesIsReportedAndLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& file, const TempFolder& folder)> make;
        const char* reason;
    };
    const std::string goodList =
        "{\"unsent\":[{\"user\":\"u1\",\"entry\":" + WriteJson(Round("r1", 5).ToJson()) + "}]}";
    const Case cases[] = {
        {"a link to a good list",
         [&](const std::filesystem::path& file, const TempFolder& folder) {
             TempFolder::WriteBytes(folder / "elsewhere.json", goodList);
             std::filesystem::create_symlink(folder / "elsewhere.json", file);
         },
         "a symbolic link"},
        {"a FIFO",
         [](const std::filesystem::path& file, const TempFolder&) {
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "a FIFO"},
        {"a folder",
         [](const std::filesystem::path& file, const TempFolder&) {
             std::filesystem::create_directories(file / "inside");
         },
         "a folder"},
        {"a huge file",
         [](const std::filesystem::path& file, const TempFolder&) {
             TempFolder::WriteBytes(file, "{");
             std::filesystem::resize_file(file, std::uintmax_t{3} << 30);  // sparse
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "unsent.json";
        c.make(file, folder);
        const auto before = std::filesystem::symlink_status(file).type();
        engine::LogCapture log;
        CoinLaunch game(std::make_shared<InMemoryCoinLedger>(), file);
        game.coins->SignIn("u1");
        game.Frames(3);
        EXPECT_TRUE(log.Contains("cannot be read")) << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));
        EXPECT_TRUE(log.Contains(c.reason)) << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));
        EXPECT_EQ(game.coins->unsentCount(), 0u);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        if (before == std::filesystem::file_type::symlink) {
            EXPECT_EQ(TempFolder::ReadBytes(folder / "elsewhere.json"), goodList);
        }
    }
}
