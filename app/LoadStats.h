#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/Json.h"

// What one simulated player of gin-tool load saw: the time of each request by endpoint, the
// documented refusals by endpoint and code, and the failures (no reply, an HTTP error, a reply
// that cannot be read) by kind. The totals are read by the progress line while the player runs.
class LoadStats {
public:
    void Success(const std::string& endpoint, double milliseconds);
    void Refusal(const std::string& endpoint, double milliseconds, int code);
    void Failure(const std::string& endpoint, double milliseconds, const std::string& kind);

    std::uint64_t Requests() const { return requests_.load(std::memory_order_relaxed); }
    std::uint64_t Failures() const { return failures_.load(std::memory_order_relaxed); }
    std::uint64_t Refusals() const { return refusals_.load(std::memory_order_relaxed); }

    // Adds another player's figures; both must have stopped.
    void Merge(const LoadStats& other);
    // Requests, rate and p50/p95/p99 per endpoint, refusals and failures by kind.
    Json Summary(double seconds) const;

private:
    void Time(const std::string& endpoint, double milliseconds);

    std::atomic<std::uint64_t> requests_{0};
    std::atomic<std::uint64_t> failures_{0};
    std::atomic<std::uint64_t> refusals_{0};
    std::map<std::string, std::vector<float>> milliseconds_;
    std::map<std::string, std::uint64_t> refusalKinds_;
    std::map<std::string, std::uint64_t> failureKinds_;
};
