/*
 * Keeps accounts, tokens, email links, phone codes and throttle counters as PostgreSQL rows. The
 * constructor prepares the SQL under names, and the methods run those names with their values as
 * text, then turn row 0 or the number of changed rows into a result. No method opens a
 * transaction, so a FOR UPDATE lock outlasts its own statement only when the caller has a
 * transaction open. Other races are settled inside single statements, by ON CONFLICT, DELETE ...
 * RETURNING and a conditional upsert.
 */
#include "server/PostgresAuthTables.h"

#include "server/PostgresConnection.h"

namespace server {

namespace {

// Run takes its parameters as text, so counts, enum kinds and times in milliseconds are turned
// into decimal strings here.
std::string Number(std::int64_t value) { return std::to_string(value); }

// FirstAccount reads these columns by position, so their order must match its indexes 0 to 5. The
// text ends in WHERE so that each lookup adds just its own condition.
const char* const kAccountColumns =
    "SELECT user_id, email, password_hash, display_name, phone, email_verified FROM "
    "auth_accounts WHERE ";

}  // namespace

// PostgreSQL keeps prepared statements per session, so after a reconnect they have to be prepared
// again before the methods can run them.
PostgresAuthTables::PostgresAuthTables(PostgresConnection& db) : db_(db) {
    // With no conflict target named, a clash on any unique constraint skips the row instead of
    // raising an error, which would abort a surrounding transaction.
    db_.Prepare("auth_insert_account",
                "INSERT INTO auth_accounts (user_id, email, email_key, password_hash,"
                " display_name, phone, email_verified) VALUES ($1, $2, $3, $4, $5, $6, $7)"
                " ON CONFLICT DO NOTHING");
    // A lock on the row: a deletion (and another write of the account) waits for this
    // transaction, and a deletion that came first leaves no row to find.
    db_.Prepare("auth_hold_account", "SELECT 1 FROM auth_accounts WHERE user_id = $1 FOR UPDATE");
    db_.Prepare("auth_account_by_id", std::string(kAccountColumns) + "user_id = $1");
    // An empty key finds nobody, even when accounts are stored with an empty one. The phone lookup
    // below guards its column in the same way.
    db_.Prepare("auth_account_by_email",
                std::string(kAccountColumns) + "email_key = $1 AND email_key <> ''");
    db_.Prepare("auth_account_by_phone", std::string(kAccountColumns) + "phone = $1 AND phone <> ''");
    db_.Prepare("auth_set_name", "UPDATE auth_accounts SET display_name = $2 WHERE user_id = $1");
    db_.Prepare("auth_set_verified", "UPDATE auth_accounts SET email_verified = 1 WHERE user_id = $1");
    db_.Prepare("auth_delete_account", "DELETE FROM auth_accounts WHERE user_id = $1");
    db_.Prepare("auth_delete_account_tokens", "DELETE FROM auth_tokens WHERE user_id = $1");
    db_.Prepare("auth_delete_account_links", "DELETE FROM auth_email_links WHERE user_id = $1");
    db_.Prepare("auth_insert_token",
                "INSERT INTO auth_tokens (digest, kind, user_id, session_id, expires_at_ms)"
                " VALUES ($1, $2, $3, $4, $5)");
    // A token is live while its expiry is strictly later than now: one that expires at 5000 is
    // found at 4999 but not at 5000. The cleanup statements use <=, so they cannot remove a token
    // that this one would still find.
    db_.Prepare("auth_live_token",
                "SELECT user_id, session_id FROM auth_tokens WHERE digest = $1 AND kind = $2"
                " AND expires_at_ms > $3");
    // Checking and deleting in one statement means that of two callers with the same token just
    // one gets the row. An expired token does not match, so it stays until the cleanup.
    db_.Prepare("auth_take_token",
                "DELETE FROM auth_tokens WHERE digest = $1 AND kind = $2 AND expires_at_ms > $3"
                " RETURNING user_id, session_id");
    db_.Prepare("auth_remove_session", "DELETE FROM auth_tokens WHERE session_id = $1");
    db_.Prepare("auth_remove_expired_tokens", "DELETE FROM auth_tokens WHERE expires_at_ms <= $1");
    db_.Prepare("auth_remove_expired_links",
                "DELETE FROM auth_email_links WHERE expires_at_ms <= $1");
    db_.Prepare("auth_remove_expired_codes",
                "DELETE FROM auth_phone_codes WHERE expires_at_ms <= $1");
    db_.Prepare("auth_insert_link",
                "INSERT INTO auth_email_links (digest, user_id, expires_at_ms) VALUES ($1, $2, $3)");
    // Taken and spent in one statement, so two instances cannot both use one link.
    db_.Prepare("auth_take_link",
                "DELETE FROM auth_email_links WHERE digest = $1 RETURNING user_id, expires_at_ms");
    // Storing a code under an id already in use replaces the old one whole, including its expiry
    // and the tries left.
    db_.Prepare("auth_insert_code",
                "INSERT INTO auth_phone_codes (id_digest, phone, code_digest, expires_at_ms,"
                " tries_left) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (id_digest) DO UPDATE SET"
                " phone = EXCLUDED.phone, code_digest = EXCLUDED.code_digest,"
                " expires_at_ms = EXCLUDED.expires_at_ms, tries_left = EXCLUDED.tries_left");
    // The row lock keeps a second check of the same code waiting until the first transaction has
    // written its new count of tries, so two guesses cannot both spend the same try.
    db_.Prepare("auth_find_code",
                "SELECT phone, code_digest, expires_at_ms, tries_left FROM auth_phone_codes"
                " WHERE id_digest = $1 FOR UPDATE");
    db_.Prepare("auth_set_code_tries",
                "UPDATE auth_phone_codes SET tries_left = $2 WHERE id_digest = $1");
    db_.Prepare("auth_remove_code", "DELETE FROM auth_phone_codes WHERE id_digest = $1");
    db_.Prepare("auth_find_throttle",
                "SELECT count, window_start_ms, blocked_until_ms, last_at_ms FROM auth_throttles"
                " WHERE key = $1 FOR UPDATE");
    db_.Prepare("auth_put_throttle",
                "INSERT INTO auth_throttles (key, count, window_start_ms, blocked_until_ms,"
                " last_at_ms) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (key) DO UPDATE SET"
                " count = EXCLUDED.count, window_start_ms = EXCLUDED.window_start_ms,"
                " blocked_until_ms = EXCLUDED.blocked_until_ms, last_at_ms = EXCLUDED.last_at_ms");
    db_.Prepare("auth_remove_throttle", "DELETE FROM auth_throttles WHERE key = $1");
    // A missing row cannot be locked: it is made (empty) first.
    db_.Prepare("auth_ensure_throttle",
                "INSERT INTO auth_throttles (key, count, window_start_ms, blocked_until_ms,"
                " last_at_ms) VALUES ($1, 0, 0, 0, 0) ON CONFLICT (key) DO NOTHING");
    // Counts one event at time $2, with $3 as the quiet time after which counting starts over.
    // With a quiet time of 60000, a last event at 100000 and a count of 4, an event at 130000
    // gives 5, while one at 170000 is 70000 later and gives 1 with a new window. The count stops
    // at 1000. The final WHERE skips the whole update while the key is blocked, so last_at_ms
    // stays put and no row comes back.
    db_.Prepare("auth_raise_throttle",
                "INSERT INTO auth_throttles AS t (key, count, window_start_ms, blocked_until_ms,"
                " last_at_ms) VALUES ($1, 1, $2::bigint, 0, $2::bigint) ON CONFLICT (key) DO UPDATE"
                " SET count = CASE WHEN $2::bigint - t.last_at_ms > $3::bigint THEN 1"
                " ELSE LEAST(t.count + 1, 1000) END,"
                " window_start_ms = CASE WHEN $2::bigint - t.last_at_ms > $3::bigint THEN $2::bigint"
                " ELSE t.window_start_ms END,"
                " blocked_until_ms = CASE WHEN $2::bigint - t.last_at_ms > $3::bigint THEN 0"
                " ELSE t.blocked_until_ms END,"
                " last_at_ms = $2::bigint WHERE t.blocked_until_ms <= $2::bigint RETURNING t.count");
    db_.Prepare("auth_block_throttle",
                "UPDATE auth_throttles SET blocked_until_ms = $2 WHERE key = $1");
    // The right-hand sides read the old row, so count - 1 is the new count in both places. With a
    // threshold of 5, a count of 5 drops to 4 and the block is lifted; a count of 7 drops to 6 and
    // the block stays. The count > 0 condition keeps it from going negative.
    db_.Prepare("auth_lower_throttle",
                "UPDATE auth_throttles SET count = count - 1, blocked_until_ms = CASE WHEN"
                " count - 1 < $2::integer THEN 0 ELSE blocked_until_ms END WHERE key = $1 AND"
                " count > 0");
}

// False means that a row already there conflicts with the new one; nothing is written then.
// EmailKey must give the same key here as in AccountByEmail, or the account cannot be found by its
// address.
bool PostgresAuthTables::InsertAccount(const AuthAccount& account) {
    return db_.Run("auth_insert_account",
                   {account.userId, account.email, EmailKey(account.email), account.passwordHash,
                    account.displayName, account.phoneNumber, account.emailVerified ? "1" : "0"})
               .Changed() == 1;
}

bool PostgresAuthTables::HoldAccount(const std::string& userId) {
    return db_.Run("auth_hold_account", {userId}).Rows() == 1;
}

// The braces fill AuthAccount by position, so a change in the order of its fields needs the same
// change in the column list. Any nonzero email_verified counts as true.
std::optional<AuthAccount> PostgresAuthTables::FirstAccount(const char* statement,
                                                            const std::string& key) {
    const PostgresResult rows = db_.Run(statement, {key});
    if (rows.Rows() == 0) return std::nullopt;
    return AuthAccount{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2),
                       rows.Text(0, 3), rows.Text(0, 4), rows.Integer(0, 5) != 0};
}

std::optional<AuthAccount> PostgresAuthTables::AccountById(const std::string& userId) {
    return FirstAccount("auth_account_by_id", userId);
}

std::optional<AuthAccount> PostgresAuthTables::AccountByEmail(const std::string& email) {
    return FirstAccount("auth_account_by_email", EmailKey(email));
}

std::optional<AuthAccount> PostgresAuthTables::AccountByPhone(const std::string& phoneNumber) {
    return FirstAccount("auth_account_by_phone", phoneNumber);
}

void PostgresAuthTables::SetDisplayName(const std::string& userId, const std::string& name) {
    db_.Run("auth_set_name", {userId, name});
}

void PostgresAuthTables::SetEmailVerified(const std::string& userId) {
    db_.Run("auth_set_verified", {userId});
}

// Three separate statements: only a transaction of the caller makes them succeed or fail together.
// Tokens and links go first, so a failure partway does not leave them behind without their
// account.
void PostgresAuthTables::DeleteAccount(const std::string& userId) {
    db_.Run("auth_delete_account_tokens", {userId});
    db_.Run("auth_delete_account_links", {userId});
    db_.Run("auth_delete_account", {userId});
}

// The kind is stored as its enum number, so renumbering AuthTokenKind would change the meaning of
// rows already stored. The INSERT has no conflict clause: a refused duplicate raises StoreError.
void PostgresAuthTables::InsertToken(const std::string& digest, AuthTokenKind kind,
                                     const AuthTokenOwner& owner, std::int64_t expiresAtMs) {
    db_.Run("auth_insert_token", {digest, Number(static_cast<int>(kind)), owner.userId,
                                  owner.sessionId, Number(expiresAtMs)});
}

// Leaves the token in place, so it can be presented again until it expires; TakeToken is the
// variant that uses it up. A digest stored under another kind is not found.
std::optional<AuthTokenOwner> PostgresAuthTables::LiveToken(const std::string& digest,
                                                            AuthTokenKind kind,
                                                            std::int64_t nowMs) {
    const PostgresResult rows =
        db_.Run("auth_live_token", {digest, Number(static_cast<int>(kind)), Number(nowMs)});
    if (rows.Rows() == 0) return std::nullopt;
    return AuthTokenOwner{rows.Text(0, 0), rows.Text(0, 1)};
}

std::optional<AuthTokenOwner> PostgresAuthTables::TakeToken(const std::string& digest,
                                                            AuthTokenKind kind,
                                                            std::int64_t nowMs) {
    const PostgresResult rows =
        db_.Run("auth_take_token", {digest, Number(static_cast<int>(kind)), Number(nowMs)});
    if (rows.Rows() != 1) return std::nullopt;
    return AuthTokenOwner{rows.Text(0, 0), rows.Text(0, 1)};
}

// Deletes by session alone, whatever the kind, so all the tokens issued under one session id end
// together.
void PostgresAuthTables::RemoveSession(const std::string& sessionId) {
    db_.Run("auth_remove_session", {sessionId});
}

// The lookups of tokens and links check expiry themselves, so for them this only frees space and
// may run at any time.
void PostgresAuthTables::RemoveExpired(std::int64_t nowMs) {
    db_.Run("auth_remove_expired_tokens", {Number(nowMs)});
    db_.Run("auth_remove_expired_links", {Number(nowMs)});
    db_.Run("auth_remove_expired_codes", {Number(nowMs)});
}

void PostgresAuthTables::InsertEmailLink(const std::string& digest, const std::string& userId,
                                         std::int64_t expiresAtMs) {
    db_.Run("auth_insert_link", {digest, userId, Number(expiresAtMs)});
}

std::optional<std::string> PostgresAuthTables::TakeEmailLink(const std::string& digest,
                                                             std::int64_t nowMs) {
    // The row is deleted whether or not it has expired, so a late attempt uses the link up as
    // well. The expiry is therefore compared afterwards, on the returned value, and a link that
    // expires exactly at nowMs is refused.
    const PostgresResult rows = db_.Run("auth_take_link", {digest});
    if (rows.Rows() == 0 || rows.Integer(0, 1) <= nowMs) return std::nullopt;
    return rows.Text(0, 0);
}

void PostgresAuthTables::InsertPhoneCode(const std::string& idDigest, const PhoneCode& code) {
    db_.Run("auth_insert_code", {idDigest, code.phoneNumber, code.codeDigest,
                                 Number(code.expiresAtMs), Number(code.triesLeft)});
}

// Expiry is not checked here: the caller compares expiresAtMs and triesLeft itself, inside the
// transaction that holds the row.
std::optional<PhoneCode> PostgresAuthTables::FindPhoneCode(const std::string& idDigest) {
    const PostgresResult rows = db_.Run("auth_find_code", {idDigest});
    if (rows.Rows() == 0) return std::nullopt;
    return PhoneCode{rows.Text(0, 0), rows.Text(0, 1), rows.Integer(0, 2),
                     static_cast<int>(rows.Integer(0, 3))};
}

void PostgresAuthTables::SetPhoneCodeTries(const std::string& idDigest, int triesLeft) {
    db_.Run("auth_set_code_tries", {idDigest, Number(triesLeft)});
}

void PostgresAuthTables::RemovePhoneCode(const std::string& idDigest) {
    db_.Run("auth_remove_code", {idDigest});
}

// Creates the row before locking it, so a key seen for the first time gives a state of zeros, not
// an empty result. The row remains afterwards, until RemoveThrottle.
std::optional<ThrottleState> PostgresAuthTables::FindThrottle(const std::string& key) {
    db_.Run("auth_ensure_throttle", {key});
    const PostgresResult rows = db_.Run("auth_find_throttle", {key});
    if (rows.Rows() == 0) return std::nullopt;
    return ThrottleState{static_cast<int>(rows.Integer(0, 0)), rows.Integer(0, 1),
                         rows.Integer(0, 2), rows.Integer(0, 3)};
}

// Overwrites all four values, so a state read earlier should come from FindThrottle in the same
// transaction; otherwise a raise made in between is lost.
void PostgresAuthTables::PutThrottle(const std::string& key, const ThrottleState& state) {
    db_.Run("auth_put_throttle", {key, Number(state.count), Number(state.windowStartMs),
                                  Number(state.blockedUntilMs), Number(state.lastAtMs)});
}

void PostgresAuthTables::RemoveThrottle(const std::string& key) {
    db_.Run("auth_remove_throttle", {key});
}

std::optional<int> PostgresAuthTables::RaiseThrottle(const std::string& key, std::int64_t nowMs,
                                                    std::int64_t quietMs) {
    const PostgresResult rows = db_.Run("auth_raise_throttle", {key, Number(nowMs), Number(quietMs)});
    // No row means that the key is still blocked at nowMs and the event was not counted.
    if (rows.Rows() != 1) return std::nullopt;
    return static_cast<int>(rows.Integer(0, 0));
}

// A plain UPDATE: for a key without a row it does nothing, so the key has to be raised or stored
// first.
void PostgresAuthTables::BlockThrottle(const std::string& key, std::int64_t blockedUntilMs) {
    db_.Run("auth_block_throttle", {key, Number(blockedUntilMs)});
}

// Takes back one counted event, for example one that RaiseThrottle added. The window start and the
// time of the last event stay as they are.
void PostgresAuthTables::LowerThrottle(const std::string& key, int threshold) {
    db_.Run("auth_lower_throttle", {key, Number(threshold)});
}

}  // namespace server
