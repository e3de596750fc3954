/*
 * Stores accounts, tokens, email links, phone codes and throttles as rows, binding arguments to
 * statements the object holds and reuses. The methods start no transaction of their own; those
 * that run several statements rely on the caller's to make them one step. Tokens and links are
 * live while their expiry lies after now, and RemoveExpired deletes the rest. Phone codes are
 * returned whatever their expiry, so the caller must check it.
 */
#include "server/SqliteAuthTables.h"

#include "server/SqliteDatabase.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

// Returns the database so the schema can run inside the initializer of insertAccount_. Members are
// initialised in the order the class declares them, so insertAccount_ must stay ahead of the other
// statements: SQLite cannot prepare a statement on a missing table.
SqliteDatabase& WithSchema(SqliteDatabase& db) {
    db.Execute(StoreSchema::kAuth);
    return db;
}

// FirstAccount reads these columns by position, so a change of order here must be made there too.
const char* const kAccountColumns =
    "SELECT user_id, email, password_hash, display_name, phone, email_verified FROM "
    "auth_accounts WHERE ";

std::string AccountQuery(const char* condition) {
    return std::string(kAccountColumns) + condition;
}

}  // namespace

// The conditions email_key <> '' and phone <> '' keep an empty search key from matching accounts
// that have no email or no phone.
SqliteAuthTables::SqliteAuthTables(SqliteDatabase& db)
    : insertAccount_(WithSchema(db),
                     "INSERT OR IGNORE INTO auth_accounts (user_id, email, email_key, password_hash,"
                     " display_name, phone, email_verified) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
      holdAccount_(db, "SELECT 1 FROM auth_accounts WHERE user_id = ?1"),
      accountById_(db, AccountQuery("user_id = ?1").c_str()),
      accountByEmail_(db, AccountQuery("email_key = ?1 AND email_key <> ''").c_str()),
      accountByPhone_(db, AccountQuery("phone = ?1 AND phone <> ''").c_str()),
      setDisplayName_(db, "UPDATE auth_accounts SET display_name = ?2 WHERE user_id = ?1"),
      setEmailVerified_(db, "UPDATE auth_accounts SET email_verified = 1 WHERE user_id = ?1"),
      deleteAccount_(db, "DELETE FROM auth_accounts WHERE user_id = ?1"),
      deleteAccountTokens_(db, "DELETE FROM auth_tokens WHERE user_id = ?1"),
      deleteAccountLinks_(db, "DELETE FROM auth_email_links WHERE user_id = ?1"),
      insertToken_(db,
                   "INSERT INTO auth_tokens (digest, kind, user_id, session_id, expires_at_ms)"
                   " VALUES (?1, ?2, ?3, ?4, ?5)"),
      liveToken_(db,
                 "SELECT user_id, session_id FROM auth_tokens WHERE digest = ?1 AND kind = ?2"
                 " AND expires_at_ms > ?3"),
      takeToken_(db,
                 "DELETE FROM auth_tokens WHERE digest = ?1 AND kind = ?2 AND expires_at_ms > ?3"
                 " RETURNING user_id, session_id"),
      removeSession_(db, "DELETE FROM auth_tokens WHERE session_id = ?1"),
      removeExpiredTokens_(db, "DELETE FROM auth_tokens WHERE expires_at_ms <= ?1"),
      removeExpiredLinks_(db, "DELETE FROM auth_email_links WHERE expires_at_ms <= ?1"),
      removeExpiredCodes_(db, "DELETE FROM auth_phone_codes WHERE expires_at_ms <= ?1"),
      insertLink_(db,
                  "INSERT INTO auth_email_links (digest, user_id, expires_at_ms)"
                  " VALUES (?1, ?2, ?3)"),
      findLink_(db,
                "SELECT user_id FROM auth_email_links WHERE digest = ?1 AND expires_at_ms > ?2"),
      removeLink_(db, "DELETE FROM auth_email_links WHERE digest = ?1"),
      insertCode_(db,
                  "INSERT OR REPLACE INTO auth_phone_codes (id_digest, phone, code_digest,"
                  " expires_at_ms, tries_left) VALUES (?1, ?2, ?3, ?4, ?5)"),
      findCode_(db,
                "SELECT phone, code_digest, expires_at_ms, tries_left FROM auth_phone_codes"
                " WHERE id_digest = ?1"),
      setCodeTries_(db, "UPDATE auth_phone_codes SET tries_left = ?2 WHERE id_digest = ?1"),
      removeCode_(db, "DELETE FROM auth_phone_codes WHERE id_digest = ?1"),
      findThrottle_(db,
                    "SELECT count, window_start_ms, blocked_until_ms, last_at_ms FROM"
                    " auth_throttles WHERE key = ?1"),
      putThrottle_(db,
                   "INSERT OR REPLACE INTO auth_throttles (key, count, window_start_ms,"
                   " blocked_until_ms, last_at_ms) VALUES (?1, ?2, ?3, ?4, ?5)"),
      removeThrottle_(db, "DELETE FROM auth_throttles WHERE key = ?1"),
      raiseThrottle_(db, "INSERT INTO auth_throttles (key, count, window_start_ms, blocked_until_ms,"
                     " last_at_ms) VALUES (?1, 1, ?2, 0, ?2) ON CONFLICT (key) DO UPDATE SET"
                     " count = CASE WHEN ?2 - last_at_ms > ?3 THEN 1 ELSE MIN(count + 1, 1000) END,"
                     " window_start_ms = CASE WHEN ?2 - last_at_ms > ?3 THEN ?2"
                     " ELSE window_start_ms END,"
                     " blocked_until_ms = CASE WHEN ?2 - last_at_ms > ?3 THEN 0"
                     " ELSE blocked_until_ms END,"
                     " last_at_ms = ?2 WHERE blocked_until_ms <= ?2 RETURNING count"),
      blockThrottle_(db, "UPDATE auth_throttles SET blocked_until_ms = ?2 WHERE key = ?1"),
      lowerThrottle_(db,
                     "UPDATE auth_throttles SET count = count - 1, blocked_until_ms = CASE WHEN"
                     " count - 1 < ?2 THEN 0 ELSE blocked_until_ms END WHERE key = ?1 AND"
                     " count > 0") {}

// Stores the email as given and, beside it, the EmailKey form that lookups compare. An insert that
// breaks a uniqueness rule of the table is skipped by OR IGNORE without an error; the existing row
// stays as it was and the result is false.
bool SqliteAuthTables::InsertAccount(const AuthAccount& account) {
    SqliteStatement::Execution(insertAccount_)
        .Bind(1, account.userId)
        .Bind(2, account.email)
        .Bind(3, EmailKey(account.email))
        .Bind(4, account.passwordHash)
        .Bind(5, account.displayName)
        .Bind(6, account.phoneNumber)
        .Bind(7, std::int64_t{account.emailVerified ? 1 : 0})
        .Run();
    return insertAccount_.Changes() > 0;
}

// One connection, one transaction at a time: nothing can delete the account before this
// transaction ends.
bool SqliteAuthTables::HoldAccount(const std::string& userId) {
    return SqliteStatement::Execution(holdAccount_).Bind(1, userId).Step();
}

std::optional<AuthAccount> SqliteAuthTables::FirstAccount(SqliteStatement& statement,
                                                          const std::string& key) {
    SqliteStatement::Execution find(statement);
    if (!find.Bind(1, key).Step()) return std::nullopt;
    return AuthAccount{find.Text(0), find.Text(1), find.Text(2),
                       find.Text(3), find.Text(4), find.Integer(5) != 0};
}

std::optional<AuthAccount> SqliteAuthTables::AccountById(const std::string& userId) {
    return FirstAccount(accountById_, userId);
}

std::optional<AuthAccount> SqliteAuthTables::AccountByEmail(const std::string& email) {
    // The key is built as in InsertAccount, or the comparison would miss stored rows.
    return FirstAccount(accountByEmail_, EmailKey(email));
}

std::optional<AuthAccount> SqliteAuthTables::AccountByPhone(const std::string& phoneNumber) {
    return FirstAccount(accountByPhone_, phoneNumber);
}

void SqliteAuthTables::SetDisplayName(const std::string& userId, const std::string& name) {
    SqliteStatement::Execution(setDisplayName_).Bind(1, userId).Bind(2, name).Run();
}

void SqliteAuthTables::SetEmailVerified(const std::string& userId) {
    SqliteStatement::Execution(setEmailVerified_).Bind(1, userId).Run();
}

// Rows that name the user go before the account itself, so no step leaves a token or link without
// its account. Phone codes and throttles hold no user id and stay.
void SqliteAuthTables::DeleteAccount(const std::string& userId) {
    SqliteStatement::Execution(deleteAccountTokens_).Bind(1, userId).Run();
    SqliteStatement::Execution(deleteAccountLinks_).Bind(1, userId).Run();
    SqliteStatement::Execution(deleteAccount_).Bind(1, userId).Run();
}

// The kind is stored as its enum number, so renumbering AuthTokenKind would change what stored
// rows mean.
void SqliteAuthTables::InsertToken(const std::string& digest, AuthTokenKind kind,
                                   const AuthTokenOwner& owner, std::int64_t expiresAtMs) {
    SqliteStatement::Execution(insertToken_)
        .Bind(1, digest)
        .Bind(2, std::int64_t{static_cast<int>(kind)})
        .Bind(3, owner.userId)
        .Bind(4, owner.sessionId)
        .Bind(5, expiresAtMs)
        .Run();
}

// Leaves the token in place, so it can be used again. With an expiry of 1000 it is found at 999
// and no longer at 1000; a token of another kind counts as not found.
std::optional<AuthTokenOwner> SqliteAuthTables::LiveToken(const std::string& digest,
                                                          AuthTokenKind kind,
                                                          std::int64_t nowMs) {
    SqliteStatement::Execution find(liveToken_);
    if (!find.Bind(1, digest).Bind(2, std::int64_t{static_cast<int>(kind)}).Bind(3, nowMs).Step())
        return std::nullopt;
    return AuthTokenOwner{find.Text(0), find.Text(1)};
}

// Finds and deletes in one statement, so a token can be taken once: a second call with the same
// digest returns nothing. An expired token, or one of another kind, is neither returned nor
// deleted.
std::optional<AuthTokenOwner> SqliteAuthTables::TakeToken(const std::string& digest,
                                                          AuthTokenKind kind,
                                                          std::int64_t nowMs) {
    SqliteStatement::Execution take(takeToken_);
    if (!take.Bind(1, digest).Bind(2, std::int64_t{static_cast<int>(kind)}).Bind(3, nowMs).Step())
        return std::nullopt;
    // Copied out first, because the row's columns can no longer be read once the statement has
    // moved on.
    AuthTokenOwner owner{take.Text(0), take.Text(1)};
    take.Run();  // the statement runs to its end, so the delete is done
    return owner;
}

void SqliteAuthTables::RemoveSession(const std::string& sessionId) {
    SqliteStatement::Execution(removeSession_).Bind(1, sessionId).Run();
}

// The <= in these statements is the opposite of the > in the lookups, so no token or link that
// could still be used is deleted. Throttles have no expiry and are left alone.
void SqliteAuthTables::RemoveExpired(std::int64_t nowMs) {
    SqliteStatement::Execution(removeExpiredTokens_).Bind(1, nowMs).Run();
    SqliteStatement::Execution(removeExpiredLinks_).Bind(1, nowMs).Run();
    SqliteStatement::Execution(removeExpiredCodes_).Bind(1, nowMs).Run();
}

void SqliteAuthTables::InsertEmailLink(const std::string& digest, const std::string& userId,
                                       std::int64_t expiresAtMs) {
    SqliteStatement::Execution(insertLink_).Bind(1, digest).Bind(2, userId).Bind(3, expiresAtMs).Run();
}

// Unlike TakeToken, this deletes the link even when it has expired, but returns the user only for
// a live one. Search and delete are two statements, so they need the surrounding transaction to
// act as one.
std::optional<std::string> SqliteAuthTables::TakeEmailLink(const std::string& digest,
                                                           std::int64_t nowMs) {
    std::optional<std::string> userId;
    {
        // The block ends the search before the delete touches the same row.
        SqliteStatement::Execution find(findLink_);
        if (find.Bind(1, digest).Bind(2, nowMs).Step()) userId = find.Text(0);
    }
    SqliteStatement::Execution(removeLink_).Bind(1, digest).Run();
    return userId;
}

// A second code under the same id replaces the first one whole, tries and expiry included.
void SqliteAuthTables::InsertPhoneCode(const std::string& idDigest, const PhoneCode& code) {
    SqliteStatement::Execution(insertCode_)
        .Bind(1, idDigest)
        .Bind(2, code.phoneNumber)
        .Bind(3, code.codeDigest)
        .Bind(4, code.expiresAtMs)
        .Bind(5, std::int64_t{code.triesLeft})
        .Run();
}

// Returns the code even when it has expired or has no tries left; the caller must check both.
std::optional<PhoneCode> SqliteAuthTables::FindPhoneCode(const std::string& idDigest) {
    SqliteStatement::Execution find(findCode_);
    if (!find.Bind(1, idDigest).Step()) return std::nullopt;
    return PhoneCode{find.Text(0), find.Text(1), find.Integer(2),
                     static_cast<int>(find.Integer(3))};
}

void SqliteAuthTables::SetPhoneCodeTries(const std::string& idDigest, int triesLeft) {
    SqliteStatement::Execution(setCodeTries_).Bind(1, idDigest).Bind(2, std::int64_t{triesLeft}).Run();
}

void SqliteAuthTables::RemovePhoneCode(const std::string& idDigest) {
    SqliteStatement::Execution(removeCode_).Bind(1, idDigest).Run();
}

std::optional<ThrottleState> SqliteAuthTables::FindThrottle(const std::string& key) {
    SqliteStatement::Execution find(findThrottle_);
    if (!find.Bind(1, key).Step()) return std::nullopt;
    return ThrottleState{static_cast<int>(find.Integer(0)), find.Integer(1), find.Integer(2),
                         find.Integer(3)};
}

void SqliteAuthTables::PutThrottle(const std::string& key, const ThrottleState& state) {
    SqliteStatement::Execution(putThrottle_)
        .Bind(1, key)
        .Bind(2, std::int64_t{state.count})
        .Bind(3, state.windowStartMs)
        .Bind(4, state.blockedUntilMs)
        .Bind(5, state.lastAtMs)
        .Run();
}

void SqliteAuthTables::RemoveThrottle(const std::string& key) {
    SqliteStatement::Execution(removeThrottle_).Bind(1, key).Run();
}

// Counts one attempt in a single statement; a new key starts at 1. With quietMs 60000, a count of
// 2 and a last attempt at 10000, a call at 50000 gives 3, while one at 200000 starts again at 1
// with a new window and no block. The CASE expressions see the row as it was before the update, so
// last_at_ms there is the previous attempt. The count stops at 1000. During a block the WHERE
// skips the update, so no row comes back and the result is nothing.
std::optional<int> SqliteAuthTables::RaiseThrottle(const std::string& key, std::int64_t nowMs,
                                                  std::int64_t quietMs) {
    SqliteStatement::Execution raise(raiseThrottle_);
    if (!raise.Bind(1, key).Bind(2, nowMs).Bind(3, quietMs).Step()) return std::nullopt;
    const int count = static_cast<int>(raise.Integer(0));
    raise.Run();
    return count;
}

// Only updates, so the key needs a row from RaiseThrottle or PutThrottle; the count stays.
void SqliteAuthTables::BlockThrottle(const std::string& key, std::int64_t blockedUntilMs) {
    SqliteStatement::Execution(blockThrottle_).Bind(1, key).Bind(2, blockedUntilMs).Run();
}

// Takes one attempt back and lifts the block once the count falls below the threshold: with a
// threshold of 5, going from 5 to 4 clears it, and going from 7 to 6 keeps it. A count of 0 is
// left as it is.
void SqliteAuthTables::LowerThrottle(const std::string& key, int threshold) {
    SqliteStatement::Execution(lowerThrottle_).Bind(1, key).Bind(2, std::int64_t{threshold}).Run();
}

}  // namespace server
