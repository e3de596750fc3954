#include "server/SqliteOrderTable.h"

#include <array>

#include "server/SqliteDatabase.h"
#include "server/StoreError.h"

namespace server {

namespace {

SqliteDatabase& WithSchema(SqliteDatabase& db) {
    db.Execute(
        "CREATE TABLE IF NOT EXISTS payin_orders ("
        " id TEXT PRIMARY KEY NOT NULL, merchant_order_id TEXT NOT NULL UNIQUE,"
        " amount TEXT NOT NULL, commodity_name TEXT NOT NULL, commodity_desc TEXT NOT NULL,"
        " merchant_user_id TEXT NOT NULL, merchant_username TEXT NOT NULL,"
        " merchant_user_email TEXT NOT NULL, merchant_user_addr TEXT NOT NULL,"
        " merchant_user_phone TEXT NOT NULL, pay_code TEXT NOT NULL,"
        " status INTEGER NOT NULL, created_at_ms INTEGER NOT NULL, settled_at_ms INTEGER)");
    return db;
}

constexpr const char* kColumns =
    "id, merchant_order_id, amount, commodity_name, commodity_desc, merchant_user_id,"
    " merchant_username, merchant_user_email, merchant_user_addr, merchant_user_phone, pay_code,"
    " status, created_at_ms";

std::string Sql(const char* before, const char* after) {
    return std::string(before) + kColumns + after;
}

OrderStatus StatusFromNumber(std::int64_t number) {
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

// The text columns of kColumns, in their order; works for const and mutable orders alike.
template <typename Order>
auto TextColumns(Order& order) {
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

std::int64_t StatusNumber(OrderStatus status) {
    return static_cast<std::int64_t>(status);
}

}  // namespace

SqliteOrderTable::SqliteOrderTable(SqliteDatabase& db)
    : insert_(WithSchema(db),
              Sql("INSERT INTO payin_orders (",
                  ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"
                  " ON CONFLICT (merchant_order_id) DO NOTHING")
                  .c_str()),
      find_(db, Sql("SELECT ", " FROM payin_orders WHERE id = ?1").c_str()),
      changeStatus_(db,
                    "UPDATE payin_orders SET status = ?3, settled_at_ms = ?4"
                    " WHERE id = ?1 AND status = ?2") {}

bool SqliteOrderTable::Insert(const PaymentOrder& order) {
    SqliteStatement::Execution insert(insert_);
    int index = 1;
    for (const std::string* text : TextColumns(order)) insert.Bind(index++, *text);
    insert.Bind(12, StatusNumber(order.status)).Bind(13, order.createdAtMs).Run();
    return insert_.Changes() > 0;
}

std::optional<PaymentOrder> SqliteOrderTable::Find(const std::string& id) {
    SqliteStatement::Execution find(find_);
    if (!find.Bind(1, id).Step()) return std::nullopt;
    PaymentOrder order;
    int column = 0;
    for (std::string* text : TextColumns(order)) *text = find.Text(column++);
    order.status = StatusFromNumber(find.Integer(11));
    order.createdAtMs = find.Integer(12);
    return order;
}

bool SqliteOrderTable::ChangeStatus(const std::string& id, OrderStatus from, OrderStatus to,
                                    std::int64_t nowMs) {
    SqliteStatement::Execution(changeStatus_)
        .Bind(1, id)
        .Bind(2, StatusNumber(from))
        .Bind(3, StatusNumber(to))
        .Bind(4, nowMs)
        .Run();
    return changeStatus_.Changes() > 0;
}

}  // namespace server
