#include "server/PostgresServerStore.h"

#include "server/PostgresAuthTables.h"
#include "server/PostgresCloudRecordTable.h"
#include "server/PostgresConnection.h"
#include "server/PostgresLedgerTable.h"
#include "server/PostgresOrderTable.h"
#include "server/PostgresTokenTable.h"
#include "server/StoreError.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

// Instances starting together must not race to create the same tables.
constexpr const char* kSchemaLock = "SELECT pg_advisory_lock(727274601)";
// Must name the same key as kSchemaLock, or the lock stays held until its connection closes.
constexpr const char* kSchemaUnlock = "SELECT pg_advisory_unlock(727274601)";

}  // namespace

// One connection with its prepared tables.
class PostgresServerStore::Session : public StoreTransaction {
public:
    explicit Session(const std::string& conninfo)
        : connection(conninfo), tokens(connection), orders(connection), auth(connection),
          cloud(connection), ledger(connection) {}
    TokenTable& Tokens() override { return tokens; }
    OrderTable& Orders() override { return orders; }
    AuthTables& Auth() override { return auth; }
    CloudRecordTable& CloudRecords() override { return cloud; }
    LedgerTable& Ledger() override { return ledger; }

    PostgresConnection connection;
    PostgresTokenTable tokens;
    PostgresOrderTable orders;
    PostgresAuthTables auth;
    PostgresCloudRecordTable cloud;
    PostgresLedgerTable ledger;
};

PostgresServerStore::PostgresServerStore(const std::string& conninfo, int connections)
    : conninfo_(conninfo) {
    {
        PostgresConnection setup(conninfo);
        setup.Execute(kSchemaLock);
        setup.Execute(StoreSchema::kTokens);
        setup.Execute(StoreSchema::kOrders);
        setup.Execute(StoreSchema::kAuth);
        setup.Execute(StoreSchema::kCloud);
        setup.Execute(StoreSchema::kLedger);
        setup.Execute(kSchemaUnlock);
    }
    connections_ = connections;
    for (int i = 0; i < connections; ++i) idle_.push_back(std::make_unique<Session>(conninfo));
}

// Defined here, where Session is a complete type, because unique_ptr needs that to delete it.
PostgresServerStore::~PostgresServerStore() = default;

StorePoolUse PostgresServerStore::PoolUse() const {
    std::lock_guard lock(mutex_);
    return {connections_, connections_ - static_cast<int>(idle_.size())};
}

std::unique_ptr<PostgresServerStore::Session> PostgresServerStore::Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto session = std::move(idle_.back());
    idle_.pop_back();
    return session;
}

void PostgresServerStore::Release(std::unique_ptr<Session> session) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(session));
    }
    available_.notify_one();
}

// A pooled connection lost since its last use (the database restarted) is found out only when
// it fails, and libpq does not always mark it broken then. Nothing has been done on it when
// BEGIN fails, so a new connection takes over, once.
void PostgresServerStore::Begin(std::unique_ptr<Session>& session) {
    if (session->connection.Broken()) session = std::make_unique<Session>(conninfo_);
    try {
        session->connection.Execute("BEGIN");
    } catch (const StoreError&) {
        session = std::make_unique<Session>(conninfo_);
        session->connection.Execute("BEGIN");
    }
}

void PostgresServerStore::InTransaction(const std::function<void(StoreTransaction&)>& work) {
    auto session = Acquire();
    try {
        Begin(session);
        try {
            work(*session);
            session->connection.Execute("COMMIT");
        } catch (...) {
            try {
                session->connection.Execute("ROLLBACK");
            } catch (...) {
                // A lost connection has rolled back by itself.
            }
            throw;
        }
    } catch (...) {
        Release(std::move(session));
        throw;
    }
    Release(std::move(session));
}

}  // namespace server
