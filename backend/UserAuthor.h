#pragma once

#include <string>

#include "backend/HttpInterface.h"
#include "engine/Component.h"
#include "services/Json.h"

class BackendClient;

// Keeps the backend's access and refresh tokens in the protected store (SecretStore) and a
// few per-device values, and offers the member interface's refresh-token call.
class UserAuthor : public engine::Cloneable<UserAuthor> {
public:
    // The client it is part of: its refresh call goes through the client's HTTP client.
    BackendClient* client = nullptr;

    // The refresh call's body.
    struct RefreshTokenParam {
        std::string refreshToken;
    };

    // The refresh call's receiver: logs a success and a 400; stores nothing.
    class RefreshTokenReceiver : public HttpInterface {
    public:
        void Success(const std::string& result) override;
        void Fail(const Json& json) override;
        void Unanswered(const std::string& errorMsg) override;
    };

    std::string authorizationKey = "authorizationKey";
    std::string refreshTokenAuthorizationKey = "refreshTokenAuthorizationKey";
    std::string refreshTokenUrl = "/app-api/member/auth/refresh-token";
    std::string userBalanceKey = "userBalanceKey";
    // Kept in memory only.
    std::string userNickName;

    // The stored access token; empty when none is stored.
    std::string authorizationValue() const;
    void SetAuthorizationValue(const std::string& value);
    std::string refreshTokenAuthorizationValue() const;
    void SetRefreshTokenAuthorizationValue(const std::string& value);
    // The balance in the stored settings (0 when absent).
    float userBalance() const;
    void SetUserBalance(float value);

    // POST of rule B to refreshTokenUrl?refreshToken=<the refresh token, percent-encoded>.
    void CallRefreshTokenAPI();
};
