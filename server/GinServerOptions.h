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
    // Connections to the store: PostgreSQL connections of this instance, or the SQLite store's
    // reader connections beside its one writer. Requests beyond it wait for a free one.
    int storeConnections = 8;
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
    // Limits of one request, counted while it arrives: its body (a chunked one too), its
    // request line and its head (request line and header lines).
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxRequestLineBytes = 8 * 1024;
    std::size_t maxHeadBytes = 16 * 1024;
    // A request must arrive whole within this, however it trickles (408 after it); a reply
    // must be taken by the client within the write time.
    int requestTimeoutMs = 10000;
    int writeTimeoutMs = 10000;
    // Threads that run the handlers. Reading and writing connections happens on one thread of
    // its own, so a slow or idle client never holds a worker.
    int threads = 8;
    // Open connections in all and from one address (IPv6: its /64); over either, 503.
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 1024;
    // How long an idle connection is kept open for its next request; 0 closes each connection
    // after its reply (a server embedded in the game has one client, a request every few
    // seconds). A server for many clients gains about a third more requests per second with a
    // few seconds.
    int keepAliveSeconds = 0;
    // The address of the front proxy (nginx on this machine: 127.0.0.1). A request that comes
    // from it is taken to come from the address in its X-Real-IP, so that the limits per
    // address count the clients, not the proxy; from any other peer the header is ignored.
    std::string trustedProxy;
    // On Stop, how long replies under way may still take to be written.
    int stopGraceMs = 2000;
    // Where mails and text messages are written as files; empty: outbox/ beside the database.
    std::filesystem::path outboxPath;
    // A round entry that names no game opened by POST /v1/games is refused (123) unless this
    // is set (gin-server --accept-unverified-rounds): then it is credited unchecked and
    // answered "verified":false, as before the game opened its games on the server.
    bool acceptUnverifiedRounds = false;
    // The sign-in service and its mail.
    AuthOptions auth;
    ServerClock clock;
    ServerLogSink log;
    // Each log line as one JSON object (time, method, path, status, ms; or time and message)
    // instead of text.
    bool jsonLog = false;
};

}  // namespace server
