#pragma once

// A gin-server started in-process on 127.0.0.1 port 0 over a fresh SQLite file, with a clock the
// test moves and its log lines kept; and a client that speaks to it as the game does.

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
#include "tests/server/GameOrder.h"
#include "tests/services/TempFolder.h"

namespace server_test {

using Json = nlohmann::ordered_json;

inline const std::string kAppId = "Zm9yLXRlc3RzLW9ubHktYXBwbGljYXRpb24taWQtMDE=";
inline const std::string kAppKey =
    "dGVzdC1rZXktb2YtdGhlLXNlcnZlci10ZXN0cy1uZXZlci11c2VkLWVsc2V3aGVyZS0wMTIzNDU2Nzg5LWFiY2Rl"
    "ZmdoaWprbG1ub3BxcnN0dXZ3eHl6MDE=";
// 2026-12-25 00:00:00.000 UTC.
constexpr std::int64_t kStartMs = 1798156800000;

struct Reply {
    int httpStatus = -1;  // -1: no answer at all
    std::string body;
    Json json;  // null when the body is not JSON

    int Code() const {
        return json.is_object() && json.contains("code") ? json["code"].get<int>() : -1;
    }
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartServer(); }
    void TearDown() override { server_.reset(); }

    void StartServer() {
        server::GinServerOptions options;
        options.databasePath = folder_ / "server.sqlite";
        options.appId = kAppId;
        options.appKey = kAppKey;
        options.threads = 4;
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

    static httplib::Headers Bearer(const std::string& token) {
        return {{"Authorization", "Bearer " + token}};
    }

    Reply PostJson(const std::string& path, const Json& body, const std::string& token = "") {
        return PostRaw(path, body.dump(), token);
    }
    Reply PostRaw(const std::string& path, const std::string& body, const std::string& token = "") {
        return Read(Client().Post(path.c_str(), Bearer(token), body, "application/json"));
    }
    Reply Get(const std::string& target, const std::string& token = "") {
        auto headers = Bearer(token);
        headers.emplace("Content-Type", "application/json");
        return Read(Client().Get(target.c_str(), headers));
    }

    Reply RequestToken(const std::string& appId = kAppId, const std::string& appKey = kAppKey) {
        return PostJson("/v1/auth/merchant/token", Json{{"app_id", appId}, {"app_key", appKey}});
    }
    std::string Token() {
        const Reply reply = RequestToken();
        EXPECT_EQ(reply.httpStatus, 200) << reply.body;
        return reply.json.value("access_token", std::string());
    }

    // A merchant order id as the game makes it: the clock's UTC time, then four digits that
    // differ per call.
    std::string NextMerchantOrderId() {
        return game_order::MerchantOrderId(nowMs_.load(), ++orderCounter_);
    }
    Json OrderParameters(const std::string& amount, const std::string& merchantOrderId) {
        return game_order::Parameters(amount, merchantOrderId);
    }

public:
    static std::string SignatureOf(const Json& parameters, const std::string& key = kAppKey) {
        return game_order::SignatureOf(parameters, key);
    }
    static Json Signed(Json parameters, const std::string& key = kAppKey) {
        return game_order::Signed(std::move(parameters), key);
    }

protected:
    Reply CreateOrder(const std::string& token, const std::string& amount = "100") {
        return PostJson("/v1/payment/payin", Signed(OrderParameters(amount, NextMerchantOrderId())),
                        token);
    }
    // The id of a new pending order.
    std::string NewOrderId(const std::string& token, const std::string& amount = "100") {
        const Reply reply = CreateOrder(token, amount);
        EXPECT_EQ(reply.Code(), 0) << reply.body;
        return reply.json["data"].value("Id", std::string());
    }
    Reply CheckOrder(const std::string& token, const std::string& orderId) {
        return Get("/v1/payment/check/payin?oid=" + orderId +
                       "&sign=" + SignatureOf(Json{{"oid", orderId}}),
                   token);
    }
    int StatusOf(const std::string& token, const std::string& orderId) {
        const Reply reply = CheckOrder(token, orderId);
        EXPECT_EQ(reply.Code(), 0) << reply.body;
        return reply.json["data"].value("Status", -1);
    }
    // Presses a button of the payment page the way the browser sends its form.
    Reply PressOnPage(const std::string& orderId, const std::string& action) {
        return Read(Client().Post(("/pay/" + orderId).c_str(), "action=" + action,
                                  "application/x-www-form-urlencoded"));
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }

    TempFolder folder_;
    std::atomic<std::int64_t> nowMs_{kStartMs};
    std::unique_ptr<server::GinServer> server_;

private:
    int orderCounter_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace server_test
