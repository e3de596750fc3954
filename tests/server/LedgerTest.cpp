/*
 * Moves players' coins through the running server over HTTP and checks the balance, the reply
 * codes and the stored cloud record, with each test run over SQLite and over PostgreSQL. Coins
 * reach a ledger by paid orders, by entries posted with a player's ID token, or by the opening
 * balance taken from an older record. The expected numbers start from the 200 coins of a new
 * account. An entry's key makes a repeat harmless, and several tests send the same or competing
 * requests from threads to show it. Where HTTP does not show enough, the helpers open the server's
 * database directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Crypto.h"
#include "server/PostgresConnection.h"
#include "server/PostgresServerStore.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteServerStore.h"
#include "server/SqliteStatement.h"
#include "tests/server/LedgerServer.h"

namespace server_test {
namespace {

// The ledger server with one signed-in player, Ann.
class Ledger : public LedgerServer {
protected:
    // The ledger's own rules on rounds that name no game (their replay is VerifiedRoundTest's).
    void Configure(server::GinServerOptions& options) override {
        // The base call selects the store and the fast password hashing; without it the PostgreSQL
        // runs would not use the test's database.
        LedgerServer::Configure(options);
        options.acceptUnverifiedRounds = true;
    }
    void SetUp() override {
        LedgerServer::SetUp();
        // GTEST_SKIP in the base SetUp leaves only that function. Without this check the lines
        // below would send requests although no server was started.
        if (IsSkipped()) return;
        merchantToken_ = Token();
        ann_ = NewPlayer();
    }

    // The entry names no player: the ID token alone decides whose ledger moves, and Player::id is
    // not sent.
    Reply PostEntry(const Player& player, const Json& entry) {
        return PostJson("/v1/ledger/entries", entry, player.idToken);
    }

    // An order placed for `player` (X-Player-Token), as the game does for a signed-in player.
    Reply CreateOrderFor(const std::string& playerToken, const std::string& amount) {
        // The request carries two identities: the merchant who may create orders in Authorization,
        // and the player to be credited in X-Player-Token.
        const httplib::Headers headers = {{"Authorization", "Bearer " + merchantToken_},
                                          {"X-Player-Token", playerToken}};
        const Json order = Signed(OrderParameters(amount, NextMerchantOrderId()));
        return Read(Client().Post("/v1/payment/payin", headers, order.dump(), "application/json"));
    }
    std::string OrderFor(const Player& player, const std::string& amount) {
        const Reply reply = CreateOrderFor(player.idToken, amount);
        EXPECT_EQ(reply.Code(), 0) << reply.body;
        return reply.json["data"].value("Id", "");
    }

    std::string RecordPath(const Player& player) const {
        return "/v1/cloud/Rummy_Data/" + player.id;
    }
    // Returns the record as text, so the tests comparing it also depend on the order of its
    // members and on its spacing.
    std::string StoredRecord(const Player& player) {
        return Get(RecordPath(player), player.idToken).json.value("json", "");
    }

    // A second way into the server's database, beside the running server.
    std::unique_ptr<server::ServerStore> OpenStore() const {
        // An empty conninfo_ stands for the SQLite case, since SetUp fills it only for PostgreSQL.
        if (!conninfo_.empty()) return std::make_unique<server::PostgresServerStore>(conninfo_, 1);
        return std::make_unique<server::SqliteServerStore>(folder_ / "server.sqlite", 2);
    }
    // The round payload the ledger keeps with an entry, read with SQL of its own.
    std::string StoredRound(const Player& player, const std::string& key) const {
        // One SQL text serves both databases. PostgreSQL reads $1 and $2 as positions; SQLite
        // treats them as names and numbers them by first appearance, so the player must come
        // before the key in both.
        const char* sql =
            "SELECT round_json FROM ledger_entries WHERE player_id = $1 AND entry_key = $2";
        if (!conninfo_.empty()) {
            server::PostgresConnection db(conninfo_);
            db.Prepare("round_of", sql);
            const auto rows = db.Run("round_of", {player.id, key});
            // An entry that was not found gives an empty string, as it does in the SQLite branch.
            return rows.Rows() == 1 ? rows.Text(0, 0) : "";
        }
        server::SqliteDatabase db(folder_ / "server.sqlite");
        server::SqliteStatement statement(db, sql);
        server::SqliteStatement::Execution find(statement);
        return find.Bind(1, player.id).Bind(2, key).Step() ? find.Text(0) : "";
    }

    std::string merchantToken_;
    Player ann_;
};

// Paying on the page and checking the order's status run at the same moment, and the order must
// still be credited a single time.
TEST_P(Ledger, APaidOrderIsCreditedOnceWhenThePageAndTheStatusCheckRace) {
    constexpr int kOrders = 12;
    for (int i = 0; i < kOrders; ++i) {
        const std::string id = OrderFor(ann_, "100.75");
        // Both threads spin on this flag, so their requests start close together rather than in
        // the order the threads were created.
        std::atomic<bool> go{false};
        std::thread page([&] {
            while (!go) std::this_thread::yield();
            EXPECT_EQ(PressOnPage(id, "pay").httpStatus, 200);
        });
        std::thread check([&] {
            while (!go) std::this_thread::yield();
            EXPECT_EQ(CheckOrder(merchantToken_, id).Code(), 0);
        });
        go = true;
        // Both threads hold references to id and go, which end with this pass of the loop, so they
        // must be joined here. The press after the joins then finds an order that is already paid.
        page.join();
        check.join();
        EXPECT_NE(PressOnPage(id, "pay").body.find("nothing was charged again"), std::string::npos);
    }
    // Each order of 100.75 brings 100 coins, so twelve make 200 + 1200 = 1400. Adding the
    // fractions up first would give 1409.
    const std::int64_t expected = 200 + kOrders * 100;
    EXPECT_EQ(BalanceOf(ann_), expected);
    // The order keeps the exact amount; its player's ledger the whole coins.
    const Reply status = CheckOrder(merchantToken_, OrderFor(ann_, "5"));
    EXPECT_FALSE(status.json.contains("balance")) << "not paid yet";
    const std::string last = OrderFor(ann_, "0.99");
    PressOnPage(last, "pay");
    // 0.99 is cut to no coins at all: the order counts as paid and reports its balance, which
    // stays at 1400.
    const Reply paid = CheckOrder(merchantToken_, last);
    EXPECT_EQ(paid.json["data"].value("Amount", ""), "0.99");
    EXPECT_EQ(paid.json.value("balance", std::int64_t{-1}), expected);
}

// No request reads the balance between the payment and the restart, so the 450 (200 + 250) must
// come from the database. The record was written with 200 and comes back with the ledger's 450,
// its other member unchanged.
TEST_P(Ledger, ARestartBetweenTheCreditAndTheReadKeepsTheCoins) {
    ASSERT_EQ(
        PostRaw(RecordPath(ann_), R"({"Player_Coins":"200","Player_Name":"Ann"})", ann_.idToken)
            .Code(),
        0);
    const std::string id = OrderFor(ann_, "250");
    ASSERT_NE(PressOnPage(id, "pay").body.find("Payment received."), std::string::npos);
    RestartServer();
    EXPECT_EQ(BalanceOf(ann_), 450);
    EXPECT_EQ(CheckOrder(merchantToken_, id).json.value("balance", std::int64_t{-1}), 450);
    EXPECT_EQ(StoredRecord(ann_), R"({"Player_Coins":"450","Player_Name":"Ann"})");
}

TEST_P(Ledger, AnOrderGoesToTheSignedInPlayerWhoPlacedItOrToNoOne) {
    // A player token that does not work stops the order with a 401; it does not fall back to an
    // order without a player.
    const Reply dead = CreateOrderFor("not-a-live-token", "100");
    EXPECT_EQ(dead.Code(), 401) << dead.body;
    EXPECT_TRUE(dead.json["data"].is_null());

    const Player bo = NewPlayer();
    PressOnPage(OrderFor(bo, "70"), "pay");
    const std::string anonymous = NewOrderId(merchantToken_, "30");  // the deposit tool's kind
    PressOnPage(anonymous, "pay");
    // The anonymous order is paid (Status 1) but has no ledger to report, so its reply has no
    // balance and Ann keeps her 200.
    EXPECT_EQ(CheckOrder(merchantToken_, anonymous).json["data"].value("Status", -1), 1);
    EXPECT_FALSE(CheckOrder(merchantToken_, anonymous).json.contains("balance"));
    EXPECT_EQ(BalanceOf(bo), 270);
    EXPECT_EQ(BalanceOf(ann_), 200);
}

TEST_P(Ledger, AClientWriteOfPlayerCoinsDoesNotChangeTheLedger) {
    ASSERT_EQ(PostEntry(ann_, {{"kind", "round"}, {"key", "r1"}, {"amount", 35}}).Code(), 0);
    // The write is accepted with code 0, yet its coins are replaced by the ledger's 200 + 35 =
    // 235; the other members are kept as sent.
    const std::string forged = R"({"Player_Coins":"999999","Player_Name":"Ann","Player_DP":2})";
    ASSERT_EQ(PostRaw(RecordPath(ann_), forged, ann_.idToken).Code(), 0);
    EXPECT_EQ(StoredRecord(ann_), R"({"Player_Coins":"235","Player_Name":"Ann","Player_DP":2})");
    EXPECT_EQ(BalanceOf(ann_), 235);
    ASSERT_EQ(
        PostRaw(RecordPath(ann_), R"({"Player_Coins":"235","Player_DP":3})", ann_.idToken).Code(),
        0);
    // Two writes were made, but only the forged one differed from the ledger. The second sent 235,
    // so the log must hold a single such line.
    const auto lines = LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Player_Coins differs") != std::string::npos;
                            }),
              1);
    // A record must be a JSON object. The refused array leaves the previous write in place, and
    // that write had replaced the whole record, which is why Player_Name is gone.
    EXPECT_EQ(PostRaw(RecordPath(ann_), "[1,2]", ann_.idToken).Code(), 109);
    EXPECT_EQ(StoredRecord(ann_), R"({"Player_Coins":"235","Player_DP":3})");
}

TEST_P(Ledger, AWithdrawalOverTheBalanceIsRefusedAndNothingIsDebited) {
    const Reply over = PostEntry(ann_, {{"kind", "withdrawal"}, {"key", "w1"}, {"amount", 201}});
    EXPECT_EQ(over.Code(), 120) << over.body;
    EXPECT_EQ(BalanceOf(ann_), 200);
    // Taking out exactly the whole balance is allowed, while 201 of 200 was not.
    const Json all = {{"kind", "withdrawal"}, {"key", "w2"}, {"amount", 200}};
    EXPECT_EQ(PostEntry(ann_, all).json.value("balance", -1), 0);
    // The repeated key reports the balance of 0 with applied false and is not refused as an
    // overdraft, so a client can safely resend after losing a reply. A new key, w3, does meet the
    // empty wallet and gets 120.
    const Reply again = PostEntry(ann_, all);
    EXPECT_EQ(again.json.value("applied", true), false);
    EXPECT_EQ(again.json.value("balance", -1), 0);
    EXPECT_EQ(PostEntry(ann_, {{"kind", "withdrawal"}, {"key", "w3"}, {"amount", 1}}).Code(), 120);
    // Free coins bring an empty wallet back to 200, and only below 100.
    EXPECT_EQ(PostEntry(ann_, {{"kind", "free_coins"}, {"key", "f1"}}).json.value("balance", -1),
              200);
    EXPECT_EQ(PostEntry(ann_, {{"kind", "free_coins"}, {"key", "f2"}}).Code(), 122);
    EXPECT_EQ(BalanceOf(ann_), 200);
}

// Sixteen requests of 30 ask for 480 out of 200. Six fit (180), and the 20 left cannot cover a
// seventh, whichever requests come first.
TEST_P(Ledger, WithdrawalsAtOnceTakeNoMoreThanTheBalance) {
    std::atomic<int> applied{0}, refused{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 16; ++i)
        senders.emplace_back([&, i] {
            const Reply reply = PostEntry(
                ann_, {{"kind", "withdrawal"}, {"key", "w-" + std::to_string(i)}, {"amount", 30}});
            // A reply with any other code is counted in neither total, so the sums of 6 and 10
            // also catch unexpected failures.
            if (reply.Code() == 0) ++applied;
            if (reply.Code() == 120) ++refused;
        });
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(applied, 6);
    EXPECT_EQ(refused, 10);
    EXPECT_EQ(BalanceOf(ann_), 20);
}

// Whichever of the six requests is applied, each one must report 200 - 40 = 160, and just one may
// say applied.
TEST_P(Ledger, TheSameRoundEntryPostedTwiceCountsOnce) {
    const Json round = {{"seed", 4242},
                        {"gameType", "Quick"},
                        {"moves", Json::array({"TS", "D:7H", "K"})}};
    const Json entry = {{"kind", "round"}, {"key", "round-1"}, {"amount", -40}, {"round", round}};
    std::atomic<int> applied{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 6; ++i)
        senders.emplace_back([&] {
            const Reply reply = PostEntry(ann_, entry);
            EXPECT_EQ(reply.json.value("balance", -1), 160) << reply.body;
            if (reply.json.value("applied", false)) ++applied;
        });
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(applied, 1);
    Json changed = entry;
    changed["amount"] = 100;
    EXPECT_EQ(PostEntry(ann_, changed).json.value("balance", -1), 160) << "the key decides";
    EXPECT_EQ(BalanceOf(ann_), 160);
    // Both sides are compared as parsed JSON, so the store may keep the round with other spacing
    // or member order.
    EXPECT_EQ(Json::parse(StoredRound(ann_, "round-1")), round);
}

// Code 121 marks an amount outside the bounds of its kind, 109 an entry of the wrong form, and 122
// free coins asked for while the wallet still holds enough.
TEST_P(Ledger, EntriesOfTheWrongFormOrOverTheBoundAreRefusedAndChangeNothing) {
    struct Case {
        Json entry;
        int code;
    };
    const std::string longKey(129, 'k');
    // All rows but the empty, spaced and overlong keys use "a", so that the valid entry after the
    // loop can show the key is still free. The largest 64-bit amount must be refused by its bound
    // before it is added to a balance. A "deposit" is refused like the unknown "bonus": a client
    // cannot credit itself with one.
    const std::vector<Case> cases = {
        {{{"kind", "round"}, {"key", "a"}, {"amount", 151}}, 121},
        {{{"kind", "round"}, {"key", "a"}, {"amount", -151}}, 121},
        {{{"kind", "round"}, {"key", "a"}, {"amount", 9223372036854775807LL}}, 121},
        {{{"kind", "stop_penalty"}, {"key", "a"}, {"amount", -49}}, 121},
        {{{"kind", "stop_penalty"}, {"key", "a"}, {"amount", 50}}, 121},
        {{{"kind", "withdrawal"}, {"key", "a"}, {"amount", 0}}, 121},
        {{{"kind", "withdrawal"}, {"key", "a"}, {"amount", -5}}, 121},
        {{{"kind", "round"}, {"key", "a"}, {"amount", 5.5}}, 109},
        {{{"kind", "round"}, {"key", "a"}, {"amount", "5"}}, 109},
        {{{"kind", "round"}, {"key", "a"}}, 109},
        {{{"kind", "round"}, {"key", "a b"}, {"amount", 5}}, 109},
        {{{"kind", "round"}, {"key", ""}, {"amount", 5}}, 109},
        {{{"kind", "round"}, {"key", longKey}, {"amount", 5}}, 109},
        {{{"kind", "deposit"}, {"key", "a"}, {"amount", 5}}, 109},
        {{{"kind", "bonus"}, {"key", "a"}, {"amount", 5}}, 109},
        {{{"kind", "round"}, {"key", "a"}, {"amount", 5}, {"balance", 9}}, 109},
        {{{"kind", "stop_penalty"}, {"key", "a"}, {"amount", -50}, {"round", Json::object()}}, 109},
        {{{"kind", "round"}, {"key", "a"}, {"amount", 5}, {"round", {{"seed", "12"}}}}, 109},
        {{{"kind", "free_coins"}, {"key", "a"}}, 122},
    };
    for (const Case& c : cases) {
        const Reply reply = PostEntry(ann_, c.entry);
        EXPECT_EQ(reply.Code(), c.code) << c.entry.dump() << " -> " << reply.body;
    }
    // Ann's real id with a dead token is refused, since the token is what identifies the player.
    EXPECT_EQ(
        PostEntry({ann_.id, "no-such-token"}, {{"kind", "round"}, {"key", "a"}, {"amount", 5}})
            .Code(),
        103);
    EXPECT_EQ(BalanceOf(ann_), 200);
    // None of them used up its key.
    EXPECT_EQ(PostEntry(ann_, {{"kind", "round"}, {"key", "a"}, {"amount", 150}})
                  .json.value("balance", -1),
              350);
}

// The first ledger read after the record is written must take its opening from Player_Coins, so
// nothing may ask for these players' balances earlier.
TEST_P(Ledger, ARecordFromBeforeTheLedgerGivesTheOpeningBalance) {
    struct Case {
        // Spliced into the record as it stands, so a text value carries its own quotes and a
        // number has none.
        std::string coins;  // JSON of Player_Coins
        std::int64_t opening;
    };
    // Fractions are cut off and a negative balance is kept. Text that is no number, NaN and values
    // as large as 99999999999 or 1e308 fall back to 200. A bare number such as 777 counts like a
    // quoted one.
    const std::vector<Case> cases = {
        {R"("1234")", 1234}, {R"("250.5")", 250},       {R"("-20")", -20}, {R"("abc")", 200},
        {R"("NaN")", 200},   {R"("99999999999")", 200}, {"1e308", 200},    {"777", 777}};
    std::vector<Player> players;
    {
        // Written through the store because the cloud endpoint puts the ledger's own figure in
        // place of Player_Coins. The block closes this second store before the balances are read.
        const auto store = OpenStore();
        for (const Case& c : cases) {
            players.push_back(NewPlayer());
            store->InTransaction([&](server::StoreTransaction& tx) {
                tx.CloudRecords().Write("Rummy_Data/" + players.back().id, players.back().id,
                                        R"({"Player_Coins":)" + c.coins + R"(,"Player_DP":1})");
            });
        }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // The balance is read first, then the record, which now shows the opening as quoted text
        // even where it was stored as a number: 777 comes back as "777".
        EXPECT_EQ(BalanceOf(players[i]), cases[i].opening) << cases[i].coins;
        EXPECT_EQ(
            StoredRecord(players[i]),
            R"({"Player_Coins":")" + std::to_string(cases[i].opening) + R"(","Player_DP":1})");
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, Ledger,
                         ::testing::Values(StoreCase{"Sqlite", false}, StoreCase{"Postgres", true}),
                         LedgerServer::StoreName);

}  // namespace
}  // namespace server_test
