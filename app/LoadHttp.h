#pragma once

#include <string>
#include <vector>

typedef void CURL;

// One simulated player's HTTP connection for gin-tool load: a libcurl handle kept open between
// requests (keep-alive, as the game's client does), blocking, with a deadline per request.
class LoadHttp {
public:
    struct Reply {
        bool delivered = false;  // an HTTP reply came back (any status)
        long status = 0;
        std::string body;
        std::string transportError;  // when not delivered: libcurl's reason
    };

    LoadHttp();
    ~LoadHttp();
    LoadHttp(const LoadHttp&) = delete;
    LoadHttp& operator=(const LoadHttp&) = delete;

    // `headers` as "Name: value" lines. A body is sent with POST only.
    Reply Get(const std::string& url, const std::vector<std::string>& headers = {});
    Reply Post(const std::string& url, const std::string& body, const std::string& contentType,
               const std::vector<std::string>& headers = {});

private:
    Reply Perform(const std::string& url, const std::vector<std::string>& headers);

    CURL* curl_ = nullptr;
};
