#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/AuthOptions.h"
#include "server/AuthTables.h"

namespace server {

struct AuthSessionTokens {
    std::string idToken;
    std::string refreshToken;
    std::int64_t expiresInSeconds = 0;
};

// Sign-in sessions: a short-lived ID token that authorises requests and a long-lived refresh
// token that buys the next one. Both are random opaque texts kept as SHA-256 digests only;
// exchanging a refresh token spends it (the session keeps its id), and a sign-out ends every token of its session.
class AuthSessions {
public:
    explicit AuthSessions(const AuthOptions& options) : options_(options) {}

    AuthSessionTokens Start(AuthTables& tables, const std::string& userId,
                            std::int64_t nowMs) const;
    // New tokens for the session of a live refresh token, with its owner.
    std::optional<std::pair<AuthSessionTokens, AuthTokenOwner>> Refresh(
        AuthTables& tables, const std::string& refreshToken, std::int64_t nowMs) const;
    // The owner of the live ID token in an Authorization header ("Bearer <token>").
    std::optional<AuthTokenOwner> Authorize(AuthTables& tables, std::string_view authorization,
                                            std::int64_t nowMs) const;
    // Ends the session of a refresh token; false when it was not live.
    bool End(AuthTables& tables, const std::string& refreshToken, std::int64_t nowMs) const;

private:
    AuthSessionTokens Issue(AuthTables& tables, const AuthTokenOwner& owner,
                            std::int64_t nowMs) const;

    const AuthOptions& options_;
};

}  // namespace server
