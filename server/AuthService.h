#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "server/AuthKit.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// Accounts by e-mail and password: create, sign in, keep a session going, sign out, read and
// rename the account, delete it, and verify its address through a one-use mailed link. See
// docs/SERVER.md for the endpoints.
class AuthService : public ServerService {
public:
    AuthService(ServerContext& context, AuthKit& kit) : context_(context), kit_(kit) {}
    void Mount(ServerRouter& router) override;

private:
    void CreateAccount(const httplib::Request& req, httplib::Response& res);
    void SignIn(const httplib::Request& req, httplib::Response& res);
    void RefreshSession(const httplib::Request& req, httplib::Response& res);
    void SignOut(const httplib::Request& req, httplib::Response& res);
    void GetUser(const httplib::Request& req, httplib::Response& res);
    void UpdateProfile(const httplib::Request& req, httplib::Response& res);
    void DeleteUser(const httplib::Request& req, httplib::Response& res);
    void SendVerificationMail(const httplib::Request& req, httplib::Response& res);
    void VerifyEmail(const httplib::Request& req, httplib::Response& res);

    // The signed-in account of the request's ID token; otherwise a refusal is written.
    std::optional<AuthAccount> Caller(const httplib::Request& req, httplib::Response& res);
    static void SendPage(httplib::Response& res, int httpStatus, const std::string& title,
                         const std::string& text);

    ServerContext& context_;
    AuthKit& kit_;
};

}  // namespace server
