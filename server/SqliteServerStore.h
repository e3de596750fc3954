#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/ServerStore.h"

namespace server {

class SqliteDatabase;
class SqliteAuthTables;
class SqliteCloudRecordTable;
class SqliteLedgerTable;
class SqliteOrderTable;
class SqliteTokenTable;

// The store in one SQLite file. One connection, used by one request at a time: SQLite writes
// one transaction at a time anyway, and a request's work is a few indexed rows.
class SqliteServerStore : public ServerStore {
public:
    // Opens or creates the file and its tables; throws StoreError.
    explicit SqliteServerStore(const std::filesystem::path& file);
    ~SqliteServerStore() override;

    void InTransaction(const std::function<void(StoreTransaction&)>& work) override;

private:
    class Transaction;

    std::mutex mutex_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteTokenTable> tokens_;
    std::unique_ptr<SqliteOrderTable> orders_;
    std::unique_ptr<SqliteAuthTables> auth_;
    std::unique_ptr<SqliteCloudRecordTable> cloud_;
    std::unique_ptr<SqliteLedgerTable> ledger_;
};

}  // namespace server
