#pragma once

namespace server {

// The tables of the server, in SQL that SQLite and PostgreSQL both take (BIGINT is a 64-bit
// integer in either), so a database moved from one to the other keeps its shape.
struct StoreSchema {
    static constexpr const char* kTokens =
        "CREATE TABLE IF NOT EXISTS merchant_tokens ("
        " digest TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " expires_at_ms BIGINT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS merchant_tokens_by_expiry ON merchant_tokens (expires_at_ms)";
    static constexpr const char* kOrders =
        "CREATE TABLE IF NOT EXISTS payin_orders ("
        " id TEXT PRIMARY KEY NOT NULL, merchant_order_id TEXT NOT NULL UNIQUE,"
        " amount TEXT NOT NULL, commodity_name TEXT NOT NULL, commodity_desc TEXT NOT NULL,"
        " merchant_user_id TEXT NOT NULL, merchant_username TEXT NOT NULL,"
        " merchant_user_email TEXT NOT NULL, merchant_user_addr TEXT NOT NULL,"
        " merchant_user_phone TEXT NOT NULL, pay_code TEXT NOT NULL,"
        " status INTEGER NOT NULL, created_at_ms BIGINT NOT NULL, settled_at_ms BIGINT)";
};

}  // namespace server
