#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "backend/HttpInterface.h"
#include "backend/PayInAnswer.h"
#include "engine/CallbackList.h"
#include "engine/Singleton.h"

// Creates deposit orders at the backend and keeps the one pending order, whose status
// RepeatSearchPayInOrder then asks for every few seconds.
class PayManager : public engine::Cloneable<PayManager, engine::Singleton<PayManager>> {
public:
    // The order creation's receiver: the reply's order becomes the pending one and its payment
    // page, when it has one, opens in the browser.
    class GetPayInStartInterface : public HttpInterface {
    public:
        void Success(const std::string& result) override;
        void Fail(const Json& json) override;
        void UnknowError(const std::string& errorMsg) override;
    };

    // The "code" of a failure reply as a problem text for PayInAnswer.
    static std::string FailureProblem(const Json& json);

    // The fixed merchant fields sent with every order (settings; not the player's record).
    struct MerchantFields {
        std::string commodity_name = "Game Test";
        std::string commodity_desc = "Game Test";
        std::string merchant_user_id = "888";
        std::string merchant_username = "888";
        std::string merchant_user_email = "player@example.com";
        std::string merchant_user_addr = "888";
        std::string merchant_user_phone = "123456789";
        std::string pay_code = "WALLET";
    };

    std::string payInUrl = "/v1/payment/payin";
    MerchantFields merchant;
    // Each answer to an order creation, after it was acted on.
    engine::CallbackList<const PayInAnswer&> OnPayInStartAnswerCB;
    // Each answer to a status query, after it was acted on (the credit made).
    engine::CallbackList<const PayInAnswer&> OnPayInSearchAnswerCB;
    // The wall clock that dates merchant order ids (tests set their own).
    std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };

    // The gateway's id of the pending order; empty when none is pending.
    const std::string& platform_order_id() const { return platformOrderId_; }
    void SetPlatform_order_id(std::string id) { platformOrderId_ = std::move(id); }
    // The merchant order id of the last order created.
    const std::string& merchant_order_id() const { return merchantOrderId_; }

    // Creates an order for `amount` (decimal text, sent unchanged): a signed POST.
    void PayInStart(const std::string& amount);
    // 21 digits: the UTC time as yyyyMMddHHmmssfff and a random number from 1000 to 9998.
    std::string GenerateOrderId() const;

    // A paid order is credited once: true the first time for an order id, false after.
    bool MarkCredited(const std::string& orderId);

private:
    std::string platformOrderId_;
    std::string merchantOrderId_;
    std::set<std::string> creditedOrders_;
};
