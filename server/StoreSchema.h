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
    // Sign-in: accounts (an e-mail key or a phone number unique where given), tokens by digest
    // with their session, one-use e-mail links, phone codes, and the abuse limits' counters.
    static constexpr const char* kAuth =
        "CREATE TABLE IF NOT EXISTS auth_accounts ("
        " user_id TEXT PRIMARY KEY NOT NULL, email TEXT NOT NULL, email_key TEXT NOT NULL,"
        " password_hash TEXT NOT NULL, display_name TEXT NOT NULL, phone TEXT NOT NULL,"
        " email_verified INTEGER NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS auth_accounts_by_email ON auth_accounts (email_key)"
        " WHERE email_key <> '';"
        "CREATE UNIQUE INDEX IF NOT EXISTS auth_accounts_by_phone ON auth_accounts (phone)"
        " WHERE phone <> '';"
        "CREATE TABLE IF NOT EXISTS auth_tokens ("
        " digest TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, user_id TEXT NOT NULL,"
        " session_id TEXT NOT NULL, expires_at_ms BIGINT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS auth_tokens_by_session ON auth_tokens (session_id);"
        "CREATE INDEX IF NOT EXISTS auth_tokens_by_user ON auth_tokens (user_id);"
        "CREATE INDEX IF NOT EXISTS auth_tokens_by_expiry ON auth_tokens (expires_at_ms);"
        "CREATE TABLE IF NOT EXISTS auth_email_links ("
        " digest TEXT PRIMARY KEY NOT NULL, user_id TEXT NOT NULL,"
        " expires_at_ms BIGINT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS auth_phone_codes ("
        " id_digest TEXT PRIMARY KEY NOT NULL, phone TEXT NOT NULL, code_digest TEXT NOT NULL,"
        " expires_at_ms BIGINT NOT NULL, tries_left INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS auth_throttles ("
        " key TEXT PRIMARY KEY NOT NULL, count INTEGER NOT NULL,"
        " window_start_ms BIGINT NOT NULL, blocked_until_ms BIGINT NOT NULL,"
        " last_at_ms BIGINT NOT NULL)";
    // The cloud JSON database: raw JSON text by path, with the account that owns it.
    static constexpr const char* kCloud =
        "CREATE TABLE IF NOT EXISTS cloud_records ("
        " path TEXT PRIMARY KEY NOT NULL, owner_id TEXT NOT NULL, json TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS cloud_records_by_owner ON cloud_records (owner_id)";
    // The coin ledger: a player's balance is the sum of their entries, each stored once per
    // kind and key; and the player each deposit order was placed for.
    static constexpr const char* kLedger =
        "CREATE TABLE IF NOT EXISTS ledger_entries ("
        " player_id TEXT NOT NULL, kind TEXT NOT NULL, entry_key TEXT NOT NULL,"
        " amount BIGINT NOT NULL, created_at_ms BIGINT NOT NULL, round_json TEXT NOT NULL,"
        " PRIMARY KEY (player_id, kind, entry_key));"
        // The balance is read from this index alone, not from the rows with their round payloads:
        // seven times faster over a player with 20,000 entries on SQLite.
        "CREATE INDEX IF NOT EXISTS ledger_entries_by_player ON ledger_entries (player_id, amount);"
        "CREATE TABLE IF NOT EXISTS payin_order_players ("
        " order_id TEXT PRIMARY KEY NOT NULL, player_id TEXT NOT NULL);"
        // The games opened for players: the seed the server picked, and the round entry that
        // paid the game (empty while unpaid).
        "CREATE TABLE IF NOT EXISTS issued_games ("
        " game_id TEXT PRIMARY KEY NOT NULL, player_id TEXT NOT NULL, seed BIGINT NOT NULL,"
        " game_type TEXT NOT NULL, bot TEXT NOT NULL, player_starts BIGINT NOT NULL,"
        " created_at_ms BIGINT NOT NULL, settled_key TEXT NOT NULL);"
        // A player's unpaid games, found when they open another.
        "CREATE INDEX IF NOT EXISTS issued_games_by_player ON issued_games (player_id, settled_key)";
};

}  // namespace server
