/*
 * Declares the ledger table kept in PostgreSQL: entries per player, the player an order is tied
 * to, and the games issued, all reached through one connection.
 */
#pragma once

#include "server/LedgerTable.h"

namespace server {

class PostgresConnection;

class PostgresLedgerTable : public LedgerTable {
public:
    // Prepares its statements on the connection (the tables exist: StoreSchema::kLedger).
    explicit PostgresLedgerTable(PostgresConnection& db);

    void LockPlayer(const std::string& playerId) override;
    bool HasEntries(const std::string& playerId) override;
    bool Contains(const std::string& playerId, LedgerKind kind, const std::string& key) override;
    bool Insert(const LedgerEntry& entry) override;
    std::int64_t Balance(const std::string& playerId) override;
    void TieOrder(const std::string& orderId, const std::string& playerId) override;
    std::optional<std::string> OrderPlayer(const std::string& orderId) override;
    void AddGame(const IssuedGame& game) override;
    std::optional<IssuedGame> FindGame(const std::string& gameId) override;
    void SettleGame(const std::string& gameId, const std::string& entryKey) override;
    std::vector<std::string> UnsettledGames(const std::string& playerId) override;

private:
    // Not owned, so the connection must outlive the table. PostgresServerStore::Session declares
    // its connection before its tables, which builds it first and destroys it last.
    PostgresConnection& db_;
};

}  // namespace server
