#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "services/IGameOpener.h"

class HttpRequest;
class HttpTransport;

// gin-server's POST /v1/games (docs/SERVER.md) for the signed-in player whose ID token each
// request carries. Requests go out as they are made; each completes when its reply is in.
class HttpGameOpener : public IGameOpener {
public:
    using IdTokenSource = std::function<std::string()>;

    // A transport of its own when none is given (the transport's time-outs bound every call).
    HttpGameOpener(std::string baseUrl, IdTokenSource idToken,
                   std::shared_ptr<HttpTransport> transport = nullptr);
    ~HttpGameOpener() override;

    std::shared_ptr<GameOpening> Open(const std::string& bot, bool playerStarts) override;
    void Poll() override;

    // Reads a finished reply into `opening`.
    static void Answer(GameOpening& opening, const HttpRequest& http);

private:
    struct Call {
        std::shared_ptr<GameOpening> opening;
        std::shared_ptr<HttpRequest> http;
    };

    std::string baseUrl_;
    IdTokenSource idToken_;
    std::shared_ptr<HttpTransport> transport_;
    std::deque<Call> calls_;
};
