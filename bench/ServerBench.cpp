// gin-server throughput on loopback: each iteration is the game's deposit round, three requests
// on a keep-alive connection: a merchant token, a signed order, a signed status query. Run with
// 50 client threads against one server in this process, its SQLite file in a fresh temporary
// folder. items_per_second is rounds per second across all clients.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "server/GinServer.h"
#include "server/RequestSignature.h"

namespace {

using Json = nlohmann::ordered_json;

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
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d%04d", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000), 1000 + counter++ % 9000);
    return text;
}

std::string Sign(const Json& parameters) {
    server::RequestSignature::Parameters entries;
    for (const auto& [key, value] : parameters.items())
        entries.emplace_back(key, value.get<std::string>());
    return server::RequestSignature::Generate(entries, kAppKey);
}

// One deposit round; false when any reply is not the expected success.
bool DepositRound(httplib::Client& client) {
    const Json credentials = {{"app_id", kAppId}, {"app_key", kAppKey}};
    const auto token =
        client.Post("/v1/auth/merchant/token", credentials.dump(), "application/json");
    if (!token || token->status != 200) return false;
    const std::string bearer = "Bearer " + Json::parse(token->body).value("access_token", "");
    const httplib::Headers headers = {{"Authorization", bearer}};

    Json order = {{"merchant_order_id", NextMerchantOrderId()},
                  {"amount", "100"},
                  {"commodity_name", "Game Test"},
                  {"commodity_desc", "Game Test"},
                  {"merchant_user_id", "888"},
                  {"merchant_username", "888"},
                  {"merchant_user_email", "player@example.com"},
                  {"merchant_user_addr", "888"},
                  {"merchant_user_phone", "123456789"},
                  {"pay_code", "WALLET"}};
    order["sign"] = Sign(order);
    const auto created =
        client.Post("/v1/payment/payin", headers, order.dump(), "application/json");
    if (!created || created->status != 200) return false;
    const Json createdJson = Json::parse(created->body);
    if (createdJson.value("code", -1) != 0) return false;
    const std::string id = createdJson["data"].value("Id", "");

    const std::string target =
        "/v1/payment/check/payin?oid=" + id + "&sign=" + Sign(Json{{"oid", id}});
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

}  // namespace
