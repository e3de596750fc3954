/*
 * Stores payment orders and moves them from one status to another. Text fields go in and out
 * through PaymentOrderColumns, whose names and texts have to agree in order, followed by status
 * and creation time. Insert and ChangeStatus judge their result by the changed row count.
 */
#include "server/SqliteOrderTable.h"

#include "server/PaymentOrderColumns.h"
#include "server/SqliteDatabase.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

SqliteDatabase& WithSchema(SqliteDatabase& db) {
    db.Execute(StoreSchema::kOrders);
    return db;
}

// The returned string is a temporary, which lasts long enough: SQLite has compiled the text when
// the statement's constructor returns.
std::string Sql(const char* before, const char* after) {
    return std::string(before) + PaymentOrderColumns::kNames + after;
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
    // The texts fill parameters 1 to 11, so a new text column also moves the fixed 12 and 13
    // below.
    int index = 1;
    for (const std::string* text : PaymentOrderColumns::Texts(order)) insert.Bind(index++, *text);
    insert.Bind(12, StatusNumber(order.status)).Bind(13, order.createdAtMs).Run();
    // False means the merchant_order_id was taken. The conflict clause covers that column alone,
    // so a repeated id throws from Run.
    return insert_.Changes() > 0;
}

std::optional<PaymentOrder> SqliteOrderTable::Find(const std::string& id) {
    SqliteStatement::Execution find(find_);
    if (!find.Bind(1, id).Step()) return std::nullopt;
    PaymentOrder order;
    // Columns count from 0, parameters from 1: the texts sit at 0 to 10 here.
    int column = 0;
    for (std::string* text : PaymentOrderColumns::Texts(order)) *text = find.Text(column++);
    order.status = PaymentOrderColumns::StatusFromNumber(find.Integer(11));
    order.createdAtMs = find.Integer(12);
    return order;
}

// Compares and sets in one UPDATE: the first change from A to B returns true, a repeat finds B
// stored, matches no row and returns false.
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
