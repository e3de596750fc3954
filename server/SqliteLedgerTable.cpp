/*
 * Keeps ledger entries, the player each pay-in order is tied to, and issued games in SQLite,
 * through statements prepared once on a single connection. A balance is not stored but summed from
 * the entries on request, and a game counts as unsettled while its settled_key is empty. Methods
 * open no transaction themselves, so checks and writes that belong together need one around them,
 * begun by the caller.
 */
#include "server/SqliteLedgerTable.h"

#include "server/SqliteDatabase.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

// Runs while hasEntries_ is being initialized, so the tables exist before the first statement is
// prepared against them.
SqliteDatabase& WithSchema(SqliteDatabase& db) {
    db.Execute(StoreSchema::kLedger);
    return db;
}

}  // namespace

SqliteLedgerTable::SqliteLedgerTable(SqliteDatabase& db)
    : hasEntries_(WithSchema(db), "SELECT 1 FROM ledger_entries WHERE player_id = ?1 LIMIT 1"),
      contains_(db,
                "SELECT 1 FROM ledger_entries WHERE player_id = ?1 AND kind = ?2"
                " AND entry_key = ?3"),
      insert_(db,
              "INSERT INTO ledger_entries"
              " (player_id, kind, entry_key, amount, created_at_ms, round_json)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO NOTHING"),
      balance_(db, "SELECT COALESCE(SUM(amount), 0) FROM ledger_entries WHERE player_id = ?1"),
      tieOrder_(db, "INSERT INTO payin_order_players (order_id, player_id) VALUES (?1, ?2)"),
      orderPlayer_(db, "SELECT player_id FROM payin_order_players WHERE order_id = ?1"),
      addGame_(db,
               "INSERT INTO issued_games (game_id, player_id, seed, game_type, bot,"
               " player_starts, created_at_ms, settled_key) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, '')"),
      findGame_(db,
                "SELECT player_id, seed, game_type, bot, player_starts, created_at_ms, settled_key"
                " FROM issued_games WHERE game_id = ?1"),
      settleGame_(db, "UPDATE issued_games SET settled_key = ?2 WHERE game_id = ?1"),
      unsettledGames_(db,
                      "SELECT game_id FROM issued_games WHERE player_id = ?1 AND settled_key = ''"
                      " ORDER BY created_at_ms, game_id") {}

bool SqliteLedgerTable::HasEntries(const std::string& playerId) {
    return SqliteStatement::Execution(hasEntries_).Bind(1, playerId).Step();
}

// The kind is matched by its KindName text, the same form Insert stores, so changing a name would
// hide the entries already written under the old one.
bool SqliteLedgerTable::Contains(const std::string& playerId, LedgerKind kind,
                                 const std::string& key) {
    return SqliteStatement::Execution(contains_)
        .Bind(1, playerId)
        .Bind(2, LedgerEntry::KindName(kind))
        .Bind(3, key)
        .Step();
}

// An entry that conflicts with a stored one is skipped without an error and the stored row stays
// as it was; false tells the caller that nothing was added.
bool SqliteLedgerTable::Insert(const LedgerEntry& entry) {
    SqliteStatement::Execution(insert_)
        .Bind(1, entry.playerId)
        .Bind(2, LedgerEntry::KindName(entry.kind))
        .Bind(3, entry.key)
        .Bind(4, entry.amount)
        .Bind(5, entry.createdAtMs)
        .Bind(6, entry.roundJson)
        .Run();
    return insert_.Changes() > 0;
}

// A player without entries gets 0 through COALESCE. Step's result can be ignored because an
// aggregate without GROUP BY yields a row even when nothing matches. Amounts of 500 and -200 give
// 300.
std::int64_t SqliteLedgerTable::Balance(const std::string& playerId) {
    SqliteStatement::Execution sum(balance_);
    sum.Bind(1, playerId).Step();
    return sum.Integer(0);
}

// Unlike Insert, this has no conflict clause, so a row that breaks a constraint throws StoreError
// instead of being skipped.
void SqliteLedgerTable::TieOrder(const std::string& orderId, const std::string& playerId) {
    SqliteStatement::Execution(tieOrder_).Bind(1, orderId).Bind(2, playerId).Run();
}

std::optional<std::string> SqliteLedgerTable::OrderPlayer(const std::string& orderId) {
    SqliteStatement::Execution find(orderPlayer_);
    if (!find.Bind(1, orderId).Step()) return std::nullopt;
    return find.Text(0);
}

// Binds seven values; the eighth column, settled_key, is the literal '' in the SQL, so a game
// starts out unsettled whatever the caller passes.
void SqliteLedgerTable::AddGame(const IssuedGame& game) {
    SqliteStatement::Execution(addGame_)
        .Bind(1, game.id)
        .Bind(2, game.playerId)
        .Bind(3, std::int64_t{game.seed})
        .Bind(4, game.gameType)
        .Bind(5, game.bot)
        .Bind(6, std::int64_t{game.playerStarts ? 1 : 0})
        .Bind(7, game.createdAtMs)
        .Run();
}

// Fields are filled by position, so the SELECT's column order and this list must change together.
// The id comes from the argument, which makes column 0 the player. The seed was widened to 64 bits
// when stored, and the cast narrows it back.
std::optional<IssuedGame> SqliteLedgerTable::FindGame(const std::string& gameId) {
    SqliteStatement::Execution find(findGame_);
    if (!find.Bind(1, gameId).Step()) return std::nullopt;
    return IssuedGame{gameId,
                      find.Text(0),
                      static_cast<std::int32_t>(find.Integer(1)),
                      find.Text(2),
                      find.Text(3),
                      find.Integer(4) != 0,
                      find.Integer(5),
                      find.Text(6)};
}

// Replaces whatever key is there, and an unknown gameId changes no row and raises no error. An
// empty entryKey would leave the game listed by UnsettledGames.
void SqliteLedgerTable::SettleGame(const std::string& gameId, const std::string& entryKey) {
    SqliteStatement::Execution(settleGame_).Bind(1, gameId).Bind(2, entryKey).Run();
}

// Oldest first, with equal times ordered by id: games b and a created at 5 and c at 3 come back as
// c, a, b.
std::vector<std::string> SqliteLedgerTable::UnsettledGames(const std::string& playerId) {
    SqliteStatement::Execution find(unsettledGames_);
    find.Bind(1, playerId);
    std::vector<std::string> ids;
    while (find.Step()) ids.push_back(find.Text(0));
    return ids;
}

}  // namespace server
