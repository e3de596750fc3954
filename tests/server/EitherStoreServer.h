#pragma once

// The sign-in server of tests/server/IdentityServerKit run once over SQLite and once over a
// PostgreSQL of the test's own (skipped, saying why, where PostgreSQL cannot start), with
// enough workers and connections for requests sent at once.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/IdentityServerKit.h"
#include "tests/server/PostgresInstance.h"

namespace identity_test {

class EitherStoreServer : public IdentityServer, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            static PostgresInstance postgres;
            if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
            postgresConninfo_ = postgres.Conninfo();
        }
        IdentityServer::SetUp();
    }
    void Configure(server::GinServerOptions& options) override {
        IdentityServer::Configure(options);
        options.threads = 16;
        options.storeConnections = 16;
    }

    // Runs `work(i)` for i in [0, count) on `count` threads released together.
    template <typename Work>
    static void AtOnceOnThreads(int count, Work work) {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                while (ready < count) std::this_thread::yield();
                work(i);
            });
        for (auto& thread : threads) thread.join();
    }

public:
    static std::string StoreName(const ::testing::TestParamInfo<bool>& info) {
        return info.param ? "Postgres" : "Sqlite";
    }
};

}  // namespace identity_test
