/*
 * Decides from a stored record per key whether a sign-in attempt or a send may go ahead. Failures
 * lead to growing blocks that WaitMs reports, while sends are counted per hour. Callers pass in
 * the time, so no clock is read here.
 */
#include "server/AuthLimits.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t kFirstBlockMs = 30 * 1000;
constexpr std::int64_t kLongestBlockMs = 15 * 60 * 1000;
constexpr std::int64_t kHourMs = 60 * 60 * 1000;

}  // namespace

std::int64_t AuthLimits::WaitMs(AuthTables& tables, const std::string& key, std::int64_t nowMs) {
    const auto state = tables.FindThrottle(key);
    if (!state || state->blockedUntilMs <= nowMs) return 0;
    return state->blockedUntilMs - nowMs;
}

// With a threshold of 5, the fifth failure blocks for 30 s, the sixth for 60 s, and the tenth
// would reach 960 s but is held to 900 s.
void AuthLimits::RecordFailure(AuthTables& tables, const std::string& key, int threshold,
                               std::int64_t nowMs) {
    ThrottleState state = tables.FindThrottle(key).value_or(ThrottleState{});
    if (nowMs - state.lastAtMs > kWindowMs) state = ThrottleState{0, nowMs, 0, 0};
    state.count = std::min(state.count + 1, 1000);
    state.lastAtMs = nowMs;
    if (state.count >= threshold) {
        const int doublings = std::min(state.count - threshold, 10);
        state.blockedUntilMs = nowMs + std::min(kFirstBlockMs << doublings, kLongestBlockMs);
    }
    tables.PutThrottle(key, state);
}

bool AuthLimits::TakeSend(AuthTables& tables, const std::string& key, std::int64_t spacingMs,
                          int perHour, std::int64_t nowMs) {
    ThrottleState state = tables.FindThrottle(key).value_or(ThrottleState{});
    // Spacing is checked before the hour resets, so it also holds across that boundary. Refused
    // requests store nothing and do not lengthen the wait.
    if (state.count > 0 && nowMs - state.lastAtMs < spacingMs) return false;
    if (nowMs - state.windowStartMs >= kHourMs) state = ThrottleState{0, nowMs, 0, 0};
    if (state.count >= perHour) return false;
    ++state.count;
    state.lastAtMs = nowMs;
    tables.PutThrottle(key, state);
    return true;
}

}  // namespace server
