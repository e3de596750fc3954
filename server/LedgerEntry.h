#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Why a player's balance moved. The names are what the ledger stores and what clients send.
enum class LedgerKind { Deposit, Round, StopPenalty, FreeCoins, Withdrawal };

// One change of a player's balance. `key` is unique per player and kind, so an entry applied
// twice (a request sent again, an order seen paid twice) is stored once.
struct LedgerEntry {
    std::string playerId;
    LedgerKind kind = LedgerKind::Round;
    std::string key;
    std::int64_t amount = 0;  // whole coins; a debit is negative
    std::int64_t createdAtMs = 0;
    // What a later replay of the round needs (game id, seed, game type, moves), as JSON text as
    // it came; empty for every other kind.
    std::string roundJson;
    // The game a stop penalty stops (the game's leave), when it names one; empty otherwise.
    // Not stored with the entry: the game is settled with the entry's key.
    std::string gameId{};

    static const char* KindName(LedgerKind kind) {
        switch (kind) {
            case LedgerKind::Deposit:
                return "deposit";
            case LedgerKind::Round:
                return "round";
            case LedgerKind::StopPenalty:
                return "stop_penalty";
            case LedgerKind::FreeCoins:
                return "free_coins";
            case LedgerKind::Withdrawal:
                return "withdrawal";
        }
        return "";
    }
    static std::optional<LedgerKind> KindNamed(std::string_view name) {
        for (LedgerKind kind : {LedgerKind::Deposit, LedgerKind::Round, LedgerKind::StopPenalty,
                                LedgerKind::FreeCoins, LedgerKind::Withdrawal})
            if (name == KindName(kind)) return kind;
        return std::nullopt;
    }
};

}  // namespace server
