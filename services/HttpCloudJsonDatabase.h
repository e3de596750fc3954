#pragma once

#include <functional>
#include <memory>
#include <string>
#include <deque>

#include "services/ICloudJsonDatabase.h"

class HttpRequest;
class HttpTransport;

// The cloud JSON database of gin-server (docs/SERVER.md), for the signed-in player: each
// request carries the player's ID token, and the server lets a player reach only the paths
// under their own user id. A refusal, a reply that cannot be read or no connection is a failed
// request, never "nothing stored".
//
// One request is on the wire at a time, in the order they were made: two saves sent at once
// could reach the server the other way round, and the older record would win.
class HttpCloudJsonDatabase : public ICloudJsonDatabase {
public:
    using IdTokenSource = std::function<std::string()>;

    // `idToken` gives the signed-in player's ID token at the time of each request (empty while
    // nobody is signed in). A transport of its own when none is given.
    HttpCloudJsonDatabase(std::string baseUrl, IdTokenSource idToken,
                          std::shared_ptr<HttpTransport> transport = nullptr);
    ~HttpCloudJsonDatabase() override;

protected:
    void BeginRead(std::shared_ptr<CloudRequest> request, std::string key) override;
    void BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                    std::optional<std::string> json) override;
    void CollectFinished() override;

private:
    struct Call {
        std::shared_ptr<CloudRequest> request;
        std::string key;
        bool write = false;
        std::string body;
        std::shared_ptr<HttpRequest> http;  // none until it is sent
    };

    // Sends the oldest waiting request; false when it failed at once.
    bool SendFront();
    void Answer(const Call& call);

    std::string baseUrl_;
    IdTokenSource idToken_;
    std::shared_ptr<HttpTransport> transport_;
    std::deque<Call> calls_;
};
