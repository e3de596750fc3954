#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ICoinLedger.h"

// A coin ledger in memory, for one player, with the backend's rules (CoinRules): an opening
// entry of `opening` coins on first use, one entry per key, a round within what one round can
// move, the stop penalty exactly, withdrawals only of positive coins the balance covers, free
// coins up to 200 only below 100. Answers come
// in the next Poll(). `reachable` = false answers every request as unreachable (and keeps
// nothing), as a backend that is down.
class InMemoryCoinLedger : public ICoinLedger {
public:
    explicit InMemoryCoinLedger(int64_t opening = 200) : opening_(opening) {}

    bool reachable = true;

    std::shared_ptr<LedgerRequest> Balance() override;
    std::shared_ptr<LedgerRequest> Post(const LedgerEntry& entry) override;
    void Poll() override;

    // The entries applied, in order (the opening entry first).
    const std::vector<LedgerEntry>& entries() const { return entries_; }
    int64_t balance() const { return balance_; }

private:
    struct Waiting {
        std::shared_ptr<LedgerRequest> request;
        bool post = false;
        LedgerEntry entry;
    };

    void Open();
    void Apply(LedgerRequest& request, const LedgerEntry& entry);

    int64_t opening_;
    bool opened_ = false;
    int64_t balance_ = 0;
    std::vector<LedgerEntry> entries_;
    std::map<std::string, bool> keys_;
    std::vector<Waiting> waiting_;
};
