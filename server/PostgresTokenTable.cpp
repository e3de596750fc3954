/*
 * Keeps digests of merchant tokens with their kind and expiry in PostgreSQL. IsLive looks without
 * changing anything, while RemoveLive checks and spends a token in one statement. A token expiring
 * at 1000 is live at 999 and expired at 1000, when RemoveExpired can take it.
 */
#include "server/PostgresTokenTable.h"

#include "server/PostgresConnection.h"

namespace server {

namespace {

// The rows hold this number, so the values of TokenKind must stay fixed.
std::string KindText(TokenKind kind) {
    return std::to_string(static_cast<int>(kind));
}

}  // namespace

PostgresTokenTable::PostgresTokenTable(PostgresConnection& db) : db_(db) {
    db_.Prepare("token_insert",
                "INSERT INTO merchant_tokens (digest, kind, expires_at_ms) VALUES ($1, $2, $3)");
    db_.Prepare("token_find_live",
                "SELECT 1 FROM merchant_tokens WHERE digest = $1 AND kind = $2"
                " AND expires_at_ms > $3");
    db_.Prepare("token_remove_live",
                "DELETE FROM merchant_tokens WHERE digest = $1 AND kind = $2"
                " AND expires_at_ms > $3");
    db_.Prepare("token_remove_expired", "DELETE FROM merchant_tokens WHERE expires_at_ms <= $1");
}

void PostgresTokenTable::Insert(const std::string& digest, TokenKind kind,
                                std::int64_t expiresAtMs) {
    db_.Run("token_insert", {digest, KindText(kind), std::to_string(expiresAtMs)});
}

bool PostgresTokenTable::IsLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) {
    return db_.Run("token_find_live", {digest, KindText(kind), std::to_string(nowMs)}).Rows() > 0;
}

// Two calls with the same token cannot both get true: the DELETE removes the row once, and the
// later call changes no row.
bool PostgresTokenTable::RemoveLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) {
    return db_.Run("token_remove_live", {digest, KindText(kind), std::to_string(nowMs)}).Changed() >
           0;
}

void PostgresTokenTable::RemoveExpired(std::int64_t nowMs) {
    db_.Run("token_remove_expired", {std::to_string(nowMs)});
}

}  // namespace server
