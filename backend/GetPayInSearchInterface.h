#pragma once

#include <string>

#include "backend/HttpInterface.h"

namespace engine {
class Scene;
}
class PayManager;
struct PayInReturn;

// The status query's receiver. A paid order (status 1) whose amount is a finite number of at
// least 0 is credited to the wallet once and stops being pending; a paid order with any other
// amount stops being pending with a log line and the balance unchanged. Other statuses and
// failures change nothing: the next round asks again.
class GetPayInSearchInterface : public HttpInterface {
public:
    // `orderId`: the gateway's order id the query asked for.
    explicit GetPayInSearchInterface(std::string orderId) : orderId_(std::move(orderId)) {}

    void Success(const std::string& result) override;
    void Fail(const Json& json) override;
    void UnknowError(const std::string& errorMsg) override;

private:
    void Paid(PayManager& pay, const PayInReturn& order);
    // To the wallet of the payment manager's scene.
    void Credit(const engine::Scene& scene, const std::string& amount);

    std::string orderId_;
};
