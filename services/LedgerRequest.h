#pragma once

#include <cstdint>
#include <string>

#include "services/AuthError.h"

// One call of the coin ledger: the balance read, or an entry posted. It is handed out pending
// and completes on a later frame, in the ledger's Poll(); step routines simply
//   auto request = ledger.Post(entry);
//   co_await *request;
// Unreachable (no connection, a time-out, a reply that cannot be read) says nothing about the
// ledger: an entry sent may or may not be in it, and sending it again with its key is safe.
// Refused is the ledger's own no, with its code: the entry is not in it and never will be.
class LedgerRequest {
public:
    enum class Status { Pending, Done, Refused, Unreachable };

    // Codes of the ledger's refusals.
    static constexpr int kInvalidSession = static_cast<int>(AuthErrorCode::InvalidSession);
    static constexpr int kInvalidRequest = static_cast<int>(AuthErrorCode::InvalidRequest);
    static constexpr int kInsufficientBalance =
        static_cast<int>(AuthErrorCode::InsufficientBalance);
    static constexpr int kAmountOutOfRange = static_cast<int>(AuthErrorCode::AmountOutOfRange);
    static constexpr int kNotEligible = static_cast<int>(AuthErrorCode::NotEligible);

    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Pending; }
    bool succeeded() const { return status_ == Status::Done; }
    // The balance after the call, when Done.
    int64_t balance() const { return balance_; }
    // Done: false when the ledger had the entry's key already (nothing changed).
    bool applied() const { return applied_; }
    // Refused: the ledger's code.
    int code() const { return code_; }
    // Refused or Unreachable: why, for a log line.
    const std::string& error() const { return error_; }

    // For ledgers: the outcome, set once.
    void Finish(int64_t balance, bool applied) {
        status_ = Status::Done;
        balance_ = balance;
        applied_ = applied;
    }
    void Refuse(int code, std::string error) {
        status_ = Status::Refused;
        code_ = code;
        error_ = std::move(error);
    }
    void FailUnreachable(std::string error) {
        status_ = Status::Unreachable;
        error_ = std::move(error);
    }

private:
    Status status_ = Status::Pending;
    int64_t balance_ = 0;
    bool applied_ = false;
    int code_ = 0;
    std::string error_;
};
