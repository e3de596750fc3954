#include "server/SqliteServerStore.h"

#include "server/SqliteAuthTables.h"
#include "server/SqliteCloudRecordTable.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteLedgerTable.h"
#include "server/SqliteOrderTable.h"
#include "server/SqliteTokenTable.h"

namespace server {

class SqliteServerStore::Transaction : public StoreTransaction {
public:
    explicit Transaction(SqliteServerStore& store) : store_(store) {}
    TokenTable& Tokens() override { return *store_.tokens_; }
    OrderTable& Orders() override { return *store_.orders_; }
    AuthTables& Auth() override { return *store_.auth_; }
    CloudRecordTable& CloudRecords() override { return *store_.cloud_; }
    LedgerTable& Ledger() override { return *store_.ledger_; }

private:
    SqliteServerStore& store_;
};

SqliteServerStore::SqliteServerStore(const std::filesystem::path& file)
    : db_(std::make_unique<SqliteDatabase>(file)) {
    // Write-ahead logging: a reader of the file (a backup, a second look) does not block us.
    // NORMAL syncs at checkpoints, not at each commit: every commit survives a crash or kill of
    // the process, a power cut may lose the last ones. FULL (a sync per commit) made the
    // deposit round ten times slower, and this is a test gateway where no money moves.
    db_->Execute("PRAGMA journal_mode = WAL");
    db_->Execute("PRAGMA synchronous = NORMAL");
    tokens_ = std::make_unique<SqliteTokenTable>(*db_);
    orders_ = std::make_unique<SqliteOrderTable>(*db_);
    auth_ = std::make_unique<SqliteAuthTables>(*db_);
    cloud_ = std::make_unique<SqliteCloudRecordTable>(*db_);
    ledger_ = std::make_unique<SqliteLedgerTable>(*db_);
}

SqliteServerStore::~SqliteServerStore() = default;

void SqliteServerStore::InTransaction(const std::function<void(StoreTransaction&)>& work) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE: a request that reads and then writes never finds its read outdated.
    db_->Execute("BEGIN IMMEDIATE");
    try {
        Transaction transaction(*this);
        work(transaction);
        db_->Execute("COMMIT");
    } catch (...) {
        try {
            db_->Execute("ROLLBACK");
        } catch (...) {
            // Nothing to roll back when SQLite has already done it for a failed COMMIT.
        }
        throw;
    }
}

}  // namespace server
