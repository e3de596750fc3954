/*
 * Stores JSON records by path and owner in cloud_records, with one prepared statement per
 * operation on the connection given to the constructor. Methods bind their arguments through a
 * short-lived Execution, which leaves the statement ready for its next use. None of them begins or
 * commits a transaction, so how long a change lasts is up to the caller's transaction.
 */
#include "server/SqliteCloudRecordTable.h"

#include "server/SqliteDatabase.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

// Called from the initializer of read_, because SQLite cannot prepare a statement that names a
// missing table.
SqliteDatabase& WithSchema(SqliteDatabase& db) {
    db.Execute(StoreSchema::kCloud);
    return db;
}

}  // namespace

// In usage_, the cast to BLOB makes LENGTH count bytes instead of characters: in a UTF-8 database
// "é" adds 2, not 1. COALESCE turns the NULL sum of no rows into 0.
SqliteCloudRecordTable::SqliteCloudRecordTable(SqliteDatabase& db)
    : read_(WithSchema(db), "SELECT json FROM cloud_records WHERE path = ?1"),
      write_(db,
             "INSERT OR REPLACE INTO cloud_records (path, owner_id, json) VALUES (?1, ?2, ?3)"),
      remove_(db, "DELETE FROM cloud_records WHERE path = ?1"),
      removeOwned_(db, "DELETE FROM cloud_records WHERE owner_id = ?1"),
      usage_(db,
             "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(json AS BLOB))), 0) FROM cloud_records"
             " WHERE owner_id = ?1 AND path <> ?2") {}

std::optional<std::string> SqliteCloudRecordTable::Read(const std::string& path) {
    SqliteStatement::Execution find(read_);
    if (!find.Bind(1, path).Step()) return std::nullopt;
    return find.Text(0);
}

void SqliteCloudRecordTable::Write(const std::string& path, const std::string& ownerId,
                                   const std::string& json) {
    SqliteStatement::Execution(write_).Bind(1, path).Bind(2, ownerId).Bind(3, json).Run();
}

void SqliteCloudRecordTable::Remove(const std::string& path) {
    SqliteStatement::Execution(remove_).Bind(1, path).Run();
}

void SqliteCloudRecordTable::RemoveOwnedBy(const std::string& ownerId) {
    SqliteStatement::Execution(removeOwned_).Bind(1, ownerId).Run();
}

// Leaves the record at exceptPath out of both numbers, so a replacement can be added without
// counting the old version. With records of 10 and 20 bytes, excepting the second gives {1, 10}.
CloudRecordTable::Usage SqliteCloudRecordTable::UsageOf(const std::string& ownerId,
                                                        const std::string& exceptPath) {
    SqliteStatement::Execution sum(usage_);
    if (!sum.Bind(1, ownerId).Bind(2, exceptPath).Step()) return {};
    return {sum.Integer(0), sum.Integer(1)};
}

}  // namespace server
