/*
 * Collects request times and outcome counts under endpoint names and turns them into a JSON
 * report. Every recorded outcome passes through Time, so refusals and failures count as requests
 * and weigh on the percentiles too. The three totals are atomic and can be read while recording
 * goes on. The maps have no lock, so Merge and Summary must wait until recording has stopped.
 */
#include "app/LoadStats.h"

#include <algorithm>
#include <cmath>

namespace {

// The value below which `fraction` of the sorted times fall (nearest rank).
double Percentile(const std::vector<float>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    // With 10 times and 0.95, the rank is ceil(9.5) = 10, which is index 9. The clamp keeps the
    // rank within 1 and the size; an empty list must have returned before it, since a lower bound
    // above the upper one is undefined.
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Keeps three decimals: 12.34567 becomes 12.346.
double Rounded(double value) {
    return std::round(value * 1000) / 1000;
}

}  // namespace

void LoadStats::Time(const std::string& endpoint, double milliseconds) {
    milliseconds_[endpoint].push_back(static_cast<float>(milliseconds));
    // Relaxed order is enough for a bare count; it does not make the maps readable from another
    // thread.
    requests_.fetch_add(1, std::memory_order_relaxed);
}

void LoadStats::Success(const std::string& endpoint, double milliseconds) {
    Time(endpoint, milliseconds);
}

void LoadStats::Refusal(const std::string& endpoint, double milliseconds, int code) {
    Time(endpoint, milliseconds);
    ++refusalKinds_[endpoint + " code " + std::to_string(code)];
    refusals_.fetch_add(1, std::memory_order_relaxed);
}

void LoadStats::Failure(const std::string& endpoint, double milliseconds,
                        const std::string& kind) {
    Time(endpoint, milliseconds);
    ++failureKinds_[endpoint + ": " + kind];
    failures_.fetch_add(1, std::memory_order_relaxed);
}

void LoadStats::Merge(const LoadStats& other) {
    for (const auto& [endpoint, times] : other.milliseconds_) {
        // The raw times are appended unsorted, because percentiles of the joined set cannot be
        // worked out from each side's percentiles.
        auto& mine = milliseconds_[endpoint];
        mine.insert(mine.end(), times.begin(), times.end());
    }
    for (const auto& [kind, count] : other.refusalKinds_) refusalKinds_[kind] += count;
    for (const auto& [kind, count] : other.failureKinds_) failureKinds_[kind] += count;
    // The maps were filled without going through Time, so the totals are added separately.
    requests_ += other.Requests();
    failures_ += other.Failures();
    refusals_ += other.Refusals();
}

// Both rates divide by `seconds`, which must be above zero.
Json LoadStats::Summary(double seconds) const {
    Json endpoints = Json::object();
    std::vector<float> all;
    for (const auto& [endpoint, times] : milliseconds_) {
        std::vector<float> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        all.insert(all.end(), sorted.begin(), sorted.end());
        endpoints[endpoint] = {{"requests", sorted.size()},
                               {"per_second", Rounded(static_cast<double>(sorted.size()) / seconds)},
                               {"p50_ms", Rounded(Percentile(sorted, 0.50))},
                               {"p95_ms", Rounded(Percentile(sorted, 0.95))},
                               {"p99_ms", Rounded(Percentile(sorted, 0.99))}};
    }
    // The list is a chain of runs sorted per endpoint, not sorted as a whole, and Percentile needs
    // full order.
    std::sort(all.begin(), all.end());
    Json refusals = Json::object();
    for (const auto& [kind, count] : refusalKinds_) refusals[kind] = count;
    Json failures = Json::object();
    for (const auto& [kind, count] : failureKinds_) failures[kind] = count;
    return {{"requests", Requests()},
            {"requests_per_second", Rounded(static_cast<double>(Requests()) / seconds)},
            {"p50_ms", Rounded(Percentile(all, 0.50))},
            {"p95_ms", Rounded(Percentile(all, 0.95))},
            {"p99_ms", Rounded(Percentile(all, 0.99))},
            {"endpoints", endpoints},
            {"refusals", refusals},
            {"failures", failures}};
}
