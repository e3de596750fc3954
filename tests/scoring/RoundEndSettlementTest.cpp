// The coin settlement at the end of a game: the balance moves by the human's final score less
// the opponent's, as the round's outcome gives it: a guest's wallet at once (with its refresh
// flag), a signed-in player's ledger as one entry of the game, with its seed and moves; the
// player record is saved once. A balance that is not known or would leave the whole-coin range
// changes nothing and saves nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/InMemoryCoinLedger.h"
#include "tests/support/TableHarness.h"

namespace {

struct SettlementCase {
    const char* name;
    int64_t coinChange;
    int64_t balance;
    const char* balanceAfter;
    bool saved;
    bool error;
};

}  // namespace

TEST(RoundEndSettlementTest, MovesTheBalanceByTheScoreDifference) {
    const SettlementCase cases[] = {
        {"the human wins by 40", 40, 200, "240", true, false},
        {"the opponent wins by 40", -40, 200, "160", true, false},
        {"the balance may fall below zero", -40, 20, "-20", true, false},
        {"a tie changes nothing", 0, 200, "200", false, false},
        {"a balance past the whole-coin range", 40, 2147483640, "2147483640", false, true},
        {"a balance beyond 32 bits", 40, 3000000000, "3000000000", false, true},
    };
    for (const SettlementCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness t({.roundEnd = true, .balance = c.balance});

        t.screen->SettleCoins(c.coinChange);
        EXPECT_EQ(t.gold->AmountTxt(), c.balanceAfter);
        EXPECT_EQ(t.gold->ifUPdateAmountTxt, c.saved);
        EXPECT_EQ(t.log.Count("Current Coin Saved : "), c.saved ? 1 : 0);
        EXPECT_EQ(t.log.Contains("calculateResult error!"), c.error);
        // The display catches up on the next frame, once.
        t.Step();
        EXPECT_EQ(t.gold->pulsesPlayed(), c.saved ? 1 : 0);
    }
}

// A signed-in player's game is one ledger entry with a key of its own, the change and what a
// replay needs (seed, game type, the moves); the wallet shows the ledger's answer.
TEST(RoundEndSettlementTest, ASignedInPlayersGameIsALedgerEntryWithItsSeedAndMoves) {
    TableHarness t({.roundEnd = true});
    auto ledger = std::make_shared<InMemoryCoinLedger>(300);
    t.coins->ledger = ledger;
    t.coins->SignIn("u1");
    t.Step();
    t.Step();
    ASSERT_TRUE(t.coins->balanceLoaded());
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"},
              {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());
    t.Step();
    t.Step();

    ASSERT_EQ(ledger->entries().size(), 2u);
    const LedgerEntry& game = ledger->entries()[1];
    EXPECT_EQ(game.kind, LedgerEntry::kRound);
    EXPECT_EQ(game.amount, t.results.front().humanScore - t.results.front().opponentScore);
    EXPECT_EQ(game.key.rfind("round-", 0), 0u);
    ASSERT_TRUE(game.round.has_value());
    EXPECT_FALSE(game.round->contains("gameId")) << "no game was opened on the server";
    // The game's own seed, as a replay deals from it (the table's advances each round).
    EXPECT_EQ((*game.round)["seed"], 417);
    EXPECT_EQ((*game.round)["gameType"], "Quick");
    // Both seats' moves as the match took them, in the contract's form.
    EXPECT_EQ((*game.round)["moves"],
              Json::parse(R"([{"seat":"human","action":"take_discard"},
                              {"seat":"human","action":"knock"}])"));
    EXPECT_EQ(t.gold->coins(), 300 + game.amount);
}

// Before the ledger answered, a signed-in player's balance is not known: nothing is settled on
// a stand-in.
TEST(RoundEndSettlementTest, ABalanceNotLoadedYetIsLeftAlone) {
    TableHarness t({.roundEnd = true});
    t.coins->SignIn("u1");  // no ledger answers
    t.Arrange({"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"},
              {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"});
    if (::testing::Test::HasFatalFailure()) return;
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());

    EXPECT_TRUE(t.log.Contains("calculateResult error!"));
    EXPECT_EQ(t.log.Count("Current Coin Saved : "), 0);
    EXPECT_FALSE(t.results.front().coinsBefore.has_value());
    // The game still ends as usual.
    EXPECT_EQ(t.phase(), GamePhase::GameEnded);
    EXPECT_EQ(t.results.front().humanScore, 12);
}

namespace {

// The wallet and the record as the screen is given them, in place of the app's.
struct GivenWallet {
    std::optional<int32_t> balance;
    bool canWrite = true;
    bool hasRecord = true;
    std::vector<int32_t> written;
    std::vector<std::string> saved;

    void WireInto(RoundEndScreen& screen) {
        screen.readBalance = [this] { return balance; };
        screen.writeBalance = [this](int32_t value) -> std::optional<std::string> {
            if (!canWrite) return std::nullopt;
            written.push_back(value);
            return "text " + std::to_string(value);
        };
        screen.saveBalance = [this](const std::string& text) {
            if (hasRecord) saved.push_back(text);
            return hasRecord;
        };
    }
};

struct GivenWalletCase {
    const char* name;
    bool wired;
    std::optional<int32_t> balance;
    bool canWrite;
    bool hasRecord;
    std::vector<int32_t> written;
    std::vector<std::string> saved;
    const char* errorLine;
};

}  // namespace

TEST(RoundEndSettlementTest, SettlesIntoTheWalletAndRecordItIsGiven) {
    const GivenWalletCase cases[] = {
        {"wallet and record", true, 300, true, true, {340}, {"text 340"}, nullptr},
        {"no record to save in", true, 300, true, false, {340}, {},
         "calculateResult: there is no player record to save the balance in"},
        {"no balance to read", true, std::nullopt, true, true, {}, {}, "calculateResult error!"},
        {"no wallet to write to", true, 300, false, true, {}, {}, "calculateResult error!"},
        {"wired to nothing", false, 300, true, true, {}, {}, "calculateResult error!"},
    };
    for (const GivenWalletCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness t({.roundEnd = true});
        GivenWallet wallet{c.balance, c.canWrite, c.hasRecord, {}, {}};
        if (c.wired) {
            wallet.WireInto(*t.screen);
        } else {
            t.screen->readBalance = nullptr;
            t.screen->writeBalance = nullptr;
            t.screen->saveBalance = nullptr;
        }

        t.screen->SettleCoins(40);
        EXPECT_EQ(wallet.written, c.written);
        EXPECT_EQ(wallet.saved, c.saved);
        if (c.errorLine != nullptr) {
            EXPECT_TRUE(t.log.Contains(c.errorLine));
        } else {
            EXPECT_FALSE(t.log.Contains("calculateResult"));
        }
        EXPECT_EQ(t.log.Contains("Coins settled: 300 -> text 340"), !c.written.empty());
        // The scene's own wallet and record are not the ones this screen was given.
        EXPECT_EQ(t.gold->coins(), 200);
        EXPECT_EQ(t.log.Count("Current Coin Saved : "), 0);
    }
}
