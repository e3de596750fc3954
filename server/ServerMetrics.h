#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

// How much of the store's connection pool is taken right now.
struct StorePoolUse {
    int connections = 0;
    int inUse = 0;
};

// What GET /metrics tells, in the Prometheus text format: requests and refusals by endpoint,
// the time of the requests as a histogram, and the store's pool. Endpoints are the routes'
// logged paths (a payment page as /pay/{order}), so no id or token ever becomes a label.
class ServerMetrics {
public:
    // `refused`: an HTTP failure status, or a reply whose envelope carries a code other than 0.
    void Record(const std::string& method, const std::string& endpoint, int status, bool refused,
                double milliseconds);
    std::string Prometheus(const StorePoolUse& pool) const;

private:
    // Upper bounds of the histogram's buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,  0.5,   1,    5};
    struct Endpoint {
        std::map<int, std::uint64_t> statuses;
        std::uint64_t refusals = 0;
        std::array<std::uint64_t, kBuckets.size()> buckets{};
        std::uint64_t count = 0;
        double seconds = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Endpoint> endpoints_;
};

}  // namespace server
