#include "server/AuthSessions.h"

#include "server/Crypto.h"

namespace server {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::string_view kBearer = "Bearer ";

}  // namespace

AuthSessionTokens AuthSessions::Issue(AuthTables& tables, const AuthTokenOwner& owner,
                                      std::int64_t nowMs) const {
    AuthSessionTokens tokens{crypto::RandomUrlSafeText(kTokenBytes),
                             crypto::RandomUrlSafeText(kTokenBytes), options_.idTokenSeconds};
    // Lifetimes are in seconds and the clock in milliseconds: 3600 s issued at 5000 expires at
    // 3605000.
    tables.InsertToken(crypto::Sha256Hex(tokens.idToken), AuthTokenKind::Id, owner,
                       nowMs + options_.idTokenSeconds * 1000);
    tables.InsertToken(crypto::Sha256Hex(tokens.refreshToken), AuthTokenKind::Refresh, owner,
                       nowMs + options_.refreshTokenSeconds * 1000);
    return tokens;
}

AuthSessionTokens AuthSessions::Start(AuthTables& tables, const std::string& userId,
                                      std::int64_t nowMs) const {
    tables.RemoveExpired(nowMs);
    // A fresh session id per sign-in keeps a user's sign-ins apart, so End on one leaves the
    // others.
    return Issue(tables, {userId, crypto::RandomHex(16)}, nowMs);
}

std::optional<std::pair<AuthSessionTokens, AuthTokenOwner>> AuthSessions::Refresh(
    AuthTables& tables, const std::string& refreshToken, std::int64_t nowMs) const {
    const std::string digest = crypto::Sha256Hex(refreshToken);
    // Spent by the one statement that finds it, so of parallel refreshes with one token only
    // one gets a new pair. The earlier ID token stays good until it runs out, so a request sent
    // with it while the refresh was under way still goes through.
    const auto owner = tables.TakeToken(digest, AuthTokenKind::Refresh, nowMs);
    if (!owner) return std::nullopt;
    return std::make_pair(Issue(tables, *owner, nowMs), *owner);
}

std::optional<AuthTokenOwner> AuthSessions::Authorize(AuthTables& tables,
                                                      std::string_view authorization,
                                                      std::int64_t nowMs) const {
    if (authorization.substr(0, kBearer.size()) != kBearer) return std::nullopt;
    // The prefix matched, so the text has at least seven characters and substr cannot throw; a
    // bare "Bearer " leaves an empty token.
    const std::string_view token = authorization.substr(kBearer.size());
    if (token.empty()) return std::nullopt;
    return tables.LiveToken(crypto::Sha256Hex(token), AuthTokenKind::Id, nowMs);
}

bool AuthSessions::End(AuthTables& tables, const std::string& refreshToken,
                       std::int64_t nowMs) const {
    const auto owner =
        tables.LiveToken(crypto::Sha256Hex(refreshToken), AuthTokenKind::Refresh, nowMs);
    if (!owner) return false;
    tables.RemoveSession(owner->sessionId);
    return true;
}

}  // namespace server
