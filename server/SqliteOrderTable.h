/*
 * Keeps payment orders on prepared statements and reports by a bool whether an insert or a status
 * change took effect.
 */
#pragma once

#include "server/OrderTable.h"
#include "server/SqliteStatement.h"

namespace server {

class SqliteDatabase;

class SqliteOrderTable : public OrderTable {
public:
    // Creates the table when missing.
    explicit SqliteOrderTable(SqliteDatabase& db);

    bool Insert(const PaymentOrder& order) override;
    std::optional<PaymentOrder> Find(const std::string& id) override;
    bool ChangeStatus(const std::string& id, OrderStatus from, OrderStatus to,
                      std::int64_t nowMs) override;

private:
    // Must stay first: initialising it creates the table the other two are prepared against.
    SqliteStatement insert_;
    SqliteStatement find_;
    SqliteStatement changeStatus_;
};

}  // namespace server
