/*
 * Declares the SQLite-backed ledger table, which relies on the surrounding store transaction for
 * exclusion between writers and holds its statements for the connection's use. The database passed
 * in must outlive it.
 */
#pragma once

#include "server/LedgerTable.h"
#include "server/SqliteStatement.h"

namespace server {

class SqliteDatabase;

class SqliteLedgerTable : public LedgerTable {
public:
    // Creates the tables when missing.
    explicit SqliteLedgerTable(SqliteDatabase& db);

    // Nothing to do: the store's transactions hold the whole file for writing from their start.
    void LockPlayer(const std::string&) override {}
    bool HasEntries(const std::string& playerId) override;
    bool Contains(const std::string& playerId, LedgerKind kind, const std::string& key) override;
    // False means a conflicting entry was already there, which lets a caller repeat a request
    // without adding its amount twice.
    bool Insert(const LedgerEntry& entry) override;
    std::int64_t Balance(const std::string& playerId) override;
    void TieOrder(const std::string& orderId, const std::string& playerId) override;
    std::optional<std::string> OrderPlayer(const std::string& orderId) override;
    void AddGame(const IssuedGame& game) override;
    // Finds settled and unsettled games alike; none when the id is unknown.
    std::optional<IssuedGame> FindGame(const std::string& gameId) override;
    void SettleGame(const std::string& gameId, const std::string& entryKey) override;
    std::vector<std::string> UnsettledGames(const std::string& playerId) override;

private:
    // Keep this first: its initializer creates the tables, and the members after it are prepared
    // in declaration order against them.
    SqliteStatement hasEntries_;
    SqliteStatement contains_;
    SqliteStatement insert_;
    SqliteStatement balance_;
    SqliteStatement tieOrder_;
    SqliteStatement orderPlayer_;
    SqliteStatement addGame_;
    SqliteStatement findGame_;
    SqliteStatement settleGame_;
    SqliteStatement unsettledGames_;
};

}  // namespace server
