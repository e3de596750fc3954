// gin-server throughput on loopback: each iteration is the game's deposit round, three requests
// on a keep-alive connection: a merchant token, a signed order, a signed status query. Run with
// 50 client threads against one server in this process, its SQLite file in a fresh temporary
// folder. items_per_second is rounds per second across all clients. BM_LedgerRoundEntries: each
// client is a signed-in player posting a round result to their coin ledger per iteration.
//
// Beside them, the deposit round against a trivial cpp-httplib server that answers each request
// with fixed JSON and keeps nothing: the ceiling that HTTP on this machine sets, so the ratio of
// the two says how much of a round is gin-server's own work.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/GinServer.h"
#include "tests/server/GameOrder.h"

namespace {

using Json = game_order::Json;

const std::string kAppId = "YmVuY2gtYXBwbGljYXRpb24taWQtb2YtZ2luLXNlcnY=";
const std::string kAppKey = std::string(118, 'k') + "0=";

// One server for the whole run, stopped and removed with its folder when the program ends.
struct BenchServer {
    BenchServer() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
        server::GinServerOptions options;
        options.databasePath = folder / "server.sqlite";
        options.appId = kAppId;
        options.appKey = kAppKey;
        options.threads = 64;  // more than the 50 clients: each keep-alive connection holds one
        options.keepAliveSeconds = 2;  // as gin-server runs
        options.log = [](const std::string&) {};
        options.auth.fastPasswordHashing = true;  // the players' accounts are made, not timed
        instance = std::make_unique<server::GinServer>(options);
        if (auto problem = instance->Start()) error = *problem;
    }
    ~BenchServer() {
        instance.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::unique_ptr<server::GinServer> instance;
    std::string error;
};

BenchServer& Server() {
    static BenchServer server;
    return server;
}

// Unique across threads as long as fewer than 9000 orders fall in one millisecond.
std::string NextMerchantOrderId() {
    static std::atomic<int> counter{0};
    using namespace std::chrono;
    return game_order::MerchantOrderId(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(), counter++);
}

// One deposit round; false when any reply is not the expected success.
bool DepositRound(httplib::Client& client) {
    const Json credentials = {{"app_id", kAppId}, {"app_key", kAppKey}};
    const auto token =
        client.Post("/v1/auth/merchant/token", credentials.dump(), "application/json");
    if (!token || token->status != 200) return false;
    const std::string bearer = "Bearer " + Json::parse(token->body).value("access_token", "");
    const httplib::Headers headers = {{"Authorization", bearer}};

    const Json order =
        game_order::Signed(game_order::Parameters("100", NextMerchantOrderId()), kAppKey);
    const auto created =
        client.Post("/v1/payment/payin", headers, order.dump(), "application/json");
    if (!created || created->status != 200) return false;
    const Json createdJson = Json::parse(created->body);
    if (createdJson.value("code", -1) != 0) return false;
    const std::string id = createdJson["data"].value("Id", "");

    const std::string target = "/v1/payment/check/payin?oid=" + id +
                               "&sign=" + game_order::SignatureOf(Json{{"oid", id}}, kAppKey);
    const auto status = client.Get(target.c_str(), headers);
    return status && status->status == 200 && Json::parse(status->body).value("code", -1) == 0;
}

void BM_ServerDepositRounds(benchmark::State& state) {
    BenchServer& bench = Server();
    if (!bench.error.empty()) {
        state.SkipWithError(("gin-server did not start: " + bench.error).c_str());
        return;
    }
    httplib::Client client("127.0.0.1", bench.instance->Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);  // as libcurl does by default
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    for (auto _ : state) {
        if (!DepositRound(client)) {
            state.SkipWithError("a request of the deposit round failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServerDepositRounds)->Threads(50)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new account's ID token; empty when it could not be made.
std::string NewPlayerToken(httplib::Client& client) {
    static std::atomic<int> players{0};
    const Json account = {{"email", "bench" + std::to_string(players++) + "@mail.test"},
                          {"password", "tiger-Lily-42"}};
    const auto made = client.Post("/v1/identity/accounts", account.dump(), "application/json");
    if (!made || made->status != 200) return "";
    return Json::parse(made->body).value("idToken", "");
}

void BM_LedgerRoundEntries(benchmark::State& state) {
    BenchServer& bench = Server();
    if (!bench.error.empty()) {
        state.SkipWithError(("gin-server did not start: " + bench.error).c_str());
        return;
    }
    httplib::Client client("127.0.0.1", bench.instance->Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const std::string token = NewPlayerToken(client);
    if (token.empty()) {
        state.SkipWithError("the player's account could not be made");
        return;
    }
    const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    int round = 0;
    for (auto _ : state) {
        const Json entry = {{"kind", "round"},
                            {"key", "round-" + std::to_string(round++)},
                            {"amount", round % 2 ? 40 : -40}};
        const auto reply =
            client.Post("/v1/ledger/entries", headers, entry.dump(), "application/json");
        if (!reply || reply->status != 200 || Json::parse(reply->body).value("code", -1) != 0) {
            state.SkipWithError("a ledger entry failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LedgerRoundEntries)->Threads(50)->UseRealTime()->Unit(benchmark::kMillisecond);

// Answers the round's three requests with fixed replies of the same shape, on as many worker
// threads as gin-server has.
struct FixedJsonServer {
    FixedJsonServer() {
        const std::string order =
            R"({"code":0,"message":"success","data":{"Id":"8ce374f23fea8679e7f675f9348d31fd",)"
            R"("Status":0},"has_page":true,"page_url":"http://127.0.0.1/pay/1"})";
        http.new_task_queue = [] { return new httplib::ThreadPool(64); };
        http.set_tcp_nodelay(true);
        http.set_keep_alive_timeout(2);
        http.set_keep_alive_max_count(1000);
        http.Post("/v1/auth/merchant/token", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"access_token":"fixed","token_type":"Bearer","expires_in":7200})",
                            "application/json");
        });
        http.Post("/v1/payment/payin", [order](const httplib::Request&, httplib::Response& res) {
            res.set_content(order, "application/json");
        });
        http.Get("/v1/payment/check/payin", [order](const httplib::Request&, httplib::Response& res) {
            res.set_content(order, "application/json");
        });
        int listening = -1;
        http.set_socket_options([&listening](int socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listening = socket;
        });
        port = http.bind_to_any_port("127.0.0.1");
        // httplib's backlog of 5 would drop some of fifty clients connecting at once.
        ::listen(listening, SOMAXCONN);
        serving = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::yield();
    }
    ~FixedJsonServer() {
        http.stop();
        serving.join();
    }
    httplib::Server http;
    int port = 0;
    std::thread serving;
};

void BM_FixedJsonDepositRounds(benchmark::State& state) {
    static FixedJsonServer fixed;
    httplib::Client client("127.0.0.1", fixed.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    for (auto _ : state) {
        if (!DepositRound(client)) {
            state.SkipWithError("a request of the fixed round failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedJsonDepositRounds)->Threads(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
