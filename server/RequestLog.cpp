/*
 * Turns messages and answered requests into single log lines, as text or as JSON, and hands them
 * to the sink or to standard error. Both public methods build the whole string first; only Write
 * takes the mutex, so formatting runs in parallel while output stays one line at a time.
 */
#include "server/RequestLog.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "server/UtcTime.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

std::string Now() {
    using namespace std::chrono;
    return UtcTime::Iso8601(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

RequestLog::RequestLog(ServerLogSink sink, bool json) : sink_(std::move(sink)), json_(json) {}

void RequestLog::Line(const std::string& text) {
    if (!json_) return Write(text);
    // The text may hold any bytes a caller quoted; invalid UTF-8 is replaced, never thrown on.
    Write(Json{{"time", Now()}, {"message", text}}.dump(-1, ' ', false,
                                                        Json::error_handler_t::replace));
}

void RequestLog::Request(const std::string& method, const std::string& path, int status,
                         double milliseconds) {
    if (json_) {
        // ordered_json writes the members in the order given here. The time is rounded to a tenth:
        // 1.26 becomes 12.6, then 13, then 1.3.
        Write(Json{{"time", Now()},
                   {"method", method},
                   {"path", path},
                   {"status", status},
                   {"ms", std::round(milliseconds * 10) / 10}}
                  .dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.1f ms", milliseconds);
    Write(method + " " + path + " " + std::to_string(status) + " " + time);
}

void RequestLog::Write(const std::string& text) {
    std::lock_guard lock(mutex_);
    // The sink runs with the mutex held, so it must not log through this same object: std::mutex
    // is not recursive.
    if (sink_) {
        sink_(text);
        return;
    }
    if (json_)
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "gin-server: %s\n", text.c_str());
}

}  // namespace server
