#pragma once

#include <cstdint>
#include "services/Json.h"
#include <string>

// A deposit order as the payment endpoints describe it.
struct PayInReturn {
    std::string Id;  // the gateway's order id
    std::string MerchantId;
    std::string MerchantOrderId;
    std::string Amount;  // decimal text
    int32_t ChannelId = 0;
    int32_t Status = 0;  // 1: paid
    std::string StatusDesc;
    std::string PayRate;
    std::string PayFee;
    std::string PayCode;
    std::string CreateTime;  // ISO 8601

    static constexpr int32_t kStatusPaid = 1;

    static PayInReturn FromJson(const Json& json);
    // The order's text form, for log lines: a JSON object of every field.
    std::string ToText() const;
};
