#pragma once

#include <mutex>
#include <string>

#include "server/GinServerOptions.h"

namespace server {

// The server's log: whole lines, one writer at a time, to the sink given in the options or to
// standard error. Callers never pass tokens, keys, signatures, query values or personal data.
class RequestLog {
public:
    explicit RequestLog(ServerLogSink sink);
    void Line(const std::string& text);

private:
    std::mutex mutex_;
    ServerLogSink sink_;
};

}  // namespace server
