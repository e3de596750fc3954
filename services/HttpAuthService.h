#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/HttpRequest.h"
#include "services/IAuthService.h"

class HttpTransport;
class SecretStore;

// The sign-in service of gin-server, over its HTTP JSON endpoints (docs/SERVER.md). Requests go
// through a transport of its own, moved on from Poll(); every answer is handled there, on the
// main thread.
//
// The signed-in session's refresh token and user are remembered in the protected store, so the
// next launch starts with that user (auto-login reloads it, which also proves the session is
// still good). The ID token is renewed a minute before it runs out, and before any request when
// none is at hand; one renewal at a time, since each spends the refresh token.
class HttpAuthService : public IAuthService {
public:
    struct Options {
        // "http://127.0.0.1:8080": where gin-server answers.
        std::string baseUrl;
        // A transport of its own when none is given.
        std::shared_ptr<HttpTransport> transport;
        // Where the session is remembered; none: nothing is remembered.
        SecretStore* store = nullptr;
        std::string storeKey = "signInSession";
    };

    explicit HttpAuthService(Options options);
    ~HttpAuthService() override;

protected:
    void BeginDependencyCheck(std::shared_ptr<AuthRequest> request) override;
    void BeginSignIn(std::shared_ptr<AuthRequest> request, std::string email,
                     std::string password) override;
    void BeginCreateUser(std::shared_ptr<AuthRequest> request, std::string email,
                         std::string password) override;
    void BeginReload(std::shared_ptr<AuthRequest> request, const Session& session) override;
    void BeginUpdateProfile(std::shared_ptr<AuthRequest> request, const Session& session,
                            std::string displayName) override;
    void BeginDeleteUser(std::shared_ptr<AuthRequest> request, const Session& session) override;
    void BeginSendEmailVerification(std::shared_ptr<AuthRequest> request,
                                    const Session& session) override;
    void BeginSignInWithCredential(std::shared_ptr<AuthRequest> request,
                                   PhoneAuthCredential credential) override;
    void BeginVerifyPhoneNumber(std::string phoneNumber, int timeoutMilliseconds,
                                PhoneAuthCallbacks callbacks) override;
    void EndSession(const Session& session) override;
    void CollectFinished() override;
    void OnSessionChanged() override;

private:
    using Json = nlohmann::json;
    using OnOk = std::function<void(const Json& reply)>;
    using OnFail = std::function<void(const AuthError& error)>;
    using WithToken = std::function<void(const std::string& idToken)>;

    struct Call {
        std::shared_ptr<HttpRequest> request;
        OnOk ok;
        OnFail fail;
    };

    void Send(HttpRequest::Method method, const std::string& path, const Json& body,
              const std::string& idToken, OnOk ok, OnFail fail);
    // Runs `then` with a live ID token of the signed-in session, renewing it first when due.
    void WithIdToken(const std::shared_ptr<AuthUser>& user, WithToken then, OnFail fail);
    // Exchanges the refresh token; every waiter hears the one outcome.
    void Renew(const std::shared_ptr<AuthUser>& user, OnOk then, OnFail fail);
    Session SessionFrom(const Json& reply);
    static AuthUser UserFrom(const Json& user);
    void Remember();
    void Restore();
    static AuthError ErrorOf(const HttpRequest& request, const Json& reply);

    Options options_;
    std::vector<Call> calls_;
    // When the ID token is due for renewal (Poll time); -1: renew before the next use.
    double idTokenDue_ = -1;
    bool renewing_ = false;
    std::vector<std::pair<OnOk, OnFail>> renewWaiters_;
};
