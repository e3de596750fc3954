#pragma once

#include <cstdint>
#include <string>

#include "server/AuthTables.h"

namespace server {

// Abuse limits, kept per key in the store ("signin:<e-mail>", "addr:<address>",
// "code:<number>"). Repeated failures under one key slow that key down: from the threshold on,
// each failure blocks it for twice as long as the one before (30 s up to 15 min), and a quiet
// quarter of an hour forgets them. Only the key is refused, never the server as a whole.
class AuthLimits {
public:
    static constexpr int kAccountFailures = 5;
    static constexpr int kAddressFailures = 20;
    static constexpr std::int64_t kWindowMs = 15 * 60 * 1000;

    // Milliseconds until the key may try again; 0 when it may now.
    static std::int64_t WaitMs(AuthTables& tables, const std::string& key, std::int64_t nowMs);
    static void RecordFailure(AuthTables& tables, const std::string& key, int threshold,
                              std::int64_t nowMs);
    static void Forget(AuthTables& tables, const std::string& key) { tables.RemoveThrottle(key); }

    // A request that may come at most `perHour` times an hour and `spacingMs` apart (a code, a
    // mail): true and counted when it may come now.
    static bool TakeSend(AuthTables& tables, const std::string& key, std::int64_t spacingMs,
                         int perHour, std::int64_t nowMs);
};

}  // namespace server
