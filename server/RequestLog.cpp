/*
 * Holds the mutex while the sink runs, so a sink must not log through the same object again.
 */
#include "server/RequestLog.h"

#include <cstdio>
#include <utility>

namespace server {

RequestLog::RequestLog(ServerLogSink sink) : sink_(std::move(sink)) {}

void RequestLog::Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(text);
        return;
    }
    std::fprintf(stderr, "gin-server: %s\n", text.c_str());
}

}  // namespace server
