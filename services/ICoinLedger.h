#pragma once

#include <memory>

#include "services/LedgerEntry.h"
#include "services/LedgerRequest.h"

// The signed-in player's coins as the backend keeps them: a ledger of keyed entries whose sum
// is the balance. Requests complete in Poll(), called once per frame on the main thread.
class ICoinLedger {
public:
    virtual ~ICoinLedger() = default;

    // The balance now; the first read of a player without entries opens their ledger.
    virtual std::shared_ptr<LedgerRequest> Balance() = 0;
    // Adds the entry unless its key is in the ledger already; either way answers the balance.
    virtual std::shared_ptr<LedgerRequest> Post(const LedgerEntry& entry) = 0;
    virtual void Poll() = 0;
};
