#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ServerProgram.h"
#include "tests/services/TempFolder.h"

namespace {

using Json = nlohmann::json;

constexpr int kCredits = 200;
constexpr int kSenders = 16;
// The program is killed once this many credits were acknowledged, with others on their way.
constexpr int kKillAfter = 60;

httplib::Client ClientOf(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    return client;
}

Json Credit(int i) {
    return {{"kind", "round"}, {"key", "credit-" + std::to_string(i)}, {"amount", 1 + i % 150}};
}

// The reply's JSON; null when there was no reply (the program is gone) or it was not JSON.
Json PostCredit(httplib::Client& client, const std::string& idToken, int i) {
    const auto reply = client.Post("/v1/ledger/entries", {{"Authorization", "Bearer " + idToken}},
                                   Credit(i).dump(), "application/json");
    if (!reply) return nullptr;
    return Json::parse(reply->body, nullptr, false);
}

std::int64_t Balance(int port, const std::string& idToken) {
    httplib::Client client = ClientOf(port);
    const auto reply = client.Get("/v1/ledger", {{"Authorization", "Bearer " + idToken}});
    return reply ? Json::parse(reply->body).value("balance", std::int64_t{-1}) : -1;
}

// Credits sent from many clients at once; the program dies by SIGKILL in their midst.
TEST(LedgerProgramTest, AfterAKillInTheMidstOfCreditsEveryAcknowledgedOneIsThereOnce) {
    TempFolder folder;
    // The credits are rounds that name no game: the ledger's own durability is tested here.
    const std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--accept-unverified-rounds",
                                           "--db", (folder / "s.sqlite").string()};
    auto program = std::make_unique<ServerProgram>(args);
    int port = program->ListeningPort();
    ASSERT_GT(port, 0) << program->Output();
    httplib::Client setup = ClientOf(port);
    const auto made = setup.Post(
        "/v1/identity/accounts",
        Json{{"email", "ann@mail.test"}, {"password", "tiger-Lily-42"}}.dump(), "application/json");
    ASSERT_TRUE(made);
    const std::string idToken = Json::parse(made->body).value("idToken", "");
    ASSERT_EQ(Balance(port, idToken), 200);

    std::vector<char> acknowledged(kCredits, 0);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable enough;
    int acknowledgedCount = 0;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&] {
            httplib::Client client = ClientOf(port);
            for (int i = next++; i < kCredits; i = next++) {
                const Json reply = PostCredit(client, idToken, i);
                if (!reply.is_object() || reply.value("code", -1) != 0) continue;
                EXPECT_TRUE(reply.value("applied", false)) << i;
                std::lock_guard lock(mutex);
                acknowledged[i] = 1;
                ++acknowledgedCount;
                enough.notify_one();
            }
        });
    {
        std::unique_lock lock(mutex);
        enough.wait_for(lock, std::chrono::seconds(20),
                        [&] { return acknowledgedCount >= kKillAfter; });
    }
    program->Finish(SIGKILL);
    for (auto& sender : senders) sender.join();
    ASSERT_GE(acknowledgedCount, kKillAfter);
    ASSERT_LT(acknowledgedCount, kCredits) << "the kill came after the last credit";

    program = std::make_unique<ServerProgram>(args);
    port = program->ListeningPort();
    ASSERT_GT(port, 0) << program->Output();
    // Sent again, an acknowledged credit is found there; one that never arrived is taken now.
    httplib::Client client = ClientOf(port);
    std::int64_t total = 200;
    for (int i = 0; i < kCredits; ++i) {
        total += Credit(i)["amount"].get<int>();
        const Json reply = PostCredit(client, idToken, i);
        ASSERT_TRUE(reply.is_object()) << i;
        ASSERT_EQ(reply.value("code", -1), 0) << reply.dump();
        if (acknowledged[i]) {
            EXPECT_FALSE(reply.value("applied", true)) << i;
        }
    }
    // Nothing counted twice: the balance is the opening and each credit once.
    EXPECT_EQ(Balance(port, idToken), total);
}

}  // namespace
