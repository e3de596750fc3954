// gin-server: the merchant backend and payment page as a program. Serves until SIGINT or
// SIGTERM, then finishes the requests under way and exits.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DeploymentSettings.h"
#include "server/GinServer.h"
#include "server/ServerArgs.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    auto parsed =
        server::ServerArgs::Parse(args, deployment::kAppId, deployment::kAppKey, environment);
    if (parsed.help) {
        std::fputs(server::ServerArgs::Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gin-server: %s\n", parsed.error.c_str());
        return 2;
    }
    // Blocked before any thread starts, so every server thread inherits the mask and the
    // signals reach sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::GinServer ginServer(std::move(parsed.options));
    if (auto problem = ginServer.Start()) {
        std::fprintf(stderr, "gin-server: %s\n", problem->c_str());
        return 1;
    }
    std::printf("gin-server: listening on %s\n", ginServer.BaseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    ginServer.Stop();
    return 0;
}
