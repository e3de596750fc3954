/*
 * Counts answered requests per pair of method and endpoint and writes the totals as Prometheus
 * text. Record adds one request to its pair and Prometheus reads all pairs; both hold the same
 * mutex, so a scrape sees a request in all its figures or in none. Totals are never reset, as
 * Prometheus expects of counters.
 */
#include "server/ServerMetrics.h"

#include <cstdio>

namespace server {

namespace {

// Values go in unescaped, so neither part may hold a quote, a backslash or a line break.
std::string Labels(const std::pair<std::string, std::string>& endpoint) {
    return "method=\"" + endpoint.first + "\",endpoint=\"" + endpoint.second + "\"";
}

// Six significant digits: 0.0005 stays "0.0005", 5 becomes "5" and 1234567 becomes "1.23457e+06".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

void ServerMetrics::Record(const std::string& method, const std::string& endpoint, int status,
                           bool refused, double milliseconds) {
    const double seconds = milliseconds / 1000;
    std::lock_guard lock(mutex_);
    // The first request of a pair creates its entry with zeros; until then the pair has no lines
    // in the output.
    Endpoint& figures = endpoints_[{method, endpoint}];
    ++figures.statuses[status];
    if (refused) ++figures.refusals;
    // Buckets are cumulative: 3 ms is 0.003 s and counts in the 0.005 bucket and the eight above
    // it, while 7 s counts in none and shows only in count.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) ++figures.buckets[i];
    ++figures.count;
    figures.seconds += seconds;
}

std::string ServerMetrics::Prometheus(const StorePoolUse& pool) const {
    std::string text =
        "# HELP gin_requests_total Requests answered, by endpoint and HTTP status.\n"
        "# TYPE gin_requests_total counter\n";
    std::lock_guard lock(mutex_);
    for (const auto& [endpoint, figures] : endpoints_)
        for (const auto& [status, count] : figures.statuses)
            text += "gin_requests_total{" + Labels(endpoint) + ",status=\"" +
                    std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    text += "# HELP gin_refusals_total Requests refused (an error status or a code other than 0).\n"
            "# TYPE gin_refusals_total counter\n";
    for (const auto& [endpoint, figures] : endpoints_)
        text += "gin_refusals_total{" + Labels(endpoint) + "} " +
                std::to_string(figures.refusals) + "\n";
    text += "# HELP gin_request_duration_seconds Time from a request's arrival to its reply.\n"
            "# TYPE gin_request_duration_seconds histogram\n";
    for (const auto& [endpoint, figures] : endpoints_) {
        const std::string labels = Labels(endpoint);
        for (size_t i = 0; i < kBuckets.size(); ++i)
            text += "gin_request_duration_seconds_bucket{" + labels + ",le=\"" +
                    Number(kBuckets[i]) + "\"} " + std::to_string(figures.buckets[i]) + "\n";
        // Every request falls under +Inf, so count serves here and no thirteenth bucket is kept.
        text += "gin_request_duration_seconds_bucket{" + labels + ",le=\"+Inf\"} " +
                std::to_string(figures.count) + "\n";
        text += "gin_request_duration_seconds_sum{" + labels + "} " + Number(figures.seconds) +
                "\n";
        text += "gin_request_duration_seconds_count{" + labels + "} " +
                std::to_string(figures.count) + "\n";
    }
    text += "# HELP gin_store_connections Connections of the store's pool.\n"
            "# TYPE gin_store_connections gauge\n"
            "gin_store_connections " +
            std::to_string(pool.connections) +
            "\n"
            "# HELP gin_store_connections_in_use Connections of the pool taken by a request.\n"
            "# TYPE gin_store_connections_in_use gauge\n"
            "gin_store_connections_in_use " +
            std::to_string(pool.inUse) + "\n";
    return text;
}

}  // namespace server
