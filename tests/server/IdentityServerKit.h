#pragma once

// The gin-server of the sign-in and cloud database endpoints (tests/server/RunningServer), its
// outbox and stored bytes, and the few requests a player's client makes.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "server/GinServer.h"
#include "tests/server/RunningServer.h"

namespace identity_test {

using server_kit::Json;
using server_kit::kStartMs;
using server_kit::Reply;

class IdentityServer : public server_kit::RunningServer {
protected:
    void Configure(server::GinServerOptions& options) override {
        options.postgres = postgresConninfo_;
        options.appId = "test-app-id";
        options.appKey = "test-app-key";
        options.auth.fastPasswordHashing = true;
    }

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

    // Set before SetUp: the server keeps its state in this PostgreSQL database instead.
    std::string postgresConninfo_;

private:
    static httplib::Headers Headers(const std::string& idToken) {
        if (idToken.empty()) return {};
        return {{"Authorization", "Bearer " + idToken}};
    }
};

}  // namespace identity_test
