#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/TokenTable.h"

namespace server {

struct IssuedTokens {
    std::string accessToken;
    std::string refreshToken;
    std::int64_t expiresInSeconds = 0;
};

// The rules of the merchant's tokens: random opaque texts, kept only as digests, each with a
// lifetime; a refresh token is spent when it is exchanged.
class MerchantTokens {
public:
    MerchantTokens(std::int64_t accessSeconds, std::int64_t refreshSeconds);

    // A new pair with its digests, drawn outside of any transaction.
    struct Drawn {
        IssuedTokens issued;
        std::string accessDigest;
        std::string refreshDigest;
    };
    Drawn Draw() const;
    // Keeps a drawn pair (and drops the expired tokens).
    void Keep(TokenTable& tokens, const Drawn& drawn, std::int64_t nowMs) const;
    IssuedTokens Issue(TokenTable& tokens, std::int64_t nowMs) const;
    // A new pair for a live refresh token, which is spent; nothing when it is not live.
    std::optional<IssuedTokens> Refresh(TokenTable& tokens, const std::string& refreshToken,
                                        std::int64_t nowMs) const;
    // True when the Authorization header carries a live access token, as "Bearer <token>" or
    // as the token alone.
    bool Authorizes(TokenTable& tokens, std::string_view authorization, std::int64_t nowMs) const;

private:
    std::int64_t accessSeconds_;
    std::int64_t refreshSeconds_;
};

}  // namespace server
