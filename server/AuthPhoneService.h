#pragma once

#include <httplib.h>

#include "server/AuthKit.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// Phone sign-in: a one-time code of 6 digits sent as a text message (valid a few minutes, void
// after a few wrong tries, at most one per number every 30 s), and the sign-in with the
// verification id and the code, which makes the phone account on its first use.
class AuthPhoneService : public ServerService {
public:
    AuthPhoneService(ServerContext& context, AuthKit& kit) : context_(context), kit_(kit) {}
    void Mount(ServerRouter& router) override;

private:
    void SendCode(const httplib::Request& req, httplib::Response& res);
    void SignIn(const httplib::Request& req, httplib::Response& res);

    ServerContext& context_;
    AuthKit& kit_;
};

}  // namespace server
