#pragma once

#include <cstdint>
#include <string>

namespace server {

// The stored states of a deposit order. Paid and Failed are final.
enum class OrderStatus : int { Pending = 0, Paid = 1, Failed = 2 };

// A deposit order as the gateway keeps it: what the merchant sent, and where it stands.
struct PaymentOrder {
    std::string id;  // the gateway's own id: random, unguessable, also the page's address
    std::string merchantOrderId;
    std::string amount;  // decimal text, as sent
    std::string commodityName;
    std::string commodityDesc;
    std::string merchantUserId;
    std::string merchantUsername;
    std::string merchantUserEmail;
    std::string merchantUserAddr;
    std::string merchantUserPhone;
    std::string payCode;
    OrderStatus status = OrderStatus::Pending;
    std::int64_t createdAtMs = 0;
};

}  // namespace server
