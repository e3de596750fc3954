/*
 * Keeps merchant tokens by digest, each with a kind and an expiry time. Lookup, removal and sweep
 * share one boundary: a token expiring at 1000 is live at 999 and expired at 1000. The kind is
 * part of a live match, so a refresh token does not pass as an access token.
 */
#include "server/SqliteTokenTable.h"

#include "server/SqliteDatabase.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

SqliteDatabase& WithSchema(SqliteDatabase& db) {
    db.Execute(StoreSchema::kTokens);
    return db;
}

// The number is stored in the rows, so changing the enum's values would misread existing tokens.
std::int64_t KindNumber(TokenKind kind) {
    return static_cast<std::int64_t>(kind);
}

}  // namespace

SqliteTokenTable::SqliteTokenTable(SqliteDatabase& db)
    : insert_(WithSchema(db),
              "INSERT INTO merchant_tokens (digest, kind, expires_at_ms) VALUES (?1, ?2, ?3)"),
      findLive_(db,
                "SELECT 1 FROM merchant_tokens WHERE digest = ?1 AND kind = ?2"
                " AND expires_at_ms > ?3"),
      removeLive_(db,
                  "DELETE FROM merchant_tokens WHERE digest = ?1 AND kind = ?2"
                  " AND expires_at_ms > ?3"),
      removeExpired_(db, "DELETE FROM merchant_tokens WHERE expires_at_ms <= ?1") {}

// A digest already stored breaks the primary key and throws StoreError.
void SqliteTokenTable::Insert(const std::string& digest, TokenKind kind, std::int64_t expiresAtMs) {
    SqliteStatement::Execution(insert_)
        .Bind(1, digest)
        .Bind(2, KindNumber(kind))
        .Bind(3, expiresAtMs)
        .Run();
}

bool SqliteTokenTable::IsLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) {
    SqliteStatement::Execution find(findLive_);
    return find.Bind(1, digest).Bind(2, KindNumber(kind)).Bind(3, nowMs).Step();
}

// Check and removal are one DELETE, so a second call with the same token returns false.
bool SqliteTokenTable::RemoveLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) {
    SqliteStatement::Execution(removeLive_)
        .Bind(1, digest)
        .Bind(2, KindNumber(kind))
        .Bind(3, nowMs)
        .Run();
    return removeLive_.Changes() > 0;
}

void SqliteTokenTable::RemoveExpired(std::int64_t nowMs) {
    SqliteStatement::Execution(removeExpired_).Bind(1, nowMs).Run();
}

}  // namespace server
