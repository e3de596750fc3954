#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "server/PaymentOrder.h"
#include "server/StoreError.h"

namespace server {

// How an order is laid out in the stores' tables: the same columns in the same order in every
// database, so their SQL and their reading of a row follow one list.
class PaymentOrderColumns {
public:
    // The eleven text columns, then the status and the creation time.
    static constexpr const char* kNames =
        "id, merchant_order_id, amount, commodity_name, commodity_desc, merchant_user_id,"
        " merchant_username, merchant_user_email, merchant_user_addr, merchant_user_phone,"
        " pay_code, status, created_at_ms";

    // The text fields of an order in column order; for const and mutable orders alike.
    template <typename Order>
    static auto Texts(Order& order) {
        return std::array{&order.id,
                          &order.merchantOrderId,
                          &order.amount,
                          &order.commodityName,
                          &order.commodityDesc,
                          &order.merchantUserId,
                          &order.merchantUsername,
                          &order.merchantUserEmail,
                          &order.merchantUserAddr,
                          &order.merchantUserPhone,
                          &order.payCode};
    }

    static OrderStatus StatusFromNumber(std::int64_t number) {
        switch (number) {
            case 0:
                return OrderStatus::Pending;
            case 1:
                return OrderStatus::Paid;
            case 2:
                return OrderStatus::Failed;
        }
        throw StoreError("a stored order has the unknown status " + std::to_string(number));
    }
};

}  // namespace server
