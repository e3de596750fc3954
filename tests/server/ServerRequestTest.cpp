/*
 * Drives a running payment server over HTTP and checks what a client sees: orders and tokens after
 * a restart, many clients at once, a taken port, a broken store, malformed requests and the log.
 * The helpers of ServerFixture sign, send and parse, so a test mostly takes a token, makes an
 * order with it, presses "pay" on the order's page and asks for its status. The malformed requests
 * are a table of BadRequestCase rows run through one parameterized test. Two tests also read the
 * server's log lines, which must name the route and the outcome.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "tests/server/ServerTestKit.h"

namespace server_test {
namespace {

class ServerRequestTest : public ServerFixture {};

TEST_F(ServerRequestTest, ARestartKeepsTokensAndOrdersWithTheirStatus) {
    // The same token is used on both sides of the restart, so every accepted call after it shows
    // that tokens are read back from the database.
    const std::string token = Token();
    const std::string paid = NewOrderId(token, "42.50");
    const std::string pending = NewOrderId(token);
    ASSERT_EQ(PressOnPage(paid, "pay").httpStatus, 200);
    // The signed body is kept so that exactly the same request can be sent again after the
    // restart.
    const Json usedBody = Signed(OrderParameters("100", NextMerchantOrderId()));
    ASSERT_EQ(PostJson("/v1/payment/payin", usedBody, token).Code(), 0);

    RestartServer();
    const Reply check = CheckOrder(token, paid);
    ASSERT_EQ(check.Code(), 0) << check.body;
    // The default -1 is no status the tests expect, so a reply without the field fails here. 0 is
    // a pending order and 1 a paid one.
    EXPECT_EQ(check.json["data"].value("Status", -1), 1);
    EXPECT_EQ(check.json["data"].value("Amount", ""), "42.50");
    EXPECT_EQ(StatusOf(token, pending), 0);
    // The merchant order id was used before the restart, so 409 shows that the duplicate check
    // rests on stored orders and not on memory.
    EXPECT_EQ(PostJson("/v1/payment/payin", usedBody, token).Code(), 409);
    // Pressing "pay" on an order that was paid before the restart must be recognised as a repeat,
    // while the pending order below can still be paid for the first time.
    EXPECT_NE(PressOnPage(paid, "pay").body.find("nothing was charged again"), std::string::npos);
    EXPECT_EQ(PressOnPage(pending, "pay").httpStatus, 200);
    EXPECT_EQ(StatusOf(token, pending), 1);
}

TEST_F(ServerRequestTest, FiftyClientsConnectingAtOnceAreAllAnswered) {
    constexpr int kClients = 50;
    // The client threads increase this counter at the same time, so it has to be atomic.
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    // Each thread makes its own request through its own client. The lambda captures by reference,
    // which holds because the threads are joined before the counter goes out of scope.
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&] {
            if (RequestToken().httpStatus == 200) ++answered;
        });
    // Joining comes before reading the count, and a thread destroyed while still joinable would
    // end the whole test program.
    for (auto& client : clients) client.join();
    EXPECT_EQ(answered.load(), kClients);
}

// Stop() waits for idle kept-open connections to time out, so the server in the game's own
// process keeps none: quitting the game must not wait for the last poll's connection.
TEST_F(ServerRequestTest, ByDefaultEachConnectionClosesAfterItsReply) {
    auto client = Client();
    // The client asks to keep the connection open, so a "close" in the reply is the server's own
    // decision.
    client.set_keep_alive(true);
    // The path does not matter, because the header is expected on a reply of any status.
    const auto reply = client.Get("/nothing");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get_header_value("Connection"), "close");
}

TEST_F(ServerRequestTest, ASecondServerCannotTakeAPortInUse) {
    server::GinServerOptions options;
    // The second server gets a database of its own, so the port is the one thing the two compete
    // for.
    options.databasePath = folder_ / "second.sqlite";
    options.appId = kAppId;
    options.appKey = kAppKey;
    options.port = server_->Port();
    server::GinServer second(options);
    // Start returns a problem text on failure and nothing on success, so a value is what this test
    // needs.
    const auto problem = second.Start();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("cannot listen on 127.0.0.1:" + std::to_string(server_->Port())),
              std::string::npos);
    EXPECT_EQ(RequestToken().httpStatus, 200) << "the first server still answers";
}

TEST_F(ServerRequestTest, AStoreThatFailsGivesAJsonServerErrorAndTheServerGoesOn) {
    // The token is taken while the store is still whole, so the later failure comes from the order
    // and not from the login.
    const std::string token = Token();
    // Another hand removes the orders' table under the running server.
    sqlite3* db = nullptr;
    // This is a second connection to the file the running server has open. SQLite notices the
    // changed schema at the server's next statement, which then finds no such table.
    ASSERT_EQ(sqlite3_open((folder_ / "server.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE payin_orders", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const Reply failed = CreateOrder(token);
    EXPECT_EQ(failed.httpStatus, 500) << failed.body;
    // The JSON code repeats the HTTP status on a failure, whereas a successful call has code 0.
    EXPECT_EQ(failed.Code(), 500);
    EXPECT_FALSE(failed.json.value("message", "").empty());
    EXPECT_EQ(RequestToken().httpStatus, 200) << "requests that do not need the table still work";
    bool logged = false;
    // Searching backwards from position 0 can match at the start alone, so this tests that the
    // line begins with the text.
    for (const auto& line : LogLines())
        if (line.rfind("request failed: POST /v1/payment/payin: ", 0) == 0) logged = true;
    EXPECT_TRUE(logged);
}

// One malformed request and the status it must get. The body is sent for POST and ignored for GET.
struct BadRequestCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::string method;
    std::string path;
    std::string body;
    // Expected twice: as the HTTP status and as the code inside the JSON body.
    int httpStatus;
};

// The fixture already brings testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second testing::Test base.
class BadRequestTest : public ServerFixture,
                       public ::testing::WithParamInterface<BadRequestCase> {};

TEST_P(BadRequestTest, GetsAClearJsonFailureAndTheServerGoesOn) {
    const BadRequestCase& c = GetParam();
    // A valid token goes with every case, so a refusal is due to the malformed request and not to
    // a missing login.
    const std::string token = Token();
    auto client = Client();
    const httplib::Headers headers = Bearer(token);
    const auto result = c.method == "GET"
                            ? client.Get(c.path.c_str(), headers)
                            : client.Post(c.path.c_str(), headers, c.body, "application/json");
    const Reply reply = Read(result);
    EXPECT_EQ(reply.httpStatus, c.httpStatus) << reply.body;
    ASSERT_TRUE(reply.json.is_object()) << reply.body;
    EXPECT_EQ(reply.Code(), c.httpStatus);
    EXPECT_FALSE(reply.json.value("message", "").empty());
    EXPECT_NE(reply.json.value("message", ""), reply.body);
    // A proper order right after the bad request shows that the server still works and that the
    // token is still good.
    EXPECT_EQ(CreateOrder(token).Code(), 0);
}

// 70 * 1024 is 71680 bytes. The text is not JSON either, so the expected 413 instead of 400 shows
// that the size is judged before the content.
const std::string kOversized(70 * 1024, 'x');

// An unknown path gives 404, while a known path with the wrong method gives 405: GET on
// /v1/payment/payout is the first, GET on /v1/payment/payin the second. A body or a query that
// cannot be read gives 400, including a broken escape such as %zz and a parameter given twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRequestTest,
    ::testing::Values(
        BadRequestCase{"PayinNotJson", "POST", "/v1/payment/payin", "{\"amount\":", 400},
        BadRequestCase{"PayinArray", "POST", "/v1/payment/payin", "[1,2]", 400},
        BadRequestCase{"PayinEmpty", "POST", "/v1/payment/payin", "", 400},
        BadRequestCase{"PayinBadUtf8", "POST", "/v1/payment/payin", "{\"a\":\"\xff\"}", 400},
        BadRequestCase{"PayinOversized", "POST", "/v1/payment/payin", kOversized, 413},
        BadRequestCase{"TokenNotJson", "POST", "/v1/auth/merchant/token", "app_id=1", 400},
        BadRequestCase{"TokenOversized", "POST", "/v1/auth/merchant/token", kOversized, 413},
        BadRequestCase{"RefreshNotJson", "POST",
                       "/app-api/member/auth/refresh-token?refreshToken=a", "{", 400},
        BadRequestCase{"UnknownPath", "GET", "/v1/payment/payout", "", 404},
        BadRequestCase{"UnknownPostPath", "POST", "/v2/auth/merchant/token", "{}", 404},
        BadRequestCase{"WrongMethod", "GET", "/v1/payment/payin", "", 405},
        BadRequestCase{"WrongMethodOnCheck", "POST", "/v1/payment/check/payin", "{}", 405},
        BadRequestCase{"BrokenEscape", "GET", "/v1/payment/check/payin?oid=%zz&sign=A", "", 400},
        BadRequestCase{"RepeatedParameter", "GET", "/v1/payment/check/payin?oid=a&oid=b&sign=A", "",
                       400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerRequestTest, EachRequestIsLoggedAsOneLineWithoutAnySecret) {
    const Reply tokenReply = RequestToken();
    const std::string token = tokenReply.json.value("access_token", "");
    const std::string refresh = tokenReply.json.value("refresh_token", "");
    const Json body = Signed(OrderParameters("100", NextMerchantOrderId()));
    const std::string id = PostJson("/v1/payment/payin", body, token).json["data"].value("Id", "");
    // The signature CheckOrder sends in its query, worked out here from the same parameters so
    // that the log can be searched for it.
    const std::string checkSign = SignatureOf(Json{{"oid", id}});
    CheckOrder(token, id);
    PressOnPage(id, "pay");
    PostJson("/app-api/member/auth/refresh-token?refreshToken=" + refresh, Json::object());
    // The path is unknown and its query carries a marker. The path may appear in the log but the
    // marker may not.
    Get("/no/such/path?secret=hidden-value");
    RequestToken(kAppId, "wrong-key-text");

    // The log line is written after the reply has gone out; wait for the last one.
    for (int i = 0; i < 200 && LogLines().size() < 8; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // One copy is taken after the wait, which ends at eight lines or after 200 rounds of 5 ms,
    // about a second. A line that is still missing then shows up as a failed expectation below.
    const auto lines = LogLines();
    // A line counts if it begins with the given method, route and status and also states a
    // duration in ms.
    auto has = [&](const std::string& start) {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0 && line.find(" ms") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("POST /v1/auth/merchant/token 200 "));
    EXPECT_TRUE(has("POST /v1/auth/merchant/token 401 "));
    EXPECT_TRUE(has("POST /v1/payment/payin 200 "));
    EXPECT_TRUE(has("GET /v1/payment/check/payin 200 "));
    // The order's id is part of this path, so the log has to show the route's pattern in its
    // place.
    EXPECT_TRUE(has("POST /pay/{order} 200 "));
    EXPECT_TRUE(has("POST /app-api/member/auth/refresh-token 200 "));
    EXPECT_TRUE(has("GET \"/no/such/path\" 404 "));
    // Every value that went through the requests above and must stay out of the log. An empty one
    // would be found at position 0 of any line, so a token missing from its reply fails the check
    // as well.
    const std::vector<std::string> secrets = {token,
                                              refresh,
                                              kAppKey,
                                              kAppId,
                                              body["sign"],
                                              checkSign,
                                              id,
                                              "hidden-value",
                                              "player@example.com",
                                              "wrong-key-text"};
    for (const auto& line : lines)
        for (const auto& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << "\"" << secret << "\" in: " << line;
}

}  // namespace
}  // namespace server_test
