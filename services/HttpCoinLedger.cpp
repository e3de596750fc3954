/*
 * Asks the coin ledger for the balance or posts an entry to it, over one serial queue of HTTP
 * calls. Balance and Post differ in method, path and body; Queue makes the pending request,
 * returns it to the caller and leaves a second reference with the call. Poll moves the queue on,
 * and Answer settles the request as finished, refused or unreachable.
 */
#include "services/HttpCoinLedger.h"

#include <utility>

#include "services/BackendReply.h"
#include "services/HttpRequest.h"

namespace {

// A ledger reply is a few members; anything longer is not one.
constexpr size_t kMaxReplyBytes = 64 * 1024;

}  // namespace

HttpCoinLedger::HttpCoinLedger(std::string baseUrl, IdTokenSource idToken,
                               std::shared_ptr<HttpTransport> transport)
    : calls_(std::move(baseUrl), std::move(idToken), std::move(transport)) {}

std::shared_ptr<LedgerRequest> HttpCoinLedger::Balance() {
    return Queue(HttpRequest::Method::Get, "/v1/ledger", "");
}

std::shared_ptr<LedgerRequest> HttpCoinLedger::Post(const LedgerEntry& entry) {
    return Queue(HttpRequest::Method::Post, "/v1/ledger/entries", WriteJson(entry.ToJson()));
}

std::shared_ptr<LedgerRequest> HttpCoinLedger::Queue(HttpRequest::Method method, std::string path,
                                                     std::string body) {
    // The callbacks capture this pointer and not `this`, which works because Answer is static.
    auto request = std::make_shared<LedgerRequest>();
    calls_.Add(
        method, std::move(path), std::move(body),
        [request](const HttpRequest& http) { Answer(*request, http); },
        [request] { request->FailUnreachable("nobody is signed in to the coin ledger"); });
    return request;
}

void HttpCoinLedger::Poll() { calls_.Poll(); }

void HttpCoinLedger::Answer(LedgerRequest& request, const HttpRequest& http) {
    const BackendReply reply = BackendReply::Read(http, kMaxReplyBytes, "the coin ledger");
    if (reply.kind == BackendReply::Kind::Unreachable) {
        request.FailUnreachable(reply.error);
        return;
    }
    if (reply.kind == BackendReply::Kind::Refused) {
        request.Refuse(reply.code, reply.error);
        return;
    }
    const Json* balance = reply.Member("balance");
    if (!balance || !balance->is_number_integer()) {
        // A reply that was accepted but has no usable balance counts as unreachable, not refused:
        // the ledger gave no refusal code to pass on. A balance of 120.5 ends here too.
        request.FailUnreachable("the coin ledger's reply has no whole-number balance");
        return;
    }
    // A missing or non-boolean `applied` reads as false, so {"balance":120} finishes with 120 and
    // false.
    const Json* applied = reply.Member("applied");
    request.Finish(balance->get<int64_t>(), applied && applied->is_boolean() && applied->get<bool>());
}
