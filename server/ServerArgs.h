#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/GinServerOptions.h"

namespace server {

// The command line of gin-server, read into server options.
class ServerArgs {
public:
    struct Result {
        GinServerOptions options;
        bool help = false;
        std::string error;  // set when the arguments cannot be used
    };
    // Reads an environment variable; nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;

    // `appId` and `appKey` are the build's deployment settings; GIN_APP_ID and GIN_APP_KEY in
    // the environment, --app-id and --app-key-file replace them.
    static Result Parse(const std::vector<std::string>& args, const std::string& appId,
                        const std::string& appKey, const Environment& environment);
    static std::string Usage();
};

}  // namespace server
