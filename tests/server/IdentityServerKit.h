#pragma once

// A gin-server in-process on 127.0.0.1 port 0 for the sign-in and cloud database endpoints: a
// fresh folder for its database and outbox, a clock the test moves, its log lines kept, and
// the few requests a player's client makes.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "server/GinServer.h"
#include "tests/services/TempFolder.h"

namespace identity_test {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kStartMs = 1798156800000;  // 2026-12-25 00:00 UTC

struct Reply {
    int httpStatus = -1;  // -1: no answer at all
    std::string body;
    Json json;  // null when the body is not JSON

    int Code() const {
        return json.is_object() && json.contains("code") && json["code"].is_number_integer()
                   ? json["code"].get<int>()
                   : -1;
    }
};

class IdentityServer : public ::testing::Test {
protected:
    void SetUp() override { StartServer(); }
    void TearDown() override { server_.reset(); }

    void StartServer() {
        server::GinServerOptions options;
        options.databasePath = folder_ / "server.sqlite";
        options.postgres = postgresConninfo_;
        options.appId = "test-app-id";
        options.appKey = "test-app-key";
        options.threads = 4;
        options.auth.fastPasswordHashing = true;
        options.clock = [this] { return nowMs_.load(); };
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            logLines_.push_back(line);
        };
        server_ = std::make_unique<server::GinServer>(options);
        const auto problem = server_->Start();
        ASSERT_FALSE(problem) << *problem;
    }
    void RestartServer() {
        server_.reset();
        StartServer();
    }
    void AdvanceSeconds(std::int64_t seconds) { nowMs_ += seconds * 1000; }

    Reply Post(const std::string& path, const Json& body, const std::string& idToken = "") {
        return PostRaw(path, body.dump(), idToken);
    }
    Reply PostRaw(const std::string& path, const std::string& body,
                  const std::string& idToken = "") {
        return Read(Client().Post(path.c_str(), Headers(idToken), body, "application/json"));
    }
    Reply Get(const std::string& target, const std::string& idToken = "") {
        return Read(Client().Get(target.c_str(), Headers(idToken)));
    }

    // A new account, named and (unless told otherwise) verified through its mailed link: the
    // reply of the sign-in that follows.
    Reply RegisterAndSignIn(const std::string& email, const std::string& password,
                            const std::string& name, bool verify = true) {
        const Reply made = Post("/v1/identity/accounts", {{"email", email}, {"password", password}});
        EXPECT_EQ(made.Code(), 0) << made.body;
        const std::string idToken = made.json.value("idToken", "");
        EXPECT_EQ(Post("/v1/identity/user/profile", {{"displayName", name}}, idToken).Code(), 0);
        if (verify) {
            EXPECT_EQ(Post("/v1/identity/user/verification-mail", Json::object(), idToken).Code(), 0);
            EXPECT_EQ(Get(LatestLinkTarget()).httpStatus, 200);
        }
        return Post("/v1/identity/sign-in", {{"email", email}, {"password", password}});
    }

    std::filesystem::path Outbox() const { return folder_ / "outbox"; }
    // The outbox's files of one kind ("mail" or "sms"), oldest first.
    std::vector<std::string> OutboxTexts(const std::string& kind) const {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Outbox(), error))
            if (entry.path().filename().string().find("-" + kind + "-") != std::string::npos)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> texts;
        for (const auto& file : files) texts.push_back(ReadFile(file));
        return texts;
    }
    // The path and query of the verification link in the newest mail.
    std::string LatestLinkTarget() const {
        const auto mails = OutboxTexts("mail");
        if (mails.empty()) return "";
        std::smatch link;
        if (!std::regex_search(mails.back(), link,
                               std::regex("http://[^/]+(/v1/identity/verify-email\\?token=[A-Za-z0-9_-]+)")))
            return "";
        return link[1];
    }
    std::string LatestCode() const {
        const auto texts = OutboxTexts("sms");
        std::smatch code;
        if (texts.empty() || !std::regex_search(texts.back(), code, std::regex("code is (\\d{6})")))
            return "";
        return code[1];
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }
    // Everything the server keeps on disk, as bytes: the database with its journal.
    std::string StoredBytes() const {
        std::string bytes;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const auto file = folder_ / (std::string("server.sqlite") + suffix);
            if (std::filesystem::exists(file)) bytes += ReadFile(file);
        }
        return bytes;
    }

    // Rows of the cloud database, read from the file beside the running server.
    int StoredRecordCount() const {
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2((folder_ / "server.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM cloud_records", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return count;
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string BaseUrl() const { return server_->BaseUrl(); }

    TempFolder folder_;
    // Set before SetUp: the server keeps its state in this PostgreSQL database instead.
    std::string postgresConninfo_;
    std::atomic<std::int64_t> nowMs_{kStartMs};
    std::unique_ptr<server::GinServer> server_;

private:
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        client.set_write_timeout(10);
        return client;
    }
    static httplib::Headers Headers(const std::string& idToken) {
        if (idToken.empty()) return {};
        return {{"Authorization", "Bearer " + idToken}};
    }
    static Reply Read(const httplib::Result& result) {
        Reply reply;
        if (!result) return reply;
        reply.httpStatus = result->status;
        reply.body = result->body;
        reply.json = Json::parse(result->body, nullptr, false);
        if (reply.json.is_discarded()) reply.json = nullptr;
        return reply;
    }

    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace identity_test
