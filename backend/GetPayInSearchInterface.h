#pragma once

#include <string>

#include "backend/HttpInterface.h"

// The status query's receiver. A paid order (status 1) goes to PayManager::Paid, which checks it
// against the order placed and credits it once; a cancelled one (status 2) ends the polling.
// Other statuses and failures change nothing: the next round asks again.
class GetPayInSearchInterface : public HttpInterface {
public:
    static constexpr int32_t kStatusCancelled = 2;

    // `orderId`: the gateway's order id the query asked for.
    explicit GetPayInSearchInterface(std::string orderId) : orderId_(std::move(orderId)) {}

    void Success(const std::string& result) override;
    void Fail(const Json& json) override;
    void UnknowError(const std::string& errorMsg) override;

private:
    std::string orderId_;
};
