/*
 * Draws random access and refresh tokens, stores their SHA-256 digests with expiry times, and
 * checks a presented token by hashing it again. Draw touches no table, so it can run before a
 * transaction opens, with Keep inside it; Issue does both in a row. Refresh removes the old token
 * and inserts the new pair through the same table, so both steps share the caller's transaction.
 */
#include "server/MerchantTokens.h"

#include <cctype>

#include "server/Crypto.h"

namespace server {

namespace {

// 256 bits: not guessable, and short enough for a header.
constexpr std::size_t kTokenBytes = 32;

// The scheme name is case-insensitive (RFC 7235).
bool StartsWithBearer(std::string_view text) {
    constexpr std::string_view kLowerBearer = "bearer ";
    if (text.size() < kLowerBearer.size()) return false;
    // The cast matters: std::tolower is undefined for negative char values, which header bytes
    // above 127 may be.
    for (std::size_t i = 0; i < kLowerBearer.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != kLowerBearer[i]) return false;
    return true;
}

}  // namespace

MerchantTokens::MerchantTokens(std::int64_t accessSeconds, std::int64_t refreshSeconds)
    : accessSeconds_(accessSeconds), refreshSeconds_(refreshSeconds) {}

MerchantTokens::Drawn MerchantTokens::Draw() const {
    Drawn drawn{{crypto::RandomUrlSafeText(kTokenBytes), crypto::RandomUrlSafeText(kTokenBytes),
                 accessSeconds_},
                {},
                {}};
    drawn.accessDigest = crypto::Sha256Hex(drawn.issued.accessToken);
    drawn.refreshDigest = crypto::Sha256Hex(drawn.issued.refreshToken);
    return drawn;
}

void MerchantTokens::Keep(TokenTable& tokens, const Drawn& drawn, std::int64_t nowMs) const {
    tokens.RemoveExpired(nowMs);
    // Lifetimes are seconds, the clock milliseconds: 3600 seconds from nowMs 5000 expire at
    // 3605000.
    tokens.Insert(drawn.accessDigest, TokenKind::Access, nowMs + accessSeconds_ * 1000);
    tokens.Insert(drawn.refreshDigest, TokenKind::Refresh, nowMs + refreshSeconds_ * 1000);
}

IssuedTokens MerchantTokens::Issue(TokenTable& tokens, std::int64_t nowMs) const {
    const Drawn drawn = Draw();
    Keep(tokens, drawn, nowMs);
    return drawn.issued;
}

std::optional<IssuedTokens> MerchantTokens::Refresh(TokenTable& tokens,
                                                    const std::string& refreshToken,
                                                    std::int64_t nowMs) const {
    // RemoveLive checks and spends in one step, so a second exchange of the same token yields
    // nothing.
    if (refreshToken.empty() ||
        !tokens.RemoveLive(crypto::Sha256Hex(refreshToken), TokenKind::Refresh, nowMs))
        return std::nullopt;
    return Issue(tokens, nowMs);
}

bool MerchantTokens::Authorizes(TokenTable& tokens, std::string_view authorization,
                                std::int64_t nowMs) const {
    std::string_view token = authorization;
    if (StartsWithBearer(token)) token.remove_prefix(std::string_view("Bearer ").size());
    // "Bearer " with nothing after it ends here, before any hashing.
    if (token.empty()) return false;
    return tokens.IsLive(crypto::Sha256Hex(token), TokenKind::Access, nowMs);
}

}  // namespace server
