/*
 * Stores JSON documents in PostgreSQL, one row per path, each marked with an owner. The owner id
 * serves for bulk removal and for adding up usage, while reads and single removals go by path
 * alone.
 */
#include "server/PostgresCloudRecordTable.h"

#include "server/PostgresConnection.h"

namespace server {

PostgresCloudRecordTable::PostgresCloudRecordTable(PostgresConnection& db) : db_(db) {
    db_.Prepare("cloud_read", "SELECT json FROM cloud_records WHERE path = $1");
    db_.Prepare("cloud_write",
                "INSERT INTO cloud_records (path, owner_id, json) VALUES ($1, $2, $3)"
                " ON CONFLICT (path) DO UPDATE SET owner_id = EXCLUDED.owner_id,"
                " json = EXCLUDED.json");
    db_.Prepare("cloud_remove", "DELETE FROM cloud_records WHERE path = $1");
    db_.Prepare("cloud_remove_owned", "DELETE FROM cloud_records WHERE owner_id = $1");
    // octet_length counts bytes, not characters. SUM over no rows is NULL, so COALESCE turns it
    // into 0.
    db_.Prepare("cloud_usage",
                "SELECT COUNT(*), COALESCE(SUM(octet_length(json)), 0) FROM cloud_records"
                " WHERE owner_id = $1 AND path <> $2");
}

std::optional<std::string> PostgresCloudRecordTable::Read(const std::string& path) {
    const PostgresResult rows = db_.Run("cloud_read", {path});
    if (rows.Rows() == 0) return std::nullopt;
    return rows.Text(0, 0);
}

// Writing to an existing path replaces its owner too, so the record then counts toward the new
// owner's usage.
void PostgresCloudRecordTable::Write(const std::string& path, const std::string& ownerId,
                                     const std::string& json) {
    db_.Run("cloud_write", {path, ownerId, json});
}

void PostgresCloudRecordTable::Remove(const std::string& path) {
    db_.Run("cloud_remove", {path});
}

void PostgresCloudRecordTable::RemoveOwnedBy(const std::string& ownerId) {
    db_.Run("cloud_remove_owned", {ownerId});
}

// Leaving out exceptPath lets a caller add the size of a record about to be replaced without
// counting it twice. With records a of 100 bytes and b of 50, leaving out b gives a count of 1 and
// 100 bytes.
CloudRecordTable::Usage PostgresCloudRecordTable::UsageOf(const std::string& ownerId,
                                                          const std::string& exceptPath) {
    const PostgresResult rows = db_.Run("cloud_usage", {ownerId, exceptPath});
    return {rows.Integer(0, 0), rows.Integer(0, 1)};
}

}  // namespace server
