/*
 * Runs gin-tool's deposit command as a separate process and judges it by its exit status and by
 * the JSON lines it prints. In the successful case the test plays the payer: it reads the events
 * as they arrive, submits the payment form once the order is announced, and then checks the
 * sequence from the stored token to the credit. The other cases expect status 1 with a single
 * error event, or status 2 with nothing on the output.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DeploymentSettings.h"
#include "services/Json.h"
#include "tests/backend/LocalGinServer.h"
#include "tests/support/ToolRun.h"

namespace {

// Presses the page's Pay the way the browser's form does.
bool PressPay(int port, const std::string& pageUrl) {
    const std::string path = pageUrl.substr(pageUrl.find("/pay/"));
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto reply = client.Post(path.c_str(), "action=pay", "application/x-www-form-urlencoded");
    // The result is empty when the connection failed, so it is tested before the status is read.
    return reply && reply->status == 200;
}

}  // namespace

TEST(DepositCommand, PaysThroughThePageAndEndsOnTheCredit) {
    LocalGinServer server;
    ASSERT_FALSE(server.problem()) << *server.problem();
    const std::string command = std::string(GIN_TOOL_PATH) + " deposit --backend " +
                                server.url() + " --amount 100 --coins 200 --seconds 20";
    // A pipe is used because the test must act while the tool is still running: the payment has to
    // be made between two of its output lines.
    FILE* tool = popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    std::vector<Json> events;
    std::string output;
    char line[4096];
    // Each read must yield one whole JSON document, since parse throws on a fragment. An event
    // line therefore has to fit into the buffer.
    while (std::fgets(line, sizeof line, tool)) {
        output += line;
        events.push_back(Json::parse(line));
        if (events.back()["event"] == "order_created") {
            EXPECT_TRUE(PressPay(server.port(), events.back()["page_url"]));
        }
    }
    const int raw = pclose(tool);
    // The exit code means something only after a normal exit, not after a signal.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << output;

    // The shortest good run has four events: token, order, one status and the credit. The three
    // that are not status events are what the query count below subtracts.
    ASSERT_GE(events.size(), 4u) << output;
    EXPECT_EQ(events[0], Json({{"event", "token_stored"}}));
    const Json& order = events[1];
    EXPECT_EQ(order["event"], "order_created");
    // 17 digits of UTC time down to the millisecond, then 4 random digits.
    EXPECT_EQ(order["merchant_order_id"].get<std::string>().size(), 21u);
    EXPECT_EQ(order["page_url"], server.url() + "/pay/" + order["platform_order_id"].get<std::string>());
    EXPECT_EQ(order["page_opened"], true);
    // The credit comes last, so the event before it is the status that reported the payment.
    const Json& paid = events[events.size() - 2];
    EXPECT_EQ(paid["event"], "status");
    EXPECT_EQ(paid["status"], 1);
    EXPECT_EQ(paid["amount"], "100");
    EXPECT_EQ(events.back(),
              Json({{"event", "credit"}, {"coins_before", "200"}, {"coins_after", "300"}}));
    // One status query per status event: none after the credit.
    EXPECT_EQ(server.Count("GET /v1/payment/check/payin"),
              static_cast<int>(events.size()) - 3);
    // The application key signs the requests but must not show up in what the tool prints.
    EXPECT_EQ(output.find(deployment::kAppKey), std::string::npos);
}

TEST(DepositCommand, AnUnreachableBackendIsReportedWithStatus1) {
    std::string url;
    {
        // The server exists only to supply a well-formed address, which is copied out before the
        // block destroys it.
        LocalGinServer gone;
        ASSERT_FALSE(gone.problem());
        url = gone.url();
    }
    const ToolOutputs run =
        RunToolWithArguments({"deposit", "--backend", url, "--amount", "100", "--seconds", "5"});
    EXPECT_EQ(run.status, 1);
    const std::vector<Json> events = JsonLines(run.out);
    ASSERT_EQ(events.size(), 1u) << run.out;
    EXPECT_EQ(events[0]["event"], "error");
    // Taking the token is the first step, so the run ends there and no order event follows.
    EXPECT_EQ(events[0]["stage"], "token");
}

TEST(DepositCommand, BadArgumentsExitWith2AndOneLine) {
    // The cases cover missing options, a scheme other than http, a negative or non-numeric amount,
    // zero seconds, non-numeric coins, an unknown option and an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {"deposit"},
        {"deposit", "--amount", "100"},
        {"deposit", "--backend", "http://127.0.0.1:1"},
        {"deposit", "--backend", "ftp://127.0.0.1", "--amount", "100"},
        {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "-5"},
        {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "abc"},
        {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1", "--seconds", "0"},
        {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1", "--coins", "x"},
        {"deposit", "--backend", "http://127.0.0.1:1", "--amount", "1", "--color", "red"},
        {"deposit", "--backend", "http://127.0.0.1:1", "--amount"},
    };
    for (const auto& args : cases) {
        const ToolOutputs run = RunToolWithArguments(args);
        EXPECT_EQ(run.status, 2) << args.size();
        // Usage errors go to the error stream alone, so a reader of the JSON lines gets no stray
        // text.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}
