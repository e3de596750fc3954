#pragma once

#include <cstdint>
#include "services/Json.h"
#include <string>

// The reply of the merchant token endpoint (no envelope).
struct MerchantTokenReply {
    std::string access_token;
    std::string token_type;
    int64_t expires_in = 0;  // seconds; nothing reads it

    static MerchantTokenReply FromJson(const Json& json);
};
