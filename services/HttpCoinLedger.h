#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/ICoinLedger.h"
#include "services/SerialHttpCalls.h"

class HttpRequest;
class HttpTransport;

// The coin ledger of gin-server (GET /v1/ledger, POST /v1/ledger/entries, docs/SERVER.md), for
// the signed-in player whose ID token each request carries. One request is on the wire at a
// time, in the order they were made, so entries reach the ledger in the order the game made them.
class HttpCoinLedger : public ICoinLedger {
public:
    using IdTokenSource = std::function<std::string()>;

    // A transport of its own when none is given (the transport's time-outs bound every call).
    HttpCoinLedger(std::string baseUrl, IdTokenSource idToken,
                   std::shared_ptr<HttpTransport> transport = nullptr);

    std::shared_ptr<LedgerRequest> Balance() override;
    std::shared_ptr<LedgerRequest> Post(const LedgerEntry& entry) override;
    void Poll() override;

    // A reply of the ledger, read into `request`.
    static void Answer(LedgerRequest& request, const HttpRequest& http);

private:
    std::shared_ptr<LedgerRequest> Queue(HttpRequest::Method method, std::string path,
                                         std::string body);

    SerialHttpCalls calls_;
};
