#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/HttpRequest.h"

// Sends HTTP requests without blocking. Send() only starts a request; Poll(), called once per
// frame on the main thread, moves every transfer on and finishes the requests whose transfer
// has ended, so a request never completes inside the call that made it and its outcome is only
// ever seen on the main thread.
class HttpTransport {
public:
    HttpTransport() = default;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;
    virtual ~HttpTransport() = default;

    virtual std::shared_ptr<HttpRequest> Send(HttpRequest::Method method, std::string url,
                                              std::vector<HttpRequest::Header> headers,
                                              std::string body) = 0;
    // Never blocks.
    virtual void Poll() = 0;
    // Blocks until a transfer has something to do or `milliseconds` have passed; for tools and
    // tests that pace themselves on the network rather than on frames. Never called by the game.
    virtual void WaitForActivity(int milliseconds) = 0;
    // Requests sent and not yet finished.
    virtual size_t InFlight() const = 0;
};
