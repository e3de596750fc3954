#pragma once

#include <functional>

#include "server/AuthTables.h"
#include "server/CloudRecordTable.h"
#include "server/LedgerTable.h"
#include "server/OrderTable.h"
#include "server/ServerMetrics.h"
#include "server/TokenTable.h"

namespace server {

// The tables of every service, inside one transaction. A new service adds its table here.
class StoreTransaction {
public:
    virtual ~StoreTransaction() = default;
    virtual TokenTable& Tokens() = 0;
    virtual OrderTable& Orders() = 0;
    virtual AuthTables& Auth() = 0;
    virtual CloudRecordTable& CloudRecords() = 0;
    virtual LedgerTable& Ledger() = 0;
};

// Where the server keeps its state. Each request does its work in one transaction; it is
// committed when `work` returns and rolled back when it throws. Safe to call from many threads.
class ServerStore {
public:
    virtual ~ServerStore() = default;
    virtual void InTransaction(const std::function<void(StoreTransaction&)>& work) = 0;
    // For work that only reads: it may run beside other transactions, on a consistent snapshot
    // of what was committed, and a write inside it fails. By default an ordinary transaction.
    virtual void InReadTransaction(const std::function<void(StoreTransaction&)>& work) {
        InTransaction(work);
    }
    // The connections of the store and how many a request holds right now.
    virtual StorePoolUse PoolUse() const = 0;
};

}  // namespace server
