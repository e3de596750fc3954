/*
 * Gives tests a fixture that talks to a running server: each helper builds a request, sends it
 * through a new client and returns the parsed Reply. The usual path is Token, then NewOrderId with
 * that token, then PressOnPage to settle the order and StatusOf to see the result. Signing and
 * order parameters are left to game_order. The server and the helpers use the same id and key, so
 * requests are accepted unless a test passes others.
 */
#pragma once

// The gin-server of the payment endpoints (tests/server/RunningServer) with a client that speaks
// to it as the game does.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <string>

#include "server/GinServer.h"
#include "tests/server/GameOrder.h"
#include "tests/server/RunningServer.h"

namespace server_test {

using server_kit::Json;
using server_kit::kStartMs;
using server_kit::Reply;

// Inline, so the test files that include this header share one object and do not each define their
// own.
inline const std::string kAppId = "Zm9yLXRlc3RzLW9ubHktYXBwbGljYXRpb24taWQtMDE=";
inline const std::string kAppKey =
    "dGVzdC1rZXktb2YtdGhlLXNlcnZlci10ZXN0cy1uZXZlci11c2VkLWVsc2V3aGVyZS0wMTIzNDU2Nzg5LWFiY2Rl"
    "ZmdoaWprbG1ub3BxcnN0dXZ3eHl6MDE=";

class ServerFixture : public server_kit::RunningServer {
protected:
    // Gives the server the id and key that RequestToken and Signed use by default. If the two
    // sides differed, logins and signatures would be refused.
    void Configure(server::GinServerOptions& options) override {
        options.appId = kAppId;
        options.appKey = kAppKey;
    }

    // An empty token still sends the header, with nothing after "Bearer ".
    static httplib::Headers Bearer(const std::string& token) {
        return {{"Authorization", "Bearer " + token}};
    }

    Reply PostJson(const std::string& path, const Json& body, const std::string& token = "") {
        return PostRaw(path, body.dump(), token);
    }
    // Takes the body as plain text, so it can also send what is not JSON.
    Reply PostRaw(const std::string& path, const std::string& body, const std::string& token = "") {
        // The client is a temporary, so each request has a connection of its own.
        return Read(Client().Post(path.c_str(), Bearer(token), body, "application/json"));
    }
    Reply Get(const std::string& target, const std::string& token = "") {
        auto headers = Bearer(token);
        headers.emplace("Content-Type", "application/json");
        return Read(Client().Get(target.c_str(), headers));
    }

    // Passing another id or key is the way to provoke a refused login.
    Reply RequestToken(const std::string& appId = kAppId, const std::string& appKey = kAppKey) {
        return PostJson("/v1/auth/merchant/token", Json{{"app_id", appId}, {"app_key", appKey}});
    }
    std::string Token() {
        const Reply reply = RequestToken();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(reply.httpStatus, 200) << reply.body;
        return reply.json.value("access_token", std::string());
    }

    // A merchant order id as the game makes it: the clock's UTC time, then four digits that
    // differ per call.
    std::string NextMerchantOrderId() {
        // The counter is raised before use, so the first call passes 1. It keeps ids apart even
        // when the clock stands still between two calls.
        return game_order::MerchantOrderId(nowMs_.load(), ++orderCounter_);
    }
    Json OrderParameters(const std::string& amount, const std::string& merchantOrderId) {
        return game_order::Parameters(amount, merchantOrderId);
    }

public:
    // Public and static so that tests without this fixture can sign as well, as the one with two
    // servers on PostgreSQL does.
    static std::string SignatureOf(const Json& parameters, const std::string& key = kAppKey) {
        return game_order::SignatureOf(parameters, key);
    }
    static Json Signed(Json parameters, const std::string& key = kAppKey) {
        return game_order::Signed(std::move(parameters), key);
    }

protected:
    // Each call takes a new merchant order id, so repeated calls are new orders and not
    // duplicates.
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
        // The signature covers the oid parameter alone.
        return Get("/v1/payment/check/payin?oid=" + orderId +
                       "&sign=" + SignatureOf(Json{{"oid", orderId}}),
                   token);
    }
    int StatusOf(const std::string& token, const std::string& orderId) {
        const Reply reply = CheckOrder(token, orderId);
        EXPECT_EQ(reply.Code(), 0) << reply.body;
        // -1 stands for a reply without a status, which cannot be mistaken for pending (0) or paid
        // (1).
        return reply.json["data"].value("Status", -1);
    }
    // Presses a button of the payment page the way the browser sends its form.
    Reply PressOnPage(const std::string& orderId, const std::string& action) {
        // No token is sent: the page is opened by the player's browser, which has none.
        return Read(Client().Post(("/pay/" + orderId).c_str(), "action=" + action,
                                  "application/x-www-form-urlencoded"));
    }

private:
    // Starts again at 0 for each test, because GoogleTest makes a new fixture object every time.
    int orderCounter_ = 0;
};

}  // namespace server_test
