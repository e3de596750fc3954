// GET /healthz, GET /metrics and the JSON log of a running gin-server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/GinServer.h"
#include "services/Json.h"
#include "tests/server/PostgresInstance.h"
#include "tests/services/TempFolder.h"

namespace {

class Operations : public ::testing::Test {
protected:
    // Called by the tests themselves rather than from SetUp, because the health check test passes
    // a Postgres conninfo and the others leave it empty. The ASSERT inside ends only this method,
    // so a failed start is reported while the test body itself goes on.
    void Start(const std::string& postgres = "") {
        server::GinServerOptions options;
        options.databasePath = folder_ / "server.sqlite";
        options.postgres = postgres;
        options.outboxPath = folder_ / "outbox";
        options.appId = "operations-app";
        options.appKey = "operations-key";
        options.jsonLog = true;
        // The callback captures the fixture, so server_ is declared as the last member: it is
        // destroyed first, while mutex_ and lines_ still exist for any line logged during
        // shutdown.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
        server_ = std::make_unique<server::GinServer>(options);
        const auto problem = server_->Start();
        ASSERT_FALSE(problem) << *problem;
    }
    // Makes a new client for each call and asks the server for its port, since none is set in the
    // options. A request that gets no reply yields an empty Result, which must be tested before it
    // is dereferenced.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_read_timeout(10);
        return client.Get(path, headers);
    }
    // Returns a copy made under the lock, so a test can loop over it while the server keeps
    // logging.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    TempFolder folder_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::unique_ptr<server::GinServer> server_;
};

}  // namespace

TEST_F(Operations, MetricsCountRequestsAndRefusalsByEndpointWithoutIdsOrTokens) {
    Start();
    ASSERT_EQ(Get("/healthz")->status, 200);
    // Refused with 103 inside a 200 reply: no session.
    ASSERT_EQ(Get("/v1/cloud/Rummy_Data/someone", {{"Authorization", "Bearer secret-token"}})->status,
              200);
    ASSERT_EQ(Get("/pay/0123456789abcdef0123456789abcdef")->status, 404);
    ASSERT_EQ(Get("/no/such/secret-path")->status, 404);

    const auto metrics = Get("/metrics");
    ASSERT_EQ(metrics->status, 200);
    const std::string& text = metrics->body;
    // Exactly one /healthz request came before the scrape, so the count is 1. Another call added
    // above would change this number and the duration count below.
    EXPECT_NE(text.find(R"(gin_requests_total{method="GET",endpoint="/healthz",status="200"} 1)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(gin_refusals_total{method="GET",endpoint="/v1/cloud/*"} 1)"),
              std::string::npos)
        << text;
    // The endpoint is listed with 0 although it never refused anything, so a series exists before
    // its first refusal.
    EXPECT_NE(text.find(R"(gin_refusals_total{method="GET",endpoint="/healthz"} 0)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(gin_requests_total{method="GET",endpoint="/pay/{order}",status="404"} 1)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(endpoint="unrouted",status="404"} 1)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(gin_request_duration_seconds_count{method="GET",endpoint="/healthz"} 1)"),
              std::string::npos)
        << text;
    // The newline in the pattern pins the whole number: 90 would not match.
    EXPECT_NE(text.find("gin_store_connections 9\n"), std::string::npos) << text;
    // Each fragment was sent in one of the requests above, as a user, a bearer token, an order id
    // or an unrouted path, so finding one means a label copied request text.
    for (const char* secret : {"someone", "secret-token", "0123456789abcdef", "secret-path"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(Operations, EachLogLineIsOneJsonObjectWithoutTokensOrQueries) {
    Start();
    // The order id, the signature and the token all contain "secret", so one search per line
    // covers all three.
    Get("/v1/payment/check/payin?oid=secret-order&sign=secret-sign",
        {{"Authorization", "Bearer secret-token"}});
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    bool requestLine = false;
    for (const std::string& line : lines) {
        const JsonParse parsed = ParseJson(line, 1 << 16);
        ASSERT_TRUE(parsed.ok() && parsed.value->is_object()) << line;
        EXPECT_TRUE(parsed.value->contains("time")) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        // Equality, not a prefix match: the logged path must end before the query.
        if (parsed.value->value("path", "") == "/v1/payment/check/payin") {
            requestLine = true;
            EXPECT_EQ(parsed.value->value("method", ""), "GET");
            EXPECT_EQ(parsed.value->value("status", 0), 200);
            EXPECT_TRUE((*parsed.value)["ms"].is_number());
        }
    }
    // Without this the loop would also pass if the request had never been logged.
    EXPECT_TRUE(requestLine);
}

TEST_F(Operations, TheHealthCheckFailsWhileTheStoreIsDownAndRecoversWithIt) {
    static PostgresInstance postgres;
    if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
    Start(postgres.Conninfo());
    EXPECT_EQ(Get("/healthz")->status, 200);
    ASSERT_TRUE(postgres.Stop());
    // The reply is kept and Postgres started again before anything is asserted about it, so a
    // failed check does not leave the instance stopped.
    const auto down = Get("/healthz");
    ASSERT_TRUE(postgres.Start());
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    EXPECT_NE(down->body.find("unreachable"), std::string::npos);
    EXPECT_EQ(Get("/healthz")->status, 200);
}
