#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/PaymentOrder.h"

namespace server {

// The deposit orders, as seen from inside one store transaction. Failures throw StoreError.
class OrderTable {
public:
    virtual ~OrderTable() = default;

    // False when an order with the same merchant order id exists; nothing is stored then.
    virtual bool Insert(const PaymentOrder& order) = 0;
    virtual std::optional<PaymentOrder> Find(const std::string& id) = 0;
    // Moves the order from `from` to `to`; false when it is not in `from` (or unknown), so a
    // final state is never left.
    virtual bool ChangeStatus(const std::string& id, OrderStatus from, OrderStatus to,
                              std::int64_t nowMs) = 0;
};

}  // namespace server
