/*
 * Declares the PostgreSQL form of the AuthTables interface. All its methods work through one
 * borrowed connection, and the object itself keeps no cache and no lock. Lookups give an empty
 * optional when no row matches, and a caller that needs several calls to act as one has to wrap
 * them in a transaction on that connection.
 */
#pragma once

#include "server/AuthTables.h"

namespace server {

// The reference member needs no more than this declaration; the source file includes the full
// class.
class PostgresConnection;

class PostgresAuthTables : public AuthTables {
public:
    // Prepares its statements on the connection (the tables exist: StoreSchema::kAuth).
    explicit PostgresAuthTables(PostgresConnection& db);

    bool InsertAccount(const AuthAccount& account) override;
    // Call it inside a transaction, since the lock ends with it; false means there is no such
    // account.
    bool HoldAccount(const std::string& userId) override;
    std::optional<AuthAccount> AccountById(const std::string& userId) override;
    std::optional<AuthAccount> AccountByEmail(const std::string& email) override;
    std::optional<AuthAccount> AccountByPhone(const std::string& phoneNumber) override;
    void SetDisplayName(const std::string& userId, const std::string& name) override;
    void SetEmailVerified(const std::string& userId) override;
    void DeleteAccount(const std::string& userId) override;

    void InsertToken(const std::string& digest, AuthTokenKind kind, const AuthTokenOwner& owner,
                     std::int64_t expiresAtMs) override;
    std::optional<AuthTokenOwner> LiveToken(const std::string& digest, AuthTokenKind kind,
                                            std::int64_t nowMs) override;
    std::optional<AuthTokenOwner> TakeToken(const std::string& digest, AuthTokenKind kind,
                                            std::int64_t nowMs) override;
    void RemoveSession(const std::string& sessionId) override;
    void RemoveExpired(std::int64_t nowMs) override;

    void InsertEmailLink(const std::string& digest, const std::string& userId,
                         std::int64_t expiresAtMs) override;
    std::optional<std::string> TakeEmailLink(const std::string& digest,
                                             std::int64_t nowMs) override;

    void InsertPhoneCode(const std::string& idDigest, const PhoneCode& code) override;
    std::optional<PhoneCode> FindPhoneCode(const std::string& idDigest) override;
    void SetPhoneCodeTries(const std::string& idDigest, int triesLeft) override;
    void RemovePhoneCode(const std::string& idDigest) override;

    std::optional<ThrottleState> FindThrottle(const std::string& key) override;
    // Gives the new count, 1 for an unknown key; an empty result stands for a blocked key.
    std::optional<int> RaiseThrottle(const std::string& key, std::int64_t nowMs,
                                     std::int64_t quietMs) override;
    void BlockThrottle(const std::string& key, std::int64_t blockedUntilMs) override;
    void LowerThrottle(const std::string& key, int threshold) override;
    void PutThrottle(const std::string& key, const ThrottleState& state) override;
    void RemoveThrottle(const std::string& key) override;

private:
    // The statement must take one parameter and select the shared account columns.
    std::optional<AuthAccount> FirstAccount(const char* statement, const std::string& key);

    // Borrowed, not owned: it must outlive this object, and threads that share it need its owner's
    // lock.
    PostgresConnection& db_;
};

}  // namespace server
