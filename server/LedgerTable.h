#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/IssuedGame.h"
#include "server/LedgerEntry.h"

namespace server {

// The coin ledger as seen from inside one store transaction, which player each deposit order
// was placed for, and the games opened for players (whose round entries are checked). Failures throw StoreError.
class LedgerTable {
public:
    virtual ~LedgerTable() = default;

    // Holds the player's ledger until the transaction ends, so that a balance read here is
    // still the balance when the entry that depends on it is added (two withdrawals at once).
    virtual void LockPlayer(const std::string& playerId) = 0;
    virtual bool HasEntries(const std::string& playerId) = 0;
    virtual bool Contains(const std::string& playerId, LedgerKind kind, const std::string& key) = 0;
    // False, and nothing stored, when the player has an entry of that kind and key already.
    virtual bool Insert(const LedgerEntry& entry) = 0;
    // The sum of the player's entries.
    virtual std::int64_t Balance(const std::string& playerId) = 0;

    virtual void TieOrder(const std::string& orderId, const std::string& playerId) = 0;
    // The player an order was placed for; none for an order placed without one.
    virtual std::optional<std::string> OrderPlayer(const std::string& orderId) = 0;

    virtual void AddGame(const IssuedGame& game) = 0;
    virtual std::optional<IssuedGame> FindGame(const std::string& gameId) = 0;
    // Marks the game paid by the round entry with this key.
    virtual void SettleGame(const std::string& gameId, const std::string& entryKey) = 0;
    // The ids of the player's games no entry has settled yet, oldest first.
    virtual std::vector<std::string> UnsettledGames(const std::string& playerId) = 0;
};

}  // namespace server
