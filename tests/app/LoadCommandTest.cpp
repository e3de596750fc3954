// gin-tool load against a real gin-server in this process, and against a server that forgets
// what it acknowledged: the check at the end must tell the two apart.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DeploymentSettings.h"
#include "server/GinServer.h"
#include "services/Json.h"
#include "tests/services/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace {

// The JSON line of the given event in the tool's output; null when there is none.
Json EventLine(const std::string& output, const std::string& event) {
    // Goes through the output line by line, skips what does not parse or has another event, and
    // stops at the first match: of several progress lines the earliest is returned.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        JsonParse parsed = ParseJson(line, 1 << 20);
        if (parsed.ok() && parsed.value->value("event", "") == event) return *parsed.value;
    }
    // A null Json is no object, so the is_object checks of the tests catch a missing line.
    return nullptr;
}

// A gin-server with a store of its own in a temporary folder. The tests run the tool against its
// address and can hand the tool its database file, so that the records are looked up without
// asking the server.
class LocalServer {
public:
    LocalServer() {
        server::GinServerOptions options;
        options.databasePath = folder_ / "server.sqlite";
        options.appId = deployment::kAppId;
        options.appKey = deployment::kAppKey;
        options.threads = 16;
        // gin-tool load's rounds name no game the server opened.
        options.acceptUnverifiedRounds = true;
        options.keepAliveSeconds = 2;
        options.auth.fastPasswordHashing = true;
        // The server's log lines are dropped, so they do not mix with the test output.
        options.log = [](const std::string&) {};
        server_ = std::make_unique<server::GinServer>(options);
        // A start that fails leaves its message here; Started must be checked before the address
        // is used.
        problem_ = server_->Start();
    }
    bool Started() const { return !problem_; }
    std::string Url() const { return server_->BaseUrl(); }
    std::string Outbox() const { return (folder_ / "outbox").string(); }
    std::string Database() const { return (folder_ / "server.sqlite").string(); }

private:
    // Members are destroyed in reverse order, so the server ends while the folder object that
    // holds its database still exists.
    TempFolder folder_;
    std::unique_ptr<server::GinServer> server_;
    std::optional<std::string> problem_;
};

// Signs players in and says yes to every record write, but never keeps one.
class ForgetfulServer {
public:
    ForgetfulServer() {
        // One fixed answer serves both identity addresses, so every player gets the same user id,
        // u1.
        const auto session = [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":0,"user":{"userId":"u1"},"idToken":"i","refreshToken":"r"})",
                            "application/json");
        };
        http_.Post("/v1/identity/accounts", session);
        http_.Post("/v1/identity/token", session);
        http_.Post("/v1/auth/merchant/token", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"access_token":"m"})", "application/json");
        });
        // Code 0 tells the player that the write was accepted; the body is neither looked at nor
        // stored.
        http_.Post(R"(/v1/cloud/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":0})", "application/json");
        });
        // Every read then says that there is no such record, which contradicts the writes accepted
        // above.
        http_.Get(R"(/v1/cloud/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":0,"found":false})", "application/json");
        });
        // Binding comes first, so the port is known before the thread starts. Listening blocks,
        // hence the thread, and the constructor waits until it runs so that Url is usable at once.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::yield();
    }
    ~ForgetfulServer() {
        // Stopping makes the listening call return; only then can the join end. A thread still
        // joinable at its destruction would end the whole process.
        http_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST(LoadCommandTest, PlayersRunEveryFlowAndTheStoreHoldsWhatTheyWereTold) {
    LocalServer server;
    ASSERT_TRUE(server.Started());
    // Four players for 1.5 seconds; the check reads the same database file that the server writes
    // to.
    const ToolRun run =
        ToolStdout("load --backend " + server.Url() + " --clients 4 --seconds 1.5 --outbox " +
                   server.Outbox() + " --check-store sqlite:" + server.Database());
    EXPECT_EQ(run.status, 0) << run.output;
    const Json summary = EventLine(run.output, "summary");
    ASSERT_TRUE(summary.is_object()) << run.output;
    // Failures must be an empty object, while refusals are counted apart: a refused write is
    // expected here and does not count as a failure.
    EXPECT_EQ(summary["failures"], Json::object()) << run.output;
    for (const char* endpoint : {"POST /v1/cloud/{path}", "GET /v1/cloud/{path}",
                                 "POST /v1/payment/payin", "POST /pay/{order}",
                                 "GET /v1/payment/check/payin", "POST /v1/identity/token"})
        EXPECT_GT(summary["endpoints"][endpoint].value("requests", 0), 0) << endpoint;
    // The sign-ups are counted apart, in the joined line, and not among the flows'.
    const Json joined = EventLine(run.output, "joined");
    ASSERT_TRUE(joined.is_object()) << run.output;
    for (const char* endpoint : {"POST /v1/identity/accounts", "GET /v1/identity/verify-email"}) {
        // Each of the four clients signs up, so fewer than 4 requests would mean that a player was
        // left out.
        EXPECT_GE(joined["requests"]["endpoints"][endpoint].value("requests", 0), 4) << endpoint;
        EXPECT_FALSE(summary["endpoints"].contains(endpoint)) << endpoint;
    }
    // Writes to other players' records are the refusals, and each one was refused.
    EXPECT_GT(summary["refusals"].value("POST /v1/cloud/{path} code 112", 0), 0) << run.output;
    EXPECT_TRUE(EventLine(run.output, "progress").is_object()) << run.output;
    const Json check = EventLine(run.output, "check");
    ASSERT_TRUE(check.is_object()) << run.output;
    EXPECT_EQ(check["ok"], true) << run.output;
    EXPECT_EQ(check["store_checked"], true) << run.output;
    EXPECT_GT(check.value("paid_orders", 0), 0) << run.output;
}

// The check straight in the tables looks at the store named, not at what the server says: one
// that never saw the run lacks every acknowledged write.
TEST(LoadCommandTest, TheStoreCheckFindsTheAcknowledgedWritesMissingFromAnotherStore) {
    LocalServer played;
    LocalServer other;
    ASSERT_TRUE(played.Started() && other.Started());
    // The mix limits the run to records, orders and entries in equal parts, among them the two
    // kinds the messages below speak of.
    const ToolRun run = ToolStdout("load --backend " + played.Url() +
                                   " --clients 2 --seconds 0.5 --mix record=1,order=1,entry=1"
                                   " --check-store sqlite:" +
                                   other.Database());
    // Status 1 is a run that failed its check; arguments that cannot be used give 2.
    EXPECT_EQ(run.status, 1) << run.output;
    const Json check = EventLine(run.output, "check");
    ASSERT_TRUE(check.is_object()) << run.output;
    EXPECT_EQ(check["ok"], false);
    std::string problems = check["problems"].dump();
    for (const char* missing : {"the acknowledged record is not there", "is not in payin_orders"})
        EXPECT_NE(problems.find(missing), std::string::npos) << missing << " " << problems;
}

TEST(LoadCommandTest, AWriteTheServerAcknowledgedAndLostFailsTheCheck) {
    ForgetfulServer server;
    const ToolRun run =
        ToolStdout("load --backend " + server.Url() + " --clients 2 --seconds 0.3 --mix record=1");
    EXPECT_EQ(run.status, 1) << run.output;
    const Json check = EventLine(run.output, "check");
    ASSERT_TRUE(check.is_object()) << run.output;
    EXPECT_EQ(check["ok"], false);
    // Asserted, since the next line reads the first problem.
    ASSERT_FALSE(check["problems"].empty());
    EXPECT_NE(check["problems"][0].get<std::string>().find("acknowledged"), std::string::npos)
        << check.dump();
}

TEST(LoadCommandTest, RefusesArgumentsItCannotUseWithStatusTwo) {
    // Several rows lie just outside a limit: 0 and 1001 clients, 0 and 3601 seconds, a weight of 0
    // or below. The rest have a missing or unknown part, or an address or store of a form the tool
    // does not take.
    for (const char* arguments :
         {"load", "load --clients 2", "load --backend http://example.com:80",
          "load --backend http://127.0.0.1:1/path", "load --backend https://127.0.0.1:1",
          "load --backend http://127.0.0.1:1 --clients 0",
          "load --backend http://127.0.0.1:1 --clients 1001",
          "load --backend http://127.0.0.1:1 --seconds 0",
          "load --backend http://127.0.0.1:1 --seconds 3601",
          "load --backend http://127.0.0.1:1 --mix dance=1",
          "load --backend http://127.0.0.1:1 --mix record=0",
          "load --backend http://127.0.0.1:1 --mix record=-1",
          "load --backend http://127.0.0.1:1 --check-store file.sqlite",
          "load --backend http://127.0.0.1:1 --check-store sqlite:",
          "load --backend http://127.0.0.1:1 --what 1"}) {
        const ToolRun run = ToolStderr(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments << run.output;
    }
}

TEST(LoadCommandTest, AnInstanceThatDoesNotAnswerStopsTheRunBeforeItStarts) {
    // Port 1 on loopback: nothing listens there.
    const ToolRun run = ToolStdout("load --backend http://127.0.0.1:1 --clients 1 --seconds 1");
    // Status 1 rather than 2: the arguments are fine, and the error line names the stage at which
    // the run stopped.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(EventLine(run.output, "error").value("stage", ""), "start") << run.output;
}
