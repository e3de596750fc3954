#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/ICloudJsonDatabase.h"
#include "services/SerialHttpCalls.h"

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

protected:
    void BeginRead(std::shared_ptr<CloudRequest> request, std::string key) override;
    void BeginWrite(std::shared_ptr<CloudRequest> request, std::string key,
                    std::optional<std::string> json) override;
    void CollectFinished() override;

private:
    void Queue(std::shared_ptr<CloudRequest> request, HttpRequest::Method method,
               const std::string& key, std::string body);
    void Answer(CloudRequest& request, const HttpRequest& http);

    SerialHttpCalls calls_;
};
