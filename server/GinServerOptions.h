#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "server/AuthOptions.h"

namespace server {

// Unix time in milliseconds; tests pass their own clock to step over token lifetimes.
using ServerClock = std::function<std::int64_t()>;
// Receives each finished log line (no line break). Called from the server's threads, one call at
// a time.
using ServerLogSink = std::function<void(const std::string&)>;

struct GinServerOptions {
    // Loopback unless a deployment asks otherwise; port 0 takes a free port.
    std::string host = "127.0.0.1";
    int port = 0;
    // The SQLite file holding tokens and orders; created with its folder when missing.
    std::filesystem::path databasePath;
    // A libpq connection string: when set, tokens and orders live in PostgreSQL instead (for
    // several instances over one database) and databasePath is not used.
    std::string postgres;
    int postgresConnections = 8;
    // The application's credentials: checked at the token endpoint, and the key signs requests.
    std::string appId;
    std::string appKey;
    // How payment pages are addressed in replies; empty means http://host:port of this server.
    std::string publicUrl;
    // Reported to the game as the order's merchant.
    std::string merchantId = "10001";
    std::int64_t accessTokenSeconds = 7200;
    std::int64_t refreshTokenSeconds = 30 * 24 * 3600;
    // A new order's merchant order id starts with its UTC creation time; further than this from
    // the server's clock, the order is refused as stale.
    std::int64_t orderClockToleranceSeconds = 600;
    std::size_t maxBodyBytes = 64 * 1024;
    // Worker threads: each open keep-alive connection holds one while it waits.
    int threads = 32;
    // How long an idle connection is kept open for its next request; 0 closes each connection
    // after its reply. Stop() waits for idle connections to time out, so a server embedded in
    // the game (one client, a request every few seconds) keeps none; a server for many clients
    // gains about a third more requests per second with a few seconds.
    int keepAliveSeconds = 0;
    // The sign-in service and its mail.
    AuthOptions auth;
    ServerClock clock;
    ServerLogSink log;
};

}  // namespace server
