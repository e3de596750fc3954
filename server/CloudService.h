#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "server/AuthKit.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// The cloud JSON database: raw JSON text read and written at a path, for the player whose ID
// token comes with the request. A player reaches only paths whose second key is their own user
// id ("Rummy_Data/<user id>", and deeper); anything else is refused.
class CloudService : public ServerService {
public:
    CloudService(ServerContext& context, AuthKit& kit) : context_(context), kit_(kit) {}
    void Mount(ServerRouter& router) override;

private:
    void Read(const httplib::Request& req, httplib::Response& res);
    void Write(const httplib::Request& req, httplib::Response& res);
    // The path of the request when the caller may use it; otherwise a refusal is written.
    std::optional<std::pair<std::string, std::string>> AllowedPath(const httplib::Request& req,
                                                                   httplib::Response& res);

    ServerContext& context_;
    AuthKit& kit_;
};

}  // namespace server
