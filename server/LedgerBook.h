#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/LedgerEntry.h"
#include "server/PaymentOrder.h"
#include "server/ServerContext.h"
#include "services/AuthError.h"

namespace server {

// The rules of a player's coin ledger, applied inside the caller's store transaction: the
// opening entry of a player's first use, entries stored once per kind and key, the refusals
// that depend on the balance, and the player's record (`Rummy_Data/<user id>`) whose
// `Player_Coins` always shows the ledger's balance.
class LedgerBook {
public:
    explicit LedgerBook(ServerContext& context) : context_(context) {}

    struct Refusal {
        AuthErrorCode code;
        std::string message;
    };
    struct Outcome {
        std::int64_t balance = 0;
        bool applied = false;  // false: the entry was there already, nothing changed
        std::optional<Refusal> refusal;
    };

    // The player's balance; opens their ledger on first use.
    std::int64_t Balance(StoreTransaction& tx, const std::string& playerId);
    // Adds a checked entry of the game: a key seen before changes nothing, a withdrawal must be
    // covered by the balance, and free coins (their amount is worked out here) are given only
    // below the balance needed to play.
    Outcome Post(StoreTransaction& tx, LedgerEntry entry);
    // Credits a paid order to the player it was placed for, once however often it is seen paid:
    // its whole coins, the order keeping its exact amount. The balance after; none for an order
    // not paid or placed without a player.
    std::optional<std::int64_t> CreditPaidOrder(StoreTransaction& tx, const PaymentOrder& order);
    // The player's record as a client sent it, with `Player_Coins` set from the ledger: another
    // value is not saved (and logged); the rest of the record is.
    std::string RecordToStore(StoreTransaction& tx, const std::string& playerId,
                              nlohmann::ordered_json record);

    // Where a player's record lives in the cloud database.
    static std::string RecordPath(const std::string& playerId);
    // The coins of a legacy record's `Player_Coins`: a number in the 32-bit range, fractions
    // rounded down; none for anything else.
    static std::optional<std::int64_t> LegacyCoins(const nlohmann::json& value);
    // The whole coins of an order's amount ("100.50": 100).
    static std::int64_t WholeCoins(const std::string& amount);

private:
    // Locks the player's ledger for the transaction and adds the opening entry when it has none.
    void Open(StoreTransaction& tx, const std::string& playerId);
    // Stores the entry and shows the new balance in the record; none when it was there already.
    std::optional<std::int64_t> Add(StoreTransaction& tx, const LedgerEntry& entry);
    void RewriteRecord(StoreTransaction& tx, const std::string& playerId, std::int64_t balance);

    ServerContext& context_;
};

}  // namespace server
