/*
 * Serves a signed-in player's JSON records over HTTP, one GET and one POST on the same path
 * pattern. Both handlers first go through AllowedPath, which turns the bearer token and the URL
 * into a checked path and its owner's id, or writes the refusal itself. A read then fetches the
 * stored text. A write checks the body before it opens a transaction, in which it holds the
 * account, measures its usage and stores or removes the record.
 */
#include "server/CloudService.h"

#include <nlohmann/json.hpp>

#include "engine/LogQuote.h"
#include "server/AuthReply.h"
#include "server/JsonReply.h"
#include "server/LedgerBook.h"
#include "server/ServerRouter.h"
#include "services/CloudPath.h"

namespace server {

namespace {

using Json = AuthReply::Json;

constexpr const char* kPattern = "/v1/cloud/(.+)";
constexpr const char* kLogPath = "/v1/cloud/*";

// "a/b/c" as a checked path: the same key rules as the game's client.
CloudPath ParsePath(const std::string& text) {
    // Keys are appended without a check here, so the caller must ask IsValid() before using the
    // result. "a/b" gives "a" with start moving to 2, then "b". "a/" ends with an empty key, as
    // start then equals the length, which substr still accepts.
    CloudPath path = CloudPath::Root();
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        // With no slash left, slash - start is a huge count, which substr cuts to the end of the
        // text.
        path = path.Child(std::string_view(text).substr(start, slash - start));
        if (slash == std::string::npos) return path;
        start = slash + 1;
    }
}

}  // namespace

void CloudService::Mount(ServerRouter& router) {
    // The handlers capture this, so the service must outlive the routes.
    router.Get(kPattern, kLogPath, [this](const auto& req, auto& res) { Read(req, res); });
    router.Post(kPattern, kLogPath, [this](const auto& req, auto& res) { Write(req, res); });
}

// On nullopt the refusal is already in `res`, so a caller must return without writing another
// reply.
std::optional<std::pair<std::string, std::string>> CloudService::AllowedPath(
    const httplib::Request& req, httplib::Response& res) {
    std::optional<AuthTokenOwner> owner;
    context_.store.InReadTransaction([&](StoreTransaction& tx) {
        owner = kit_.sessions.Authorize(tx.Auth(), req.get_header_value("Authorization"),
                                        context_.NowMs());
    });
    if (!owner) {
        AuthReply::Refuse(res, AuthErrorCode::InvalidSession,
                          "no live ID token in the Authorization header");
        return std::nullopt;
    }
    const CloudPath path = ParsePath(req.matches[1].str());
    if (!path.IsValid()) {
        AuthReply::Refuse(res, AuthErrorCode::InvalidRequest, path.error());
        return std::nullopt;
    }
    // The size test comes first because a one-key path has no keys()[1]. For user "u1",
    // "Rummy_Data/u1/x" passes and "Rummy_Data/u2" is refused; the first key is not restricted
    // here.
    if (path.keys().size() < 2 || path.keys()[1] != owner->userId) {
        AuthReply::Refuse(res, AuthErrorCode::PermissionDenied,
                          "a player reaches only the paths under their own user id");
        return std::nullopt;
    }
    return std::make_pair(path.ToString(), owner->userId);
}

void CloudService::Read(const httplib::Request& req, httplib::Response& res) {
    const auto allowed = AllowedPath(req, res);
    if (!allowed) return;
    std::optional<std::string> stored;
    context_.store.InReadTransaction(
        [&](StoreTransaction& tx) { stored = tx.CloudRecords().Read(allowed->first); });
    // A missing record is a normal answer, not an error. A found one travels as a string holding
    // JSON text, so the client parses it a second time.
    if (!stored) return AuthReply::Ok(res, Json{{"found", false}});
    AuthReply::Ok(res, Json{{"found", true}, {"json", *stored}});
}

void CloudService::Write(const httplib::Request& req, httplib::Response& res) {
    const auto allowed = AllowedPath(req, res);
    if (!allowed) return;
    const auto parsed =
        nlohmann::ordered_json::parse(req.body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded())
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest, "the body is not JSON");
    // Looks at the raw body, since the parsed value no longer shows a repeated member.
    if (const auto repeated = JsonReply::RepeatedKey(req.body))
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest,
                                 "the body repeats the member " + engine::LogQuote(*repeated));
    // The player's record shows the ledger's balance, so it must have a place for it.
    const bool isRecord = allowed->first == LedgerBook::RecordPath(allowed->second);
    // Null passes because it asks for removal.
    if (isRecord && !parsed.is_object() && !parsed.is_null())
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest,
                                 "a player's record must be a JSON object");
    bool accountGone = false;
    bool full = false;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        // The account is checked in the write's own transaction, so a deletion running beside
        // it never leaves a record without its account.
        if (!tx.Auth().HoldAccount(allowed->second)) {
            accountGone = true;
            return;
        }
        // A removal skips the limits, so a full account can still free space. The replaced record
        // is left out of the usage: at a limit of 10, rewriting one of 10 counts 9 + 1 and fits,
        // while a new one counts 10 + 1 and is refused. The hold on the account keeps these totals
        // true until the commit.
        if (!parsed.is_null()) {
            const auto usage = tx.CloudRecords().UsageOf(allowed->second, allowed->first);
            full = usage.records + 1 > kit_.options.maxRecordsPerAccount ||
                   usage.bytes + static_cast<std::int64_t>(req.body.size()) >
                       kit_.options.maxRecordBytesPerAccount;
            if (full) return;
        }
        // Stored as it came, byte for byte, but for the balance in a player's record; JSON null
        // removes what is there.
        if (parsed.is_null())
            tx.CloudRecords().Remove(allowed->first);
        else if (isRecord)
            tx.CloudRecords().Write(
                allowed->first, allowed->second,
                LedgerBook(context_).RecordToStore(tx, allowed->second, parsed));
        else
            tx.CloudRecords().Write(allowed->first, allowed->second, req.body);
    });
    // Both flags are set before anything is stored, so a refused write changes no record.
    if (accountGone)
        return AuthReply::Refuse(res, AuthErrorCode::InvalidSession, "the account was deleted");
    if (full)
        return AuthReply::Refuse(res, AuthErrorCode::StorageFull,
                                 "an account keeps at most " +
                                     std::to_string(kit_.options.maxRecordsPerAccount) +
                                     " records and " +
                                     std::to_string(kit_.options.maxRecordBytesPerAccount) +
                                     " bytes in all");
    AuthReply::Ok(res);
}

}  // namespace server
