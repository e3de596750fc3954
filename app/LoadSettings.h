#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/LoadMix.h"

// What every simulated player of one gin-tool load run shares.
struct LoadSettings {
    std::vector<std::string> backends;  // base addresses, "http://127.0.0.1:8080"
    std::string appId;
    std::string appKey;
    LoadMix mix = LoadMix::Default();
    // gin-server's outbox folder: when set, each new account is verified through its mail.
    std::filesystem::path outbox;
    // The server keeps a coin ledger (GET /v1/ledger is routed).
    bool ledger = true;
    // Tells this run's accounts and keys from those of earlier runs on the same store.
    std::string runId;
};
