/*
 * Turns stored per-key counters into waiting times, where 0 means go ahead. TakeAttempt blocks a
 * key for growing spells, while TakeSend enforces a gap and an hourly quota.
 */
#include "server/AuthLimits.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t kFirstBlockMs = 30 * 1000;
constexpr std::int64_t kLongestBlockMs = 15 * 60 * 1000;
constexpr std::int64_t kHourMs = 60 * 60 * 1000;

}  // namespace

std::int64_t AuthLimits::TakeAttempt(AuthTables& tables, const std::string& key, int threshold,
                                     std::int64_t nowMs) {
    const auto count = tables.RaiseThrottle(key, nowMs, kWindowMs);
    if (!count) {
        const auto state = tables.FindThrottle(key);
        // At least 1, because 0 would read as permission.
        return std::max<std::int64_t>(1, state ? state->blockedUntilMs - nowMs : 1);
    }
    if (*count >= threshold) {
        // With threshold 5, the fifth attempt still passes but sets a 30 s block, the sixth 60 s,
        // and the tenth would give 960 s and is cut to 900. Capping the shift keeps it from
        // overflowing.
        const int doublings = std::min(*count - threshold, 10);
        tables.BlockThrottle(key, nowMs + std::min(kFirstBlockMs << doublings, kLongestBlockMs));
    }
    return 0;
}

std::int64_t AuthLimits::TakeSend(AuthTables& tables, const std::string& key,
                                  std::int64_t spacingMs, int perHour, std::int64_t nowMs) {
    ThrottleState state = tables.FindThrottle(key).value_or(ThrottleState{});
    // Counts from later than now (the clock was set back) start over, as an hour gone does.
    if (nowMs < state.lastAtMs || nowMs < state.windowStartMs) state = ThrottleState{};
    if (state.count > 0 && nowMs - state.lastAtMs < spacingMs)
        return state.lastAtMs + spacingMs - nowMs;
    if (nowMs - state.windowStartMs >= kHourMs) state = ThrottleState{0, nowMs, 0, 0};
    if (state.count >= perHour) return state.windowStartMs + kHourMs - nowMs;
    ++state.count;
    state.lastAtMs = nowMs;
    // Stored only on success, so refused requests do not lengthen the wait.
    tables.PutThrottle(key, state);
    return 0;
}

}  // namespace server
