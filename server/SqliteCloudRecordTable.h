/*
 * Declares the SQLite-backed cloud record table, whose prepared statements all belong to one
 * connection that must outlive the object.
 */
#pragma once

#include "server/CloudRecordTable.h"
#include "server/SqliteStatement.h"

namespace server {

class SqliteDatabase;

class SqliteCloudRecordTable : public CloudRecordTable {
public:
    // Creates the table when missing.
    explicit SqliteCloudRecordTable(SqliteDatabase& db);

    std::optional<std::string> Read(const std::string& path) override;
    void Write(const std::string& path, const std::string& ownerId,
               const std::string& json) override;
    void Remove(const std::string& path) override;
    void RemoveOwnedBy(const std::string& ownerId) override;
    Usage UsageOf(const std::string& ownerId, const std::string& exceptPath) override;

private:
    // Must stay the first member: members are initialized in declaration order, and this one's
    // initializer creates the table the other statements name.
    SqliteStatement read_;
    SqliteStatement write_;
    SqliteStatement remove_;
    SqliteStatement removeOwned_;
    SqliteStatement usage_;
};

}  // namespace server
