/*
 * Queues balance reads and posts and settles them in order at the next poll, so a later request
 * sees the balance an earlier one left. A post either repeats a known key, is refused with nothing
 * changed, or goes into the key map, the entry list and the balance together. That keeps the
 * balance equal to the sum of the entries.
 */
#include "services/InMemoryCoinLedger.h"

#include <utility>

#include "rules/CoinRules.h"

namespace {

constexpr int64_t kStopPenalty = -CoinRules::kStopGamePenalty;
constexpr int64_t kFreeCoinsTop = CoinRules::kFreeCoinsBalance;
constexpr int64_t kFreeCoinsBelow = CoinRules::kMinimumBalanceToPlay;

}  // namespace

std::shared_ptr<LedgerRequest> InMemoryCoinLedger::Balance() {
    auto request = std::make_shared<LedgerRequest>();
    waiting_.push_back({request, false, {}});
    return request;
}

std::shared_ptr<LedgerRequest> InMemoryCoinLedger::Post(const LedgerEntry& entry) {
    auto request = std::make_shared<LedgerRequest>();
    waiting_.push_back({request, true, entry});
    return request;
}

void InMemoryCoinLedger::Poll() {
    // The queue is emptied before the first answer, so a request added during the loop waits for
    // the next poll.
    std::vector<Waiting> answering = std::move(waiting_);
    waiting_.clear();
    for (Waiting& call : answering) {
        if (!reachable) {
            call.request->FailUnreachable("the coin ledger could not be reached: it is down");
            continue;
        }
        Open();
        if (call.post) {
            Apply(*call.request, call.entry);
        } else {
            call.request->Finish(balance_, false);
        }
    }
}

void InMemoryCoinLedger::Open() {
    if (opened_) return;
    opened_ = true;
    LedgerEntry opening{LedgerEntry::kFreeCoins, "opening", opening_, std::nullopt};
    entries_.push_back(opening);
    keys_[opening.key] = true;
    balance_ = opening_;
}

void InMemoryCoinLedger::Apply(LedgerRequest& request, const LedgerEntry& entry) {
    // Checked before the amount, so a repeated post is not judged again: with 200 coins, a
    // withdrawal of 150 leaves 50, and the same key again answers 50 instead of a refusal.
    if (keys_.count(entry.key)) {
        request.Finish(balance_, false);
        return;
    }
    LedgerEntry applied = entry;
    if (entry.kind == LedgerEntry::kStopPenalty && entry.amount != kStopPenalty) {
        request.Refuse(LedgerRequest::kAmountOutOfRange, "the stop penalty is -50");
        return;
    }
    if (entry.kind == LedgerEntry::kWithdrawal) {
        if (entry.amount <= 0) {
            request.Refuse(LedgerRequest::kAmountOutOfRange, "a withdrawal takes coins");
            return;
        }
        if (entry.amount > balance_) {
            request.Refuse(LedgerRequest::kInsufficientBalance, "the balance is too low");
            return;
        }
        // Withdrawals arrive positive and are kept negative, so entries can simply be summed.
        applied.amount = -entry.amount;
    } else if (entry.kind == LedgerEntry::kFreeCoins) {
        if (balance_ >= kFreeCoinsBelow) {
            request.Refuse(LedgerRequest::kNotEligible, "the balance is not below 100");
            return;
        }
        // The posted amount is ignored: a balance of 30 gets 170, and one of -20, possible after a
        // penalty, gets 220.
        applied.amount = kFreeCoinsTop - balance_;
    } else if (entry.kind == LedgerEntry::kRound) {
        if (entry.amount > CoinRules::kMaxRoundCoinChange ||
            entry.amount < -CoinRules::kMaxRoundCoinChange) {
            request.Refuse(LedgerRequest::kAmountOutOfRange, "more than one round can move");
            return;
        }
    } else if (entry.kind != LedgerEntry::kStopPenalty) {
        request.Refuse(LedgerRequest::kInvalidRequest, "unknown kind");
        return;
    }
    // Every refusal has returned by here, so a refused key stays free to be posted again.
    keys_[entry.key] = true;
    entries_.push_back(applied);
    balance_ += applied.amount;
    request.Finish(balance_, true);
}
