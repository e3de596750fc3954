/*
 * Keeps payment orders in PostgreSQL, letting the database decide when requests compete. Insert
 * and Find both rely on the column list of PaymentOrderColumns, so its kNames and Texts must agree
 * in order, with status and creation time last. Insert and ChangeStatus tell from the changed row
 * count whether they took effect.
 */
#include "server/PostgresOrderTable.h"

#include "server/PaymentOrderColumns.h"
#include "server/PostgresConnection.h"

namespace server {

namespace {

std::string StatusText(OrderStatus status) {
    return std::to_string(static_cast<int>(status));
}

}  // namespace

PostgresOrderTable::PostgresOrderTable(PostgresConnection& db) : db_(db) {
    // Thirteen placeholders: eleven for PaymentOrderColumns::Texts, then status and creation time.
    // A repeated merchant_order_id inserts nothing, and Insert returns false instead of throwing.
    db_.Prepare("order_insert",
                std::string("INSERT INTO payin_orders (") + PaymentOrderColumns::kNames +
                    ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)"
                    " ON CONFLICT (merchant_order_id) DO NOTHING");
    db_.Prepare("order_find", std::string("SELECT ") + PaymentOrderColumns::kNames +
                                  " FROM payin_orders WHERE id = $1");
    db_.Prepare("order_change_status",
                "UPDATE payin_orders SET status = $3, settled_at_ms = $4"
                " WHERE id = $1 AND status = $2");
}

bool PostgresOrderTable::Insert(const PaymentOrder& order) {
    std::vector<std::optional<std::string>> parameters;
    for (const std::string* text : PaymentOrderColumns::Texts(order)) parameters.push_back(*text);
    parameters.push_back(StatusText(order.status));
    parameters.push_back(std::to_string(order.createdAtMs));
    return db_.Run("order_insert", parameters).Changed() > 0;
}

std::optional<PaymentOrder> PostgresOrderTable::Find(const std::string& id) {
    const PostgresResult rows = db_.Run("order_find", {id});
    if (rows.Rows() == 0) return std::nullopt;
    PaymentOrder order;
    int column = 0;
    for (std::string* text : PaymentOrderColumns::Texts(order)) *text = rows.Text(0, column++);
    order.status = PaymentOrderColumns::StatusFromNumber(rows.Integer(0, column++));
    order.createdAtMs = rows.Integer(0, column);
    return order;
}

// Moves the order only if it is still in `from`. Of two calls racing from one status to another,
// the first changes the row and the second no longer matches and gets false, as does an unknown
// id.
bool PostgresOrderTable::ChangeStatus(const std::string& id, OrderStatus from, OrderStatus to,
                                      std::int64_t nowMs) {
    return db_.Run("order_change_status",
                   {id, StatusText(from), StatusText(to), std::to_string(nowMs)})
               .Changed() > 0;
}

}  // namespace server
