/*
 * Keeps issued tokens in SQLite on statements prepared for the connection given at construction,
 * which has to outlive this object.
 */
#pragma once

#include "server/SqliteStatement.h"
#include "server/TokenTable.h"

namespace server {

class SqliteDatabase;

class SqliteTokenTable : public TokenTable {
public:
    // Creates the table when missing.
    explicit SqliteTokenTable(SqliteDatabase& db);

    void Insert(const std::string& digest, TokenKind kind, std::int64_t expiresAtMs) override;
    bool IsLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) override;
    bool RemoveLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) override;
    void RemoveExpired(std::int64_t nowMs) override;

private:
    // Must stay first: its initialiser creates the table the others are prepared against.
    SqliteStatement insert_;
    SqliteStatement findLive_;
    SqliteStatement removeLive_;
    SqliteStatement removeExpired_;
};

}  // namespace server
