#pragma once

#include <mutex>
#include <string>

#include "server/GinServerOptions.h"

namespace server {

// The server's log: whole lines, one writer at a time, to the sink given in the options or to
// standard error; as text ("POST /v1/payment/payin 200 1.3 ms") or, for a log collector, one
// JSON object a line. Callers never pass tokens, keys, signatures, query values or personal
// data.
class RequestLog {
public:
    RequestLog(ServerLogSink sink, bool json);
    void Line(const std::string& text);
    // The line of one answered request: method, the path as logged, status, time.
    void Request(const std::string& method, const std::string& path, int status,
                 double milliseconds);

private:
    void Write(const std::string& text);

    std::mutex mutex_;
    ServerLogSink sink_;
    bool json_;
};

}  // namespace server
