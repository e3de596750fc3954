#pragma once

// A gin-server started in-process on 127.0.0.1 port 0 over a fresh folder, with a clock the test
// moves and its log lines kept. The fixtures of the payment and of the sign-in endpoints derive
// from it and say how their server is set up and how their requests are sent.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/GinServer.h"
#include "tests/services/TempFolder.h"

namespace server_kit {

using Json = nlohmann::ordered_json;

// 2026-12-25 00:00:00.000 UTC.
constexpr std::int64_t kStartMs = 1798156800000;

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

class RunningServer : public ::testing::Test {
protected:
    void SetUp() override { StartServer(); }
    void TearDown() override { server_.reset(); }

    // The fixture's own settings (keys, stores, hashing) on top of the shared ones.
    virtual void Configure(server::GinServerOptions& options) = 0;

    void StartServer() {
        server::GinServerOptions options;
        options.databasePath = folder_ / "server.sqlite";
        options.threads = 4;
        // Every account of a test comes from 127.0.0.1, and tests sharing one PostgreSQL share
        // its counts: the sign-up limit has tests of its own.
        options.auth.signUpsPerAddressPerHour = 100000;
        options.clock = [this] { return nowMs_.load(); };
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            logLines_.push_back(line);
        };
        Configure(options);
        server_ = std::make_unique<server::GinServer>(options);
        const auto problem = server_->Start();
        ASSERT_FALSE(problem) << *problem;
    }
    void RestartServer() {
        server_.reset();
        StartServer();
    }
    void AdvanceSeconds(std::int64_t seconds) { nowMs_ += seconds * 1000; }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_tcp_nodelay(true);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        client.set_write_timeout(10);
        return client;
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

    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }

    TempFolder folder_;
    std::atomic<std::int64_t> nowMs_{kStartMs};
    std::unique_ptr<server::GinServer> server_;

private:
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace server_kit
