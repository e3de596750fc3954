#pragma once

#include "server/OrderTable.h"

namespace server {

class PostgresConnection;

class PostgresOrderTable : public OrderTable {
public:
    // The table is created by PostgresServerStore (StoreSchema); this prepares the statements on
    // `db`.
    explicit PostgresOrderTable(PostgresConnection& db);

    bool Insert(const PaymentOrder& order) override;
    std::optional<PaymentOrder> Find(const std::string& id) override;
    bool ChangeStatus(const std::string& id, OrderStatus from, OrderStatus to,
                      std::int64_t nowMs) override;

private:
    PostgresConnection& db_;
};

}  // namespace server
