#pragma once

// A deposit order as the game sends it, for the tests and the benchmark of gin-server.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "server/RequestSignature.h"
#include "server/UtcTime.h"

namespace game_order {

using Json = nlohmann::ordered_json;

// The merchant order id of an order made at `unixMs`: its UTC time and four more digits.
inline std::string MerchantOrderId(std::int64_t unixMs, int suffix) {
    return server::UtcTime::CompactDigits(unixMs) + std::to_string(1000 + suffix % 9000);
}

// The order body in the game's member order, without "sign".
inline Json Parameters(const std::string& amount, const std::string& merchantOrderId) {
    return Json{{"merchant_order_id", merchantOrderId},
                {"amount", amount},
                {"commodity_name", "Game Test"},
                {"commodity_desc", "Game Test"},
                {"merchant_user_id", "888"},
                {"merchant_username", "888"},
                {"merchant_user_email", "player@example.com"},
                {"merchant_user_addr", "888"},
                {"merchant_user_phone", "123456789"},
                {"pay_code", "WALLET"}};
}

// The signature of the members of `parameters` (texts, or numbers as they are written).
inline std::string SignatureOf(const Json& parameters, const std::string& key) {
    server::RequestSignature::Parameters entries;
    for (const auto& [name, value] : parameters.items())
        entries.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    return server::RequestSignature::Generate(entries, key);
}

inline Json Signed(Json parameters, const std::string& key) {
    parameters["sign"] = SignatureOf(parameters, key);
    return parameters;
}

}  // namespace game_order
