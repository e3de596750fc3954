#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ServerStore.h"

namespace server {

// The store in PostgreSQL, for several gin-server instances over one database. A few
// connections, each used by one request at a time; the rules that must hold across instances
// (a merchant order id once, a settled order never changed, a refresh token spent once) are
// single statements the database decides.
class PostgresServerStore : public ServerStore {
public:
    // Connects `connections` times and creates the tables when missing; throws StoreError.
    PostgresServerStore(const std::string& conninfo, int connections);
    ~PostgresServerStore() override;

    void InTransaction(const std::function<void(StoreTransaction&)>& work) override;
    StorePoolUse PoolUse() const override;

private:
    class Session;

    std::unique_ptr<Session> Acquire();
    void Release(std::unique_ptr<Session> session);
    void Begin(std::unique_ptr<Session>& session);

    std::string conninfo_;
    int connections_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Session>> idle_;
};

}  // namespace server
