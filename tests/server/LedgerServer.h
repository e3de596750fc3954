#pragma once

// A gin-server with its payment endpoints and its sign-in, run once over SQLite and once over a
// PostgreSQL of the test's own (skipped, saying why, where PostgreSQL cannot start), and the
// players whose coin ledgers the tests move.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "server/Crypto.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/ServerTestKit.h"

namespace server_test {

struct StoreCase {
    const char* name;
    bool postgres;
};

struct Player {
    std::string id;
    std::string idToken;
};

class LedgerServer : public ServerFixture, public ::testing::WithParamInterface<StoreCase> {
protected:
    static PostgresInstance& SharedPostgres() {
        static PostgresInstance instance;
        return instance;
    }

    void SetUp() override {
        if (GetParam().postgres) {
            if (!SharedPostgres().SkipReason().empty())
                GTEST_SKIP() << SharedPostgres().SkipReason();
            conninfo_ = SharedPostgres().Conninfo();
            // Merchant order ids follow the clock: tests sharing the database start apart.
            nowMs_ +=
                static_cast<std::int64_t>(std::stoull(server::crypto::RandomHex(4), nullptr, 16));
        }
        ServerFixture::SetUp();
    }
    void Configure(server::GinServerOptions& options) override {
        ServerFixture::Configure(options);
        options.postgres = conninfo_;
        options.auth.fastPasswordHashing = true;
    }

    // Accounts are unique across the tests that share one PostgreSQL.
    Player NewPlayer() {
        const Reply made =
            PostJson("/v1/identity/accounts",
                     Json{{"email", "p" + server::crypto::RandomHex(8) + "@mail.test"},
                          {"password", "tiger-Lily-42"}});
        EXPECT_EQ(made.Code(), 0) << made.body;
        return {made.json["user"].value("userId", ""), made.json.value("idToken", "")};
    }

    std::int64_t BalanceOf(const Player& player) {
        const Reply reply = Get("/v1/ledger", player.idToken);
        EXPECT_EQ(reply.Code(), 0) << reply.body;
        return reply.json.value("balance", std::int64_t{-999999});
    }

    std::string conninfo_;

public:
    static std::string StoreName(const ::testing::TestParamInfo<StoreCase>& info) {
        return info.param.name;
    }
};

}  // namespace server_test
