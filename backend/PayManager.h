#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "backend/HttpInterface.h"
#include "backend/PayInAnswer.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"

class BackendClient;
struct PayInReturn;

// Creates deposit orders at the backend and keeps the one pending order, whose status
// RepeatSearchPayInOrder then asks for every few seconds, until it is paid and credited,
// cancelled, given up by the player or unpaid for payWindowSeconds. What the player should
// know of it goes out as a message (OnShopMessageCB) for the shop's window.
//
// An order placed by a signed-in player carries their token (X-Player-Token): the backend then
// credits the paid order to their ledger itself, and the status reply says the new balance.
// An order without a player (a guest's, the deposit tool's) is credited to the session wallet,
// in whole coins (the amount rounded down).
class PayManager : public engine::Cloneable<PayManager> {
public:
    // The order creation's receiver: the reply's order becomes the pending one and its payment
    // page, when it has one, opens in the browser.
    class PayInStartReceiver : public HttpInterface {
    public:
        PayInStartReceiver(std::string merchantOrderId, PayManager* pay)
            : merchantOrderId_(std::move(merchantOrderId)), pay_(pay) {}
        void Success(const std::string& result) override;
        void Fail(const Json& json) override;
        void Unanswered(const std::string& errorMsg) override;

    private:
        std::string merchantOrderId_;
        PayManager* pay_;
    };

    // The order waiting for its payment.
    struct PendingOrder {
        std::string platformOrderId;
        std::string merchantOrderId;
        // As sent: the paid reply's Amount must be the same number.
        std::string amount;
        bool forPlayer = false;
        // Game time the order was made.
        float since = 0;
    };

    static constexpr const char* kWaitingText = "Waiting for payment\u2026";
    static constexpr const char* kCancelledText = "Payment cancelled";
    static constexpr const char* kStoppedText = "You stopped waiting for this payment.";
    static constexpr const char* kExpiredText =
        "No payment arrived within 15 minutes; the order is closed.";
    static constexpr const char* kMismatchText =
        "The payment service's answer does not match your order; nothing was credited.";

    // The "code" of a failure reply as a problem text for PayInAnswer.
    static std::string FailureProblem(const Json& json);
    // Two decimal amounts are the same number ("150" and "150.00").
    static bool SameAmount(const std::string& a, const std::string& b);
    // The whole coins of a decimal amount, rounded down; none when it is no such amount.
    static std::optional<int64_t> WholeCoins(const std::string& amount);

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

    // The client it is part of: orders go through its HTTP client.
    BackendClient* client = nullptr;
    std::string payInUrl = "/v1/payment/payin";
    MerchantFields merchant;
    float payWindowSeconds = 15 * 60;
    // The signed-in player's ID token for a new order; empty (or none) for no player.
    std::function<std::string()> playerToken;
    // Each answer to an order creation, after it was acted on.
    engine::CallbackList<const PayInAnswer&> OnPayInStartAnswerCB;
    // Each answer to a status query, after it was acted on (the credit made).
    engine::CallbackList<const PayInAnswer&> OnPayInSearchAnswerCB;
    // A message for the player about the order in hand.
    engine::CallbackList<const std::string&> OnShopMessageCB;
    // A paid order credited: the coins, and the balance after it when the ledger said it.
    engine::CallbackList<int64_t, std::optional<int64_t>> OnCreditedCB;
    // The wall clock that dates merchant order ids (tests set their own).
    std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };

    // The gateway's id of the pending order; empty when none is pending.
    const std::string& pendingOrderId() const;
    // Makes `id` the pending order (of `amount`, with no player); empty: none is pending.
    void SetPendingOrder(std::string id, std::string amount = "");
    const std::optional<PendingOrder>& pendingOrder() const { return pending_; }
    // The merchant order id of the last order created.
    const std::string& merchant_order_id() const { return merchantOrderId_; }

    // Creates an order for `amount` (decimal text, sent unchanged): a signed POST.
    void PayInStart(const std::string& amount);
    // 21 digits: the UTC time as yyyyMMddHHmmssfff and a random number from 1000 to 9998.
    std::string GenerateOrderId() const;
    // The player stops waiting: the order is no longer asked for.
    void StopWaiting();
    // Ends the pending order when its time is up; true when it did.
    bool ExpireIfDue(float now);

    // The status reply for `orderId` says it is paid. Checked against the order placed, then
    // credited once; false (and the order still pending) when the credit could not be made.
    bool Paid(const std::string& orderId, const PayInReturn& order,
              std::optional<int64_t> ledgerBalance);
    // The status reply for `orderId` says it was cancelled.
    void Cancelled(const std::string& orderId);

private:
    void Tell(const std::string& message);
    void EndPending(const std::string& message);

    std::optional<PendingOrder> pending_;
    std::string merchantOrderId_;
    std::string sentAmount_;
    bool sentForPlayer_ = false;
    std::set<std::string> creditedOrders_;
};
