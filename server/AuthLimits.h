#pragma once

#include <cstdint>
#include <string>

#include "server/AuthTables.h"

namespace server {

// Abuse limits, kept per key in the store ("signin:<e-mail>", "addr:<address>",
// "code:<number> <address>", ...). Attempts under one key slow that key down: from the
// threshold on, each blocks it for twice as long as the one before (30 s up to 15 min), and a
// quiet quarter of an hour forgets them. Only the key is refused, never the server as a whole.
class AuthLimits {
public:
    static constexpr int kAccountFailures = 5;
    static constexpr int kAddressFailures = 20;
    static constexpr std::int64_t kWindowMs = 15 * 60 * 1000;

    // Counts an attempt (a password or code about to be checked) before it is checked, in one
    // statement of the store, so that attempts running at once are counted as they start and
    // no more than the threshold are ever checked. 0 when it was counted; otherwise the
    // milliseconds until the key may try again (nothing counted). A right answer gives its
    // attempt back (ReturnAttempt) or forgets the key (Forget).
    static std::int64_t TakeAttempt(AuthTables& tables, const std::string& key, int threshold,
                                    std::int64_t nowMs);
    static void ReturnAttempt(AuthTables& tables, const std::string& key, int threshold) {
        tables.LowerThrottle(key, threshold);
    }
    static void Forget(AuthTables& tables, const std::string& key) { tables.RemoveThrottle(key); }

    // A request that may come at most `perHour` times an hour and `spacingMs` apart (a code, a
    // mail, a new account): 0 and counted when it may come now, otherwise the milliseconds
    // until it may.
    static std::int64_t TakeSend(AuthTables& tables, const std::string& key,
                                 std::int64_t spacingMs, int perHour, std::int64_t nowMs);
};

}  // namespace server
