#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/Json.h"

// One change of a signed-in player's coins as the backend's ledger keeps it. The key is made by
// the game, once per change (a round, a leave, a withdrawal, a press of the free-coins control),
// so that the same change sent twice counts once.
struct LedgerEntry {
    static constexpr const char* kRound = "round";
    static constexpr const char* kStopPenalty = "stop_penalty";
    static constexpr const char* kFreeCoins = "free_coins";
    static constexpr const char* kWithdrawal = "withdrawal";

    std::string kind;
    std::string key;
    // The signed change for a round and the stop penalty; the coins taken for a withdrawal
    // (positive); not sent for free coins, which the ledger grants itself.
    int64_t amount = 0;
    // A round's deal seed, game type and moves, kept with the entry for a later check.
    std::optional<Json> round;
    // A stop penalty's game on the server (the game the player left), when it was opened there.
    std::string gameId{};

    // The request body: {"kind":..,"key":..,"amount":..,"round":{..}}.
    Json ToJson() const;
    // None when `json` is no entry of this form (a damaged file of unsent entries).
    static std::optional<LedgerEntry> FromJson(const Json& json);
    // A fresh key: 32 random hexadecimal digits behind `prefix` ("round-", "leave-", ...).
    static std::string NewKey(const std::string& prefix);
};
