#pragma once

#include "server/TokenTable.h"

namespace server {

class PostgresConnection;

class PostgresTokenTable : public TokenTable {
public:
    // The table is created by PostgresServerStore (StoreSchema); this prepares the statements on
    // `db`.
    explicit PostgresTokenTable(PostgresConnection& db);

    void Insert(const std::string& digest, TokenKind kind, std::int64_t expiresAtMs) override;
    bool IsLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) override;
    bool RemoveLive(const std::string& digest, TokenKind kind, std::int64_t nowMs) override;
    void RemoveExpired(std::int64_t nowMs) override;

private:
    PostgresConnection& db_;
};

}  // namespace server
