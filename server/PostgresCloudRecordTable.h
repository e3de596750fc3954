/*
 * Declares the PostgreSQL form of CloudRecordTable, which passes each call to a prepared statement
 * on a borrowed connection.
 */
#pragma once

#include "server/CloudRecordTable.h"

namespace server {

class PostgresConnection;

class PostgresCloudRecordTable : public CloudRecordTable {
public:
    // Prepares its statements on the connection (the table exists: StoreSchema::kCloud).
    explicit PostgresCloudRecordTable(PostgresConnection& db);

    std::optional<std::string> Read(const std::string& path) override;
    void Write(const std::string& path, const std::string& ownerId,
               const std::string& json) override;
    void Remove(const std::string& path) override;
    void RemoveOwnedBy(const std::string& ownerId) override;
    Usage UsageOf(const std::string& ownerId, const std::string& exceptPath) override;

private:
    // Not owned: the connection must outlive this object, and its statements are lost if the
    // session ends.
    PostgresConnection& db_;
};

}  // namespace server
