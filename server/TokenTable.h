#pragma once

#include <cstdint>
#include <string>

namespace server {

enum class TokenKind : int { Access = 1, Refresh = 2 };

// Issued tokens, kept by their SHA-256 digest only, as seen from inside one store transaction.
// Failures throw StoreError.
class TokenTable {
public:
    virtual ~TokenTable() = default;

    virtual void Insert(const std::string& digest, TokenKind kind, std::int64_t expiresAtMs) = 0;
    // True when such a token is stored and has not expired at `nowMs`.
    virtual bool IsLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) = 0;
    // True when a live token was removed.
    virtual bool RemoveLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) = 0;
    virtual void RemoveExpired(std::int64_t nowMs) = 0;
};

}  // namespace server
