#pragma once

// gin-server in-process on a free loopback port over a fresh SQLite file, with the deployment's
// credentials (the ones the game and gin-tool are built with), its request log kept.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DeploymentSettings.h"
#include "server/GinServer.h"
#include "tests/services/TempFolder.h"

class LocalGinServer {
public:
    LocalGinServer() {
        server::GinServerOptions options;
        options.databasePath = folder_ / "server.sqlite";
        options.appId = deployment::kAppId;
        options.appKey = deployment::kAppKey;
        options.threads = 4;
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        };
        server_ = std::make_unique<server::GinServer>(options);
        problem_ = server_->Start();
    }
    // The server's threads write the log until it has stopped: it goes first.
    ~LocalGinServer() { server_.reset(); }
    LocalGinServer(const LocalGinServer&) = delete;
    LocalGinServer& operator=(const LocalGinServer&) = delete;
    const std::optional<std::string>& problem() const { return problem_; }
    std::string url() const { return server_->BaseUrl(); }
    int port() const { return server_->Port(); }
    // Log lines holding `piece`.
    int Count(const std::string& piece) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& line : log_) n += line.find(piece) != std::string::npos;
        return n;
    }

private:
    // Declared before the server, so that they outlive it and its threads.
    TempFolder folder_;
    std::mutex mutex_;
    std::vector<std::string> log_;
    std::unique_ptr<server::GinServer> server_;
    std::optional<std::string> problem_;
};
