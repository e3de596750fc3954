#include "services/HttpCoinLedger.h"

#include <limits>
#include <utility>

#include "services/HttpCurlTransport.h"
#include "services/HttpTransport.h"

namespace {

// A ledger reply is a few members; anything longer is not one.
constexpr size_t kMaxReplyBytes = 64 * 1024;

}  // namespace

HttpCoinLedger::HttpCoinLedger(std::string baseUrl, IdTokenSource idToken,
                               std::shared_ptr<HttpTransport> transport)
    : baseUrl_(std::move(baseUrl)), idToken_(std::move(idToken)),
      transport_(transport ? std::move(transport) : std::make_shared<HttpCurlTransport>()) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

HttpCoinLedger::~HttpCoinLedger() = default;

std::shared_ptr<LedgerRequest> HttpCoinLedger::Balance() {
    auto request = std::make_shared<LedgerRequest>();
    calls_.push_back({request, false, "", nullptr});
    return request;
}

std::shared_ptr<LedgerRequest> HttpCoinLedger::Post(const LedgerEntry& entry) {
    auto request = std::make_shared<LedgerRequest>();
    calls_.push_back({request, true, WriteJson(entry.ToJson()), nullptr});
    return request;
}

bool HttpCoinLedger::SendFront() {
    Call& call = calls_.front();
    const std::string idToken = idToken_ ? idToken_() : "";
    if (idToken.empty()) {
        call.request->FailUnreachable("nobody is signed in to the coin ledger");
        return false;
    }
    call.http = transport_->Send(
        call.post ? HttpRequest::Method::Post : HttpRequest::Method::Get,
        baseUrl_ + (call.post ? "/v1/ledger/entries" : "/v1/ledger"),
        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + idToken}}, call.body);
    return true;
}

void HttpCoinLedger::Poll() {
    transport_->Poll();
    while (!calls_.empty()) {
        Call& front = calls_.front();
        if (!front.http) {
            if (SendFront()) break;
            calls_.pop_front();
            continue;
        }
        if (!front.http->IsDone()) break;
        Answer(*front.request, *front.http);
        calls_.pop_front();
    }
}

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
