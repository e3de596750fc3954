/*
 * Converts ledger entries to JSON and back, and makes random keys for them. Reading demands a
 * textual kind and key, while the other members may be absent and then leave the entry's defaults.
 */
#include "services/LedgerEntry.h"

#include <random>

Json LedgerEntry::ToJson() const {
    Json json = Json::object();
    json["kind"] = kind;
    json["key"] = key;
    // The ledger works out a free coins amount from the balance, so none is sent.
    if (kind != kFreeCoins) json["amount"] = amount;
    if (round) json["round"] = *round;
    if (!gameId.empty()) json["gameId"] = gameId;
    return json;
}

std::optional<LedgerEntry> LedgerEntry::FromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto kind = json.find("kind");
    const auto key = json.find("key");
    if (kind == json.end() || !kind->is_string() || key == json.end() || !key->is_string())
        return std::nullopt;
    LedgerEntry entry;
    entry.kind = kind->get<std::string>();
    entry.key = key->get<std::string>();
    if (const auto amount = json.find("amount"); amount != json.end()) {
        // Numbers written with a fraction, even 12.0, reject the whole entry instead of being
        // rounded.
        if (!amount->is_number_integer()) return std::nullopt;
        entry.amount = amount->get<int64_t>();
    }
    if (const auto round = json.find("round"); round != json.end()) entry.round = *round;
    if (const auto game = json.find("gameId"); game != json.end()) {
        if (!game->is_string()) return std::nullopt;
        entry.gameId = game->get<std::string>();
    }
    return entry;
}

std::string LedgerEntry::NewKey(const std::string& prefix) {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key = prefix;
    // Each 64-bit draw gives 16 hex digits, lowest four bits first, so 32 follow the prefix.
    for (int half = 0; half < 2; ++half) {
        uint64_t bits = generator();
        for (int i = 0; i < 16; ++i, bits >>= 4) key += kDigits[bits & 0xF];
    }
    return key;
}
