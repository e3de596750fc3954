#pragma once

#include <httplib.h>

#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// The merchant token for the application's id and key, and the exchange of a refresh token.
class MerchantAuthService : public ServerService {
public:
    explicit MerchantAuthService(ServerContext& context) : context_(context) {}
    void Mount(ServerRouter& router) override;

private:
    void IssueToken(const httplib::Request& req, httplib::Response& res);
    void RefreshToken(const httplib::Request& req, httplib::Response& res);

    ServerContext& context_;
};

}  // namespace server
