// Requests for one account or one token running at the same time, on both stores: the rules
// hold however they interleave.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresConnection.h"
#include "services/AuthError.h"
#include "tests/server/EitherStoreServer.h"
#include "tests/server/RawConnection.h"

namespace identity_test {

namespace {

const std::string kPassword = "tiger-Lily-42";

// Prepares the requests before the threads start, so that they really compete. GetParam() picks
// the store, true for PostgreSQL and false for SQLite.
class AuthRaceTest : public EitherStoreServer {
protected:
    // Sends `count` POSTs at once, each on a connection opened beforehand; the codes of their
    // replies (-1: none).
    template <typename Body>
    std::vector<int> AtOnce(int count, const std::string& path, Body body) {
        std::vector<std::unique_ptr<server_kit::RawConnection>> connections;
        std::vector<std::string> requests;
        // Connecting and building the requests here leaves only sending and receiving to the
        // threads, so the requests overlap at the server instead of being spread out by connection
        // set-up.
        for (int i = 0; i < count; ++i) {
            connections.push_back(std::make_unique<server_kit::RawConnection>(server_->Port()));
            const std::string json = body(i).dump();
            requests.push_back("POST " + path + " HTTP/1.1\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + std::to_string(json.size()) + "\r\n\r\n" + json);
        }
        std::vector<int> codes(count, -1);
        AtOnceOnThreads(count, [&](int i) {
            connections[i]->Send(requests[i]);
            const auto json =
                Json::parse(server_kit::BodyOf(connections[i]->Receive(10000)), nullptr, false);
            if (json.is_object() && json.contains("code")) codes[i] = json["code"].get<int>();
        });
        return codes;
    }

    // The counter separates addresses within a test and the process id separates runs. The counter
    // starts over with each test, so tests pass different names.
    std::string UniqueEmail(const std::string& name) {
        return name + "-" + std::to_string(++emails_) + "-" + std::to_string(::getpid()) +
               "@mail.test";
    }

    // Cloud rows the store keeps for this owner.
    int RecordsOwnedBy(const std::string& userId) {
        // Asks the store directly, since the deleted account's token can no longer be used to ask
        // the service.
        if (GetParam()) {
            server::PostgresConnection db(postgresConninfo_);
            db.Prepare("count", "SELECT COUNT(*) FROM cloud_records WHERE owner_id = $1");
            return static_cast<int>(db.Run("count", {userId}).Integer(0, 0));
        }
        sqlite3* db = nullptr;
        // Stays -1 if opening, preparing, binding or stepping fails, so a failed read cannot pass
        // for the 0 that the deletion test wants.
        int count = -1;
        if (sqlite3_open_v2((folder_ / "server.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM cloud_records WHERE owner_id = ?1",
                                   -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_bind_text(statement, 1, userId.c_str(), -1, SQLITE_TRANSIENT) ==
                    SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int(statement, 0);
            // Finalizing a null statement does nothing, so this also covers a failed prepare.
            sqlite3_finalize(statement);
        }
        // SQLite usually hands out a handle even when opening fails, so it is closed on both
        // paths.
        sqlite3_close(db);
        return count;
    }

    int emails_ = 0;
};

int Count(const std::vector<int>& codes, int code) {
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

// A refresh token is good for one exchange, whichever request wins it. 1 success and 19 refusals
// make 20, so no reply is lost either.
TEST_P(AuthRaceTest, TwentyRefreshesOfOneRefreshTokenAtOnceMakeOneNewSession) {
    const Reply made =
        Post("/v1/identity/accounts", {{"email", UniqueEmail("refresh")}, {"password", kPassword}});
    ASSERT_EQ(made.Code(), 0) << made.body;
    const std::string refreshToken = made.json.value("refreshToken", "");
    const auto codes = AtOnce(20, "/v1/identity/token",
                              [&](int) { return Json{{"refreshToken", refreshToken}}; });
    EXPECT_EQ(Count(codes, 0), 1);
    EXPECT_EQ(Count(codes, static_cast<int>(AuthErrorCode::InvalidSession)), 19);
}

TEST_P(AuthRaceTest, SignUpsWithOneAddressAtOnceGiveOneAccountAndEmailAlreadyInUse) {
    const std::string email = UniqueEmail("twin");
    // Even i sends TWIN and odd i twin; substr(4) drops the four letters being replaced. Of the 12
    // requests one makes the account and 11 find it taken.
    const auto codes = AtOnce(12, "/v1/identity/accounts", [&](int i) {
        // Letter case differs, the address is the same.
        return Json{{"email", i % 2 ? email : "TWIN" + email.substr(4)}, {"password", kPassword}};
    });
    EXPECT_EQ(Count(codes, 0), 1);
    EXPECT_EQ(Count(codes, static_cast<int>(AuthErrorCode::EmailAlreadyInUse)), 11);
}

TEST_P(AuthRaceTest, ACloudWriteRacingTheAccountsDeletionLeavesNoRecordBehind) {
    // The interleaving differs from run to run, so the race is tried on eight fresh accounts.
    for (int round = 0; round < 8; ++round) {
        const Reply made = Post("/v1/identity/accounts",
                                {{"email", UniqueEmail("gone")}, {"password", kPassword}});
        ASSERT_EQ(made.Code(), 0) << made.body;
        const std::string idToken = made.json.value("idToken", "");
        const std::string userId = made.json["user"].value("userId", "");
        std::atomic<bool> deleted{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w)
            writers.emplace_back([&, w] {
                for (int i = 0; i < 200; ++i) {
                    // The number stays distinct across writers because i is below 200: writer 2 at
                    // step 5 writes w2005.
                    const std::string path =
                        "/v1/cloud/Rummy_Data/" + userId + "/w" + std::to_string(w * 1000 + i);
                    // A write refused before the deletion is confirmed does not stop the writer,
                    // so writing goes on right across the moment of deletion.
                    if (PostRaw(path, "{}", idToken).Code() != 0 && deleted) return;
                }
            });
        // Gives the writers a head start, so that the deletion can meet records already stored and
        // writes under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(Post("/v1/identity/user/delete", Json::object(), idToken).Code(), 0);
        deleted = true;
        // Joining must come before the count: a write still running could land after it. The
        // threads also use this round's locals by reference.
        for (auto& writer : writers) writer.join();
        EXPECT_EQ(RecordsOwnedBy(userId), 0) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, AuthRaceTest, ::testing::Values(false, true),
                         EitherStoreServer::StoreName);

}  // namespace

}  // namespace identity_test
