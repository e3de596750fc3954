/*
 * Settles on one base address for the backend and keeps it in a process-wide string for the rest
 * of the program. Start tries the given option, then the stored setting, and only when both are
 * empty brings up the in-process server and publishes the address that server reports. A Start
 * that fails leaves the string as it was, so callers go by its result. Stop ends the server and
 * does not clear the address either.
 */
#include "app/BackendHost.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "DeploymentSettings.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Settings.h"
#include "engine/UrlOpener.h"
#include "server/GinServer.h"
#include "server/SqliteServerStore.h"

namespace {
// Built at the first call, so the address can be used whatever the order in which the files'
// statics are set up.
std::string& Address() {
    static std::string address;
    return address;
}
}  // namespace

BackendHost::BackendHost() = default;

BackendHost::~BackendHost() { Stop(); }

const std::string& BackendHost::MainDomain() { return Address(); }

void BackendHost::SetMainDomain(std::string address) { Address() = std::move(address); }

std::optional<std::string> BackendHost::BaseAddress(const std::string& text) {
    std::string address = text;
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (!engine::UrlOpener::IsOpenable(address)) return std::nullopt;
    return address;
}

bool BackendHost::Start(const std::optional<std::string>& backendOption) {
    const std::string stored =
        engine::Settings::Instance().GetString(kMainDomainSetting, "");
    // An option that is given but empty still hides the stored setting and so leads to the
    // built-in server.
    const std::string chosen = backendOption ? *backendOption : stored;
    if (!chosen.empty()) {
        const std::optional<std::string> address = BaseAddress(chosen);
        if (!address) {
            engine::Log::Error("BackendHost: the backend address " + engine::LogQuote(chosen) +
                               " is not an http or https address; no backend");
            // A bad address does not fall back to the built-in server: a player who named a
            // backend is not moved to another store unasked.
            return false;
        }
        SetMainDomain(*address);
        return true;
    }
    server::GinServerOptions options;
    options.databasePath = engine::Settings::DefaultFolder() / "gin-server.sqlite";
    // Looked at first, so that the player is told when it is the store that cannot be used;
    // such a file is left as it is and the game runs without its built-in backend.
    if (const auto problem = server::SqliteServerStore::PrepareFile(options.databasePath)) {
        // Where no file was, none is left (a new store is made aside and only then put there).
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as a file here.
        const bool noFile = std::filesystem::symlink_status(options.databasePath, ec).type() ==
                            std::filesystem::file_type::not_found;
        storeProblem_ = "Your saved games could not be opened: " + *problem +
                        (noFile ? ". The file would be " + options.databasePath.string() +
                                      "; nothing was written."
                                : ". The file is " + options.databasePath.string() +
                                      "; it is left as it is.");
        engine::Log::Error("BackendHost: the built-in backend did not start: " + storeProblem_);
        return false;
    }
    options.appId = deployment::kAppId;
    options.appKey = deployment::kAppKey;
    options.threads = 4;
    // Server threads: straight to standard error, one whole line per call.
    options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    server_ = std::make_unique<server::GinServer>(options);
    if (const std::optional<std::string> problem = server_->Start()) {
        engine::Log::Error("BackendHost: the built-in backend did not start: " + *problem);
        // Dropped so that MailFolder, which goes by server_, names no outbox for a server that is
        // not running.
        server_.reset();
        return false;
    }
    // Only a started server can tell its address, because the port is a free one picked at start.
    SetMainDomain(server_->BaseUrl());
    engine::Log::Info("BackendHost: built-in backend at " + server_->BaseUrl());
    return true;
}

std::filesystem::path BackendHost::MailFolder() const {
    if (!server_) return {};
    return engine::Settings::DefaultFolder() / "outbox";
}

void BackendHost::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}
