/*
 * Runs one set of rules for orders, tokens and transactions against both SQLite and PostgreSQL,
 * then two further checks that need PostgreSQL alone. The parameter of a case chooses the store
 * that SetUp builds, and the tests reach it through transactions, usually writing in one and
 * reading back in the next so that they see what was committed. The PostgreSQL cases and the
 * two-instance server test share one database, which keeps its rows between tests, so they rely on
 * random ids. The restart test starts its own instance. Tests that need PostgreSQL are skipped
 * when it gives a skip reason.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>
#include <memory>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/PostgresServerStore.h"
#include "server/SqliteServerStore.h"
#include "server/StoreError.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/ServerTestKit.h"

namespace server {
namespace {

// One PostgreSQL for every test of this file that needs it, started on first use.
PostgresInstance& SharedPostgres() {
    // A function-local static is built once, by the first caller, and lives until the program
    // exits. A run that reaches no PostgreSQL test therefore never builds it.
    static PostgresInstance instance;
    return instance;
}

// One database to run the suite on: `postgres` picks the branch in SetUp, and `name` becomes the
// last part of the test's name.
struct StoreCase {
    const char* name;
    bool postgres;
};

// The rules every store keeps, whichever database is behind it.
class ServerStoreTest : public ::testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override {
        if (GetParam().postgres) {
            PostgresInstance& postgres = SharedPostgres();
            // Skipping returns from SetUp with store_ still null. GoogleTest then does not run the
            // test body, so Run is not reached with a null store.
            if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
            store_ = std::make_unique<PostgresServerStore>(postgres.Conninfo(), 2);
        } else {
            // The fixture is built anew for each test, so a SQLite test starts with its own folder
            // and file, unlike the PostgreSQL cases.
            store_ = std::make_unique<SqliteServerStore>(folder_ / "store.sqlite", 2);
        }
    }

    // Unique per call, so that tests sharing one PostgreSQL never meet.
    static PaymentOrder NewOrder() {
        PaymentOrder order;
        order.id = crypto::RandomHex(16);
        order.merchantOrderId = crypto::RandomHex(10);
        order.amount = "150.00";
        order.merchantUserEmail = "player@example.com";
        order.payCode = "WALLET";
        // The value does not fit in 32 bits, so reading it back unchanged also shows that the
        // column keeps 64-bit milliseconds. The status is not set here; the first test expects it
        // to read back as Pending.
        order.createdAtMs = 1798156800123;
        return order;
    }

    // Also called from several threads at once, which is fine for the fixture because store_
    // itself is only read after SetUp.
    void Run(const std::function<void(StoreTransaction&)>& work) { store_->InTransaction(work); }

    // Declared before store_ on purpose of order: members are destroyed in reverse, so the store
    // is gone before the folder that holds its file.
    TempFolder folder_;
    std::unique_ptr<ServerStore> store_;
};

TEST_P(ServerStoreTest, AnOrderIsKeptWholeOncePerMerchantOrderIdAndSettlesOnce) {
    const PaymentOrder order = NewOrder();
    // It has an id of its own and shares only the merchant order id, so the refusal below can come
    // from that field alone.
    PaymentOrder sameMerchantId = NewOrder();
    sameMerchantId.merchantOrderId = order.merchantOrderId;
    Run([&](StoreTransaction& tx) {
        EXPECT_TRUE(tx.Orders().Insert(order));
        // A repeated merchant order id is answered with false, not an exception, and the
        // transaction still commits: the next one finds the first order. A repeated `id` is
        // different and throws StoreError, as a later test shows.
        EXPECT_FALSE(tx.Orders().Insert(sameMerchantId));
    });
    Run([&](StoreTransaction& tx) {
        const auto found = tx.Orders().Find(order.id);
        // An ASSERT inside the lambda returns from the lambda only. The transaction then ends as
        // if the work had succeeded, and the test goes on after Run.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->merchantOrderId, order.merchantOrderId);
        EXPECT_EQ(found->amount, "150.00");
        EXPECT_EQ(found->merchantUserEmail, "player@example.com");
        EXPECT_EQ(found->payCode, "WALLET");
        EXPECT_EQ(found->status, OrderStatus::Pending);
        EXPECT_EQ(found->createdAtMs, 1798156800123);
        EXPECT_FALSE(tx.Orders().Find(sameMerchantId.id));

        // ChangeStatus acts only when the order still has the status given as the old one. The
        // first call finds Pending and wins; the next two still name Pending, find Paid and get
        // false; an unknown id gets false too.
        EXPECT_TRUE(tx.Orders().ChangeStatus(order.id, OrderStatus::Pending, OrderStatus::Paid, 1));
        EXPECT_FALSE(
            tx.Orders().ChangeStatus(order.id, OrderStatus::Pending, OrderStatus::Paid, 2));
        EXPECT_FALSE(
            tx.Orders().ChangeStatus(order.id, OrderStatus::Pending, OrderStatus::Failed, 3));
        EXPECT_FALSE(
            tx.Orders().ChangeStatus("unknown", OrderStatus::Pending, OrderStatus::Paid, 4));
        EXPECT_EQ(tx.Orders().Find(order.id)->status, OrderStatus::Paid);
    });
}

TEST_P(ServerStoreTest, ATokenLivesUntilItsExpiryAndIsSpentOnce) {
    const std::string digest = crypto::Sha256Hex(crypto::RandomHex(16));
    Run([&](StoreTransaction& tx) { tx.Tokens().Insert(digest, TokenKind::Refresh, 1000); });
    Run([&](StoreTransaction& tx) {
        // The expiry itself is already too late: with expiry 1000 the token is live at 999 and
        // dead at 1000.
        EXPECT_TRUE(tx.Tokens().IsLive(digest, TokenKind::Refresh, 999));
        EXPECT_FALSE(tx.Tokens().IsLive(digest, TokenKind::Refresh, 1000));
        EXPECT_FALSE(tx.Tokens().IsLive(digest, TokenKind::Access, 999)) << "kinds are apart";
        // A refused removal must leave the token in place, because the next line spends the same
        // token at 999. The call after that finds it gone.
        EXPECT_FALSE(tx.Tokens().RemoveLive(digest, TokenKind::Refresh, 1000));
        EXPECT_TRUE(tx.Tokens().RemoveLive(digest, TokenKind::Refresh, 999));
        EXPECT_FALSE(tx.Tokens().RemoveLive(digest, TokenKind::Refresh, 999));
    });
    const std::string expiring = crypto::Sha256Hex(crypto::RandomHex(16));
    Run([&](StoreTransaction& tx) {
        tx.Tokens().Insert(expiring, TokenKind::Access, 2000);
        // The limit is inclusive: a token expiring at 2000 is removed at 2000. The check then asks
        // at time 0, when a token still stored would be live, so false means that the row is gone.
        tx.Tokens().RemoveExpired(2000);
        EXPECT_FALSE(tx.Tokens().IsLive(expiring, TokenKind::Access, 0));
    });
}

TEST_P(ServerStoreTest, AFailedRequestLeavesNothingOfItsTransaction) {
    const PaymentOrder order = NewOrder();
    // InTransaction must let the exception of the work through with its type unchanged, after
    // undoing the insert.
    EXPECT_THROW(Run([&](StoreTransaction& tx) {
                     tx.Orders().Insert(order);
                     throw std::runtime_error("the request failed half way");
                 }),
                 std::runtime_error);
    Run([&](StoreTransaction& tx) { EXPECT_FALSE(tx.Orders().Find(order.id)); });
    // A store error inside (the same id twice) rolls back as well, and the store goes on.
    PaymentOrder twin = NewOrder();
    twin.id = order.id;
    // The first insert succeeds inside the transaction and the second breaks it, so both must
    // disappear.
    EXPECT_THROW(Run([&](StoreTransaction& tx) {
                     tx.Orders().Insert(order);
                     tx.Orders().Insert(twin);
                 }),
                 StoreError);
    Run([&](StoreTransaction& tx) {
        EXPECT_FALSE(tx.Orders().Find(order.id));
        // Inserting the same id once more proves that the rollback freed it and that the store
        // still accepts work after an error.
        EXPECT_TRUE(tx.Orders().Insert(order));
    });
}

TEST_P(ServerStoreTest, ManyRequestsAtOnceSettleAnOrderOnceAndKeepEveryOtherWrite) {
    const PaymentOrder shared = NewOrder();
    Run([&](StoreTransaction& tx) { ASSERT_TRUE(tx.Orders().Insert(shared)); });
    constexpr int kThreads = 16;
    // Filled before the threads start and never resized afterwards; each thread only reads its own
    // element, so the vector needs no lock.
    std::vector<PaymentOrder> own(kThreads);
    for (PaymentOrder& order : own) order = NewOrder();
    std::atomic<int> settled{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole process through
            // std::terminate, so the expected failure is caught and counted here.
            try {
                Run([&](StoreTransaction& tx) {
                    ASSERT_TRUE(tx.Orders().Insert(own[i]));
                    // All sixteen threads try to move the shared order out of Pending. The one
                    // that commits first takes it, and the others must then see Paid and get
                    // false.
                    if (tx.Orders().ChangeStatus(shared.id, OrderStatus::Pending,
                                                 OrderStatus::Paid, 1))
                        ++settled;
                });
                // Every third request fails after its writes: they must leave nothing.
                if (i % 3 == 0)
                    Run([&](StoreTransaction& tx) {
                        tx.Orders().ChangeStatus(own[i].id, OrderStatus::Pending,
                                                 OrderStatus::Failed, 2);
                        throw std::runtime_error("failed after its write");
                    });
            } catch (const std::runtime_error&) {
                ++failed;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(settled, 1);
    // The failing threads are 0, 3, 6, 9, 12 and 15, which is six; the formula gives (16 + 2) / 3
    // = 6.
    EXPECT_EQ(failed, (kThreads + 2) / 3);
    store_->InReadTransaction([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.Orders().Find(shared.id)->status, OrderStatus::Paid);
        for (const PaymentOrder& order : own) {
            const auto found = tx.Orders().Find(order.id);
            ASSERT_TRUE(found) << order.id;
            // Pending holds for the failing threads too: their change to Failed was rolled back,
            // while the insert had been committed in an earlier transaction.
            EXPECT_EQ(found->status, OrderStatus::Pending);
        }
    });
}

TEST_P(ServerStoreTest, AReadRunsBesideAWriteUnderWayAndSeesOnlyWhatWasCommitted) {
    const PaymentOrder committed = NewOrder();
    const PaymentOrder underWay = NewOrder();
    Run([&](StoreTransaction& tx) { tx.Orders().Insert(committed); });
    // Two signals hold the writer in the middle: `written` tells the test that both writes are
    // done, and `release` lets the transaction go on to its commit.
    std::promise<void> written;
    std::promise<void> release;
    std::thread writer([&] {
        Run([&](StoreTransaction& tx) {
            tx.Orders().Insert(underWay);
            tx.Orders().ChangeStatus(committed.id, OrderStatus::Pending, OrderStatus::Paid, 1);
            written.set_value();
            release.get_future().wait();
        });
    });
    written.get_future().wait();
    // The read runs on another thread so that, if it blocks behind the writer, the test can stop
    // waiting after five seconds and report it.
    auto read = std::async(std::launch::async, [&] {
        std::optional<PaymentOrder> before;
        std::optional<PaymentOrder> uncommitted;
        store_->InReadTransaction([&](StoreTransaction& tx) {
            before = tx.Orders().Find(committed.id);
            uncommitted = tx.Orders().Find(underWay.id);
        });
        return std::make_pair(before, uncommitted);
    });
    const bool readFinished = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Release and join come before the first ASSERT. An early return with the writer still
    // joinable would terminate the program, and a read blocked by the writer could never finish,
    // so the future's destructor would hang.
    release.set_value();
    writer.join();
    ASSERT_TRUE(readFinished) << "the read waited for the write";
    const auto [before, uncommitted] = read.get();
    ASSERT_TRUE(before);
    // The reader sees the order as it was before the open transaction, and the uncommitted order
    // not at all.
    EXPECT_EQ(before->status, OrderStatus::Pending);
    EXPECT_FALSE(uncommitted);
}

TEST_P(ServerStoreTest, AWriteInsideAReadTransactionFailsAndStoresNothing) {
    if (GetParam().postgres) GTEST_SKIP() << "PostgreSQL reads in ordinary transactions";
    const PaymentOrder order = NewOrder();
    EXPECT_THROW(
        store_->InReadTransaction([&](StoreTransaction& tx) { tx.Orders().Insert(order); }),
        StoreError);
    Run([&](StoreTransaction& tx) { EXPECT_FALSE(tx.Orders().Find(order.id)); });
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerStoreTest,
                         ::testing::Values(StoreCase{"Sqlite", false}, StoreCase{"Postgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// PostgreSQL restarting under a running store: every pooled connection is lost, and the
// requests after it still succeed (a lost connection is found out at BEGIN, before any work).
TEST(PostgresStoreRestartTest, NoRequestFailsAfterTheDatabaseRestarted) {
    PostgresInstance postgres;  // its own: the restart ends every connection to it
    if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
    PostgresServerStore store(postgres.Conninfo(), 2);
    // One request here is two transactions: one stores a token, the other looks it up, which shows
    // that the first was committed. The expiry lies far beyond the time 1000 used for the lookup.
    const auto storeAndCheck = [&](const std::string& digest) {
        store.InTransaction([&](StoreTransaction& tx) {
            tx.Tokens().Insert(digest, TokenKind::Access, 2000000000000);
        });
        bool live = false;
        store.InTransaction([&](StoreTransaction& tx) {
            live = tx.Tokens().IsLive(digest, TokenKind::Access, 1000);
        });
        return live;
    };
    // Uses the store before the restart, so that it has a connection to lose.
    EXPECT_TRUE(storeAndCheck(crypto::RandomHex(16)));
    ASSERT_TRUE(postgres.Restart());
    // Four rounds of two transactions make eight, well above the 2 given to the store, so the
    // check goes past the first use after the restart.
    for (int i = 0; i < 4; ++i) {
        // Catching the error here names the round that failed and lets the remaining rounds run.
        try {
            EXPECT_TRUE(storeAndCheck(crypto::RandomHex(16))) << "request " << i;
        } catch (const StoreError& e) {
            ADD_FAILURE() << "request " << i << ": " << e.what();
        }
    }
}

// Two gin-server instances over one PostgreSQL: what one stores, the other serves.
TEST(GinServerOnPostgresTest, AnOrderMadeOnOneInstanceIsPaidOnAnotherAndCreditedOnce) {
    PostgresInstance& postgres = SharedPostgres();
    if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
    TempFolder outbox;
    GinServerOptions options;
    options.postgres = postgres.Conninfo();
    options.outboxPath = outbox.path();
    options.storeConnections = 2;
    options.appId = server_test::kAppId;
    options.appKey = server_test::kAppKey;
    options.log = [](const std::string&) {};
    // Both servers get the same options, so they share the database, the outbox folder and the app
    // credentials; their ports differ.
    GinServer first(options), second(options);
    // Start's result tests true when starting failed. The ports are read only after both have
    // started.
    ASSERT_FALSE(first.Start());
    ASSERT_FALSE(second.Start());
    httplib::Client a("127.0.0.1", first.Port()), b("127.0.0.1", second.Port());
    for (httplib::Client* client : {&a, &b}) client->set_read_timeout(10);

    using server_test::Json;
    const auto tokenReply = a.Post(
        "/v1/auth/merchant/token",
        Json{{"app_id", options.appId}, {"app_key", options.appKey}}.dump(), "application/json");
    ASSERT_TRUE(tokenReply);
    const std::string token = Json::parse(tokenReply->body).value("access_token", "");
    const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
    using namespace std::chrono;
    const std::int64_t now =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const Json order = server_test::ServerFixture::Signed(
        game_order::Parameters("75", game_order::MerchantOrderId(now, 5678)));
    // The token came from the first instance and is used on the second, so it has to be found
    // through the shared database.
    const auto created = b.Post("/v1/payment/payin", bearer, order.dump(), "application/json");
    ASSERT_TRUE(created);
    const Json createdJson = Json::parse(created->body);
    ASSERT_EQ(createdJson.value("code", -1), 0)
        << created->body << " (token from the other instance)";
    const std::string id = createdJson["data"].value("Id", "");
    EXPECT_EQ(
        b.Post(("/pay/" + id).c_str(), "action=pay", "application/x-www-form-urlencoded")->status,
        200);
    // The same payment is sent to the other instance, which must see that the order is already
    // paid.
    EXPECT_NE(a.Post(("/pay/" + id).c_str(), "action=pay", "application/x-www-form-urlencoded")
                  ->body.find("nothing was charged again"),
              std::string::npos);
    // Position 1 means that the body starts with the brace followed at once by this field, so 409
    // is the code of the reply itself and not of something nested in it.
    EXPECT_EQ(b.Post("/v1/payment/payin", bearer, order.dump(), "application/json")
                  ->body.find("\"code\":409"),
              1u);
    // The signature covers the `oid` parameter, the one the query carries besides `sign`.
    const std::string check = "/v1/payment/check/payin?oid=" + id +
                              "&sign=" + server_test::ServerFixture::SignatureOf(Json{{"oid", id}});
    const auto status = a.Get(check.c_str(), bearer);
    ASSERT_TRUE(status);
    // The default of -1 makes a reply without the field fail instead of passing by chance.
    EXPECT_EQ(Json::parse(status->body)["data"].value("Status", -1), 1) << status->body;
}

}  // namespace
}  // namespace server
