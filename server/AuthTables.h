#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct AuthAccount {
    std::string userId;
    std::string email;  // empty for a phone account
    // Argon2id in libsodium's text form; empty for a phone account.
    std::string passwordHash;
    std::string displayName;
    std::string phoneNumber;  // empty for an e-mail account
    bool emailVerified = false;
};

enum class AuthTokenKind : int { Id = 1, Refresh = 2 };

// Who a live token acts for.
struct AuthTokenOwner {
    std::string userId;
    std::string sessionId;
};

struct PhoneCode {
    std::string phoneNumber;
    std::string codeDigest;
    std::int64_t expiresAtMs = 0;
    int triesLeft = 0;
};

// Repeated failures (or requests) under one key: an account, an address, a phone number.
struct ThrottleState {
    int count = 0;
    std::int64_t windowStartMs = 0;
    std::int64_t blockedUntilMs = 0;
    std::int64_t lastAtMs = 0;
};

// The sign-in service's rows, as seen from inside one store transaction. Secrets are kept as
// digests only: tokens, e-mail links and phone verification ids by SHA-256, codes by a digest
// bound to their verification id, passwords by Argon2id. Failures throw StoreError.
class AuthTables {
public:
    virtual ~AuthTables() = default;

    // How an address is matched: ASCII letters in lower case.
    static std::string EmailKey(std::string email) {
        for (char& c : email)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return email;
    }

    // False when an account with its e-mail address or phone number exists already (also one
    // made a moment ago by a request running beside this one).
    virtual bool InsertAccount(const AuthAccount& account) = 0;
    // True when the account exists; it cannot be deleted, and no other transaction can hold
    // it, until this one ends: what the transaction stores for it is never left without its
    // account, and what it counts of the account's records stays true until it commits.
    virtual bool HoldAccount(const std::string& userId) = 0;
    virtual std::optional<AuthAccount> AccountById(const std::string& userId) = 0;
    // E-mail addresses are matched without regard to letter case.
    virtual std::optional<AuthAccount> AccountByEmail(const std::string& email) = 0;
    virtual std::optional<AuthAccount> AccountByPhone(const std::string& phoneNumber) = 0;
    virtual void SetDisplayName(const std::string& userId, const std::string& name) = 0;
    virtual void SetEmailVerified(const std::string& userId) = 0;
    // With every token, link and session of the account.
    virtual void DeleteAccount(const std::string& userId) = 0;

    virtual void InsertToken(const std::string& digest, AuthTokenKind kind,
                             const AuthTokenOwner& owner, std::int64_t expiresAtMs) = 0;
    virtual std::optional<AuthTokenOwner> LiveToken(const std::string& digest, AuthTokenKind kind,
                                                    std::int64_t nowMs) = 0;
    // Spends a live token in one conditional statement: its owner when this call spent it,
    // nothing when it was not live (or another request spent it first).
    virtual std::optional<AuthTokenOwner> TakeToken(const std::string& digest, AuthTokenKind kind,
                                                    std::int64_t nowMs) = 0;
    virtual void RemoveSession(const std::string& sessionId) = 0;
    virtual void RemoveExpired(std::int64_t nowMs) = 0;

    virtual void InsertEmailLink(const std::string& digest, const std::string& userId,
                                 std::int64_t expiresAtMs) = 0;
    // The account of a live link, which is spent; nothing for an unknown or expired one.
    virtual std::optional<std::string> TakeEmailLink(const std::string& digest,
                                                     std::int64_t nowMs) = 0;

    virtual void InsertPhoneCode(const std::string& idDigest, const PhoneCode& code) = 0;
    virtual std::optional<PhoneCode> FindPhoneCode(const std::string& idDigest) = 0;
    virtual void SetPhoneCodeTries(const std::string& idDigest, int triesLeft) = 0;
    virtual void RemovePhoneCode(const std::string& idDigest) = 0;

    // Locks the key's row until the transaction ends (made empty when missing), so that what is
    // read here and put back cannot interleave with another request for the same key.
    virtual std::optional<ThrottleState> FindThrottle(const std::string& key) = 0;
    // In one statement: counts one more under `key` unless it is blocked now, starting over
    // at 1 after `quietMs` without one. The count reached; nothing when blocked.
    virtual std::optional<int> RaiseThrottle(const std::string& key, std::int64_t nowMs,
                                             std::int64_t quietMs) = 0;
    virtual void BlockThrottle(const std::string& key, std::int64_t blockedUntilMs) = 0;
    // Takes one back, and lifts the block when fewer than `threshold` are left.
    virtual void LowerThrottle(const std::string& key, int threshold) = 0;
    virtual void PutThrottle(const std::string& key, const ThrottleState& state) = 0;
    virtual void RemoveThrottle(const std::string& key) = 0;
};

}  // namespace server
