#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "services/HttpRequest.h"

class HttpTransport;

// Calls to one server that go out one at a time, in the order they were made, each carrying the
// signed-in player's ID token: the front call is sent, answered once its transfer is done, and
// only then is the next one sent. Two writes sent at once could reach the server the other way
// round; this way they cannot.
class SerialHttpCalls {
public:
    using IdTokenSource = std::function<std::string()>;
    // The finished transfer (failed or completed) of a call that was sent.
    using Done = std::function<void(const HttpRequest&)>;
    // A call that could not be sent: nobody is signed in (no ID token).
    using Unsent = std::function<void()>;

    // `baseUrl` without a trailing "/" (one is dropped). A transport of its own when none is
    // given (the transport's time-outs bound every call).
    SerialHttpCalls(std::string baseUrl, IdTokenSource idToken,
                    std::shared_ptr<HttpTransport> transport = nullptr);
    ~SerialHttpCalls();

    // Queues a call of `path` (from the base address); exactly one of `done` and `unsent` is
    // called, from a later Poll().
    void Add(HttpRequest::Method method, std::string path, std::string body, Done done,
             Unsent unsent);
    // Polls the transport, answers the front call when it is done and sends the next.
    void Poll();

private:
    struct Call {
        HttpRequest::Method method;
        std::string path;
        std::string body;
        Done done;
        Unsent unsent;
        std::shared_ptr<HttpRequest> http;  // none until it is sent
    };

    // Sends the front call; false when it could not be sent.
    bool SendFront();

    std::string baseUrl_;
    IdTokenSource idToken_;
    std::shared_ptr<HttpTransport> transport_;
    std::deque<Call> calls_;
};
