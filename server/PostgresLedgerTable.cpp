/*
 * Keeps the players' ledger entries, the player behind each pay-in order and the issued games in
 * PostgreSQL. A balance is not stored but summed from the entries, so an inserted entry is all it
 * takes to change it. A caller that decides from what it reads should open a transaction, call
 * LockPlayer, and only then read and write, because no method here takes the lock or opens a
 * transaction itself.
 */
#include "server/PostgresLedgerTable.h"

#include "server/PostgresConnection.h"

namespace server {

PostgresLedgerTable::PostgresLedgerTable(PostgresConnection& db) : db_(db) {
    // A lock per player, held to the end of the transaction: instances that write the same
    // player's ledger at once take turns, others never wait for each other (but for the rare
    // two players whose ids hash alike). The second key keeps clear of the schema's lock.
    db_.Prepare("ledger_lock", "SELECT pg_advisory_xact_lock(hashtextextended($1, 727274602))");
    db_.Prepare("ledger_has_entries", "SELECT 1 FROM ledger_entries WHERE player_id = $1 LIMIT 1");
    db_.Prepare("ledger_contains",
                "SELECT 1 FROM ledger_entries WHERE player_id = $1 AND kind = $2"
                " AND entry_key = $3");
    // A conflicting entry is skipped without an error, so repeating an insert does not abort the
    // transaction.
    db_.Prepare("ledger_insert",
                "INSERT INTO ledger_entries"
                " (player_id, kind, entry_key, amount, created_at_ms, round_json)"
                " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING");
    db_.Prepare("ledger_balance",
                "SELECT COALESCE(SUM(amount), 0) FROM ledger_entries WHERE player_id = $1");
    db_.Prepare("ledger_tie_order",
                "INSERT INTO payin_order_players (order_id, player_id) VALUES ($1, $2)");
    db_.Prepare("ledger_order_player",
                "SELECT player_id FROM payin_order_players WHERE order_id = $1");
    // A new game starts with an empty settled_key, which is the mark for unsettled that
    // games_unsettled looks for.
    db_.Prepare("games_add",
                "INSERT INTO issued_games (game_id, player_id, seed, game_type, bot,"
                " player_starts, created_at_ms, settled_key) VALUES ($1, $2, $3, $4, $5, $6, $7, '')");
    db_.Prepare("games_find",
                "SELECT player_id, seed, game_type, bot, player_starts, created_at_ms, settled_key"
                " FROM issued_games WHERE game_id = $1");
    db_.Prepare("games_settle", "UPDATE issued_games SET settled_key = $2 WHERE game_id = $1");
    // The game id breaks ties between games created in the same millisecond, so the order is the
    // same on each call.
    db_.Prepare("games_unsettled",
                "SELECT game_id FROM issued_games WHERE player_id = $1 AND settled_key = ''"
                " ORDER BY created_at_ms, game_id");
}

// Outside a transaction the lock is released as soon as this statement ends and protects nothing
// that follows.
void PostgresLedgerTable::LockPlayer(const std::string& playerId) {
    db_.Run("ledger_lock", {playerId});
}

bool PostgresLedgerTable::HasEntries(const std::string& playerId) {
    return db_.Run("ledger_has_entries", {playerId}).Rows() > 0;
}

// Kinds are stored by name, so a changed KindName would no longer match older rows.
bool PostgresLedgerTable::Contains(const std::string& playerId, LedgerKind kind,
                                   const std::string& key) {
    return db_.Run("ledger_contains", {playerId, LedgerEntry::KindName(kind), key}).Rows() > 0;
}

// False means that the entry was already there, and the balance is unchanged.
bool PostgresLedgerTable::Insert(const LedgerEntry& entry) {
    return db_.Run("ledger_insert", {entry.playerId, LedgerEntry::KindName(entry.kind), entry.key,
                                     std::to_string(entry.amount),
                                     std::to_string(entry.createdAtMs), entry.roundJson})
               .Changed() > 0;
}

// Entries of 500, -200 and 50 give 350; a player without entries has 0.
std::int64_t PostgresLedgerTable::Balance(const std::string& playerId) {
    return db_.Run("ledger_balance", {playerId}).Integer(0, 0);
}

// Has no conflict clause, unlike Insert: an order id refused as a duplicate raises StoreError.
void PostgresLedgerTable::TieOrder(const std::string& orderId, const std::string& playerId) {
    db_.Run("ledger_tie_order", {orderId, playerId});
}

std::optional<std::string> PostgresLedgerTable::OrderPlayer(const std::string& orderId) {
    const PostgresResult rows = db_.Run("ledger_order_player", {orderId});
    if (rows.Rows() == 0) return std::nullopt;
    return rows.Text(0, 0);
}

void PostgresLedgerTable::AddGame(const IssuedGame& game) {
    db_.Run("games_add", {game.id, game.playerId, std::to_string(game.seed), game.gameType,
                          game.bot, game.playerStarts ? "1" : "0",
                          std::to_string(game.createdAtMs)});
}

std::optional<IssuedGame> PostgresLedgerTable::FindGame(const std::string& gameId) {
    const PostgresResult rows = db_.Run("games_find", {gameId});
    if (rows.Rows() == 0) return std::nullopt;
    // Filled by position from the games_find columns; the id comes from the argument, as the query
    // does not select it.
    return IssuedGame{gameId,
                      rows.Text(0, 0),
                      static_cast<std::int32_t>(rows.Integer(0, 1)),
                      rows.Text(0, 2),
                      rows.Text(0, 3),
                      rows.Integer(0, 4) != 0,
                      rows.Integer(0, 5),
                      rows.Text(0, 6)};
}

// The key must not be empty, or the game would still count as unsettled. An earlier key is
// overwritten, and an unknown game id changes nothing and is not reported.
void PostgresLedgerTable::SettleGame(const std::string& gameId, const std::string& entryKey) {
    db_.Run("games_settle", {gameId, entryKey});
}

std::vector<std::string> PostgresLedgerTable::UnsettledGames(const std::string& playerId) {
    const PostgresResult rows = db_.Run("games_unsettled", {playerId});
    std::vector<std::string> ids;
    for (int row = 0; row < rows.Rows(); ++row) ids.push_back(rows.Text(row, 0));
    return ids;
}

}  // namespace server
