// The time a frame spends on the backend client: one frame of a scene holding only the HTTP
// client, with none and with N requests in flight. The requests go to a loopback port that
// takes the connections into its backlog and never answers, so they stay in flight for the
// whole measurement (each time-out is 30 s; the few that end are sent again).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "backend/HttpInterface.h"
#include "backend/BackendClient.h"
#include "backend/UserManager.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/HttpCurlTransport.h"

namespace {

class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 128);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

class IgnoringReceiver : public HttpInterface {
public:
    void Success(const std::string&) override {}
    void Fail(const Json&) override {}
    void Unanswered(const std::string&) override {}
};

void BM_ClientFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const auto inFlight = static_cast<size_t>(state.range(0));
    SilentPort silent;
    auto transport = std::make_shared<HttpCurlTransport>();
    engine::Scene scene;
    BackendClient* client = BackendClient::Build(scene, nullptr, silent.url(), transport);
    client->users->gameObject().SetActive(false);  // no token request of its own
    UtilJsonHttp* http = client->http;
    auto receiver = std::make_shared<IgnoringReceiver>();
    const auto fill = [&] {
        while (transport->InFlight() < inFlight)
            http->SendSignedGet(
                "/v1/payment/check/payin", {{"oid", "0123456789abcdef0123456789abcdef"}},
                receiver);
    };
    fill();
    // Let every connection be made, so that the frames measured are the steady state.
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60);
    int frames = 0;
    for (auto _ : state) {
        scene.Step(1.0f / 60);
        if (++frames % 1000 == 0) fill();
    }
    state.counters["in_flight"] = static_cast<double>(transport->InFlight());
}
BENCHMARK(BM_ClientFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
