#pragma once

#include <string>

#include "backend/HttpInterface.h"

class PayManager;

// The status query's receiver. A paid order (status 1) goes to PayManager::Paid, which checks it
// against the order placed and credits it once; a cancelled one (status 2) ends the polling.
// Other statuses and failures change nothing: the next round asks again.
class PayInStatusReceiver : public HttpInterface {
public:
    static constexpr int32_t kStatusCancelled = 2;

    // `orderId`: the gateway's order id the query asked for; `pay` hears the answer.
    PayInStatusReceiver(std::string orderId, PayManager* pay)
        : orderId_(std::move(orderId)), pay_(pay) {}

    void Success(const std::string& result) override;
    void Fail(const Json& json) override;
    void Unanswered(const std::string& errorMsg) override;

private:
    std::string orderId_;
    PayManager* pay_;
};
