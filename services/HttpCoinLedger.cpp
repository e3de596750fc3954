#include "services/HttpCoinLedger.h"

#include <limits>
#include <utility>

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
    auto request = std::make_shared<LedgerRequest>();
    calls_.Add(
        method, std::move(path), std::move(body),
        [request](const HttpRequest& http) { Answer(*request, http); },
        [request] { request->FailUnreachable("nobody is signed in to the coin ledger"); });
    return request;
}

void HttpCoinLedger::Poll() { calls_.Poll(); }

void HttpCoinLedger::Answer(LedgerRequest& request, const HttpRequest& http) {
    if (http.failed()) {
        request.FailUnreachable("the coin ledger could not be reached: " + http.error());
        return;
    }
    const JsonParse parsed = ParseJson(http.responseBody(), kMaxReplyBytes);
    const Json* reply = parsed.ok() && parsed.value->is_object() ? &*parsed.value : nullptr;
    const auto member = [reply](const char* name) -> const Json* {
        const auto found = reply->find(name);
        return found == reply->end() ? nullptr : &*found;
    };
    const Json* code = reply ? member("code") : nullptr;
    if (!code || !code->is_number_integer()) {
        request.FailUnreachable("the coin ledger's reply could not be read");
        return;
    }
    if (code->get<int64_t>() != 0) {
        const Json* message = member("message");
        const int value = code->get<int64_t>() > std::numeric_limits<int>::max()
                              ? -1
                              : static_cast<int>(code->get<int64_t>());
        request.Refuse(value, "the coin ledger refused (code " + std::to_string(value) + "): " +
                                  (message && message->is_string() ? message->get<std::string>()
                                                                   : std::string("no reason")));
        return;
    }
    const Json* balance = member("balance");
    if (!balance || !balance->is_number_integer()) {
        request.FailUnreachable("the coin ledger's reply has no whole-number balance");
        return;
    }
    const Json* applied = member("applied");
    request.Finish(balance->get<int64_t>(), applied && applied->is_boolean() && applied->get<bool>());
}
