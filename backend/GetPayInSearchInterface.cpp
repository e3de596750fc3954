/*
 * Handles the reply to a search for a pay-in order and credits the wallet when the order is paid.
 * Success passes a paid order through Paid, which rules out a second credit, and then Credit,
 * which checks the amount. Success, Fail and UnknowError all finish by invoking the same
 * PayManager callback, so a listener gets its answer in one form whatever the outcome.
 */
#include "backend/GetPayInSearchInterface.h"

#include <optional>

#include "account/CoinText.h"
#include "account/StatsGold.h"
#include "backend/LenientJson.h"
#include "backend/PayInReturn.h"
#include "backend/PayManager.h"
#include "backend/ReturnDataPell.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Scene.h"

void GetPayInSearchInterface::Success(const std::string& result) {
    const auto reply =
        ReturnDataPell<PayInReturn>::FromJson(lenient::ParseReply(result));
    engine::Log::Info("Success GetPayInSearchInterface!" +
                      engine::LogQuote(reply.data ? reply.data->ToText() : "{}"));
    PayManager* pay = engine::Singleton<PayManager>::Instance();
    // Without a PayManager there is no record of credited orders, so nothing is credited and
    // nobody is told.
    if (!pay) return;
    // Credits before the callback below, so listeners run after the wallet has been dealt with.
    if (reply.data && reply.data->Status == PayInReturn::kStatusPaid) Paid(*pay, *reply.data);
    pay->OnPayInSearchAnswerCB.Invoke(PayInAnswer{reply.data, reply.has_page, reply.page_url,
                                                  false,
                                                  reply.data ? "" : "the reply has no order"});
}

void GetPayInSearchInterface::Paid(PayManager& pay, const PayInReturn& order) {
    engine::Log::Info(engine::LogQuote(orderId_) + " order success and add amont = " +
                      engine::LogQuote(order.Amount));
    // A reply for an order that a newer one has replaced still credits what was paid, but
    // leaves the newer order pending.
    if (pay.platform_order_id() == orderId_) pay.SetPlatform_order_id("");
    // Marked before the money is added: if two searches for one order both come back as paid, the
    // first continues and the second stops here.
    if (!pay.MarkCredited(orderId_)) {
        engine::Log::Info("GetPayInSearchInterface: order " + engine::LogQuote(orderId_) +
                          " was credited before; nothing is added");
        return;
    }
    Credit(pay.scene(), order.Amount);
}

void GetPayInSearchInterface::Credit(const engine::Scene& scene, const std::string& amount) {
    const std::optional<float> value = CoinText::ParseFloat(amount);
    // Zero passes this test; only unreadable and negative amounts are turned away.
    if (!value || *value < 0) {
        engine::Log::Error("GetPayInSearchInterface: the paid amount " + engine::LogQuote(amount) +
                           " is not a finite number of at least 0 (format error); the balance "
                           "is unchanged");
        return;
    }
    if (StatsGold* wallet = StatsGold::InScene(scene)) {
        // The wallet gets the original text; the parsed number serves only for the check above.
        wallet->addAmount(amount);
    } else {
        engine::Log::Error("GetPayInSearchInterface: there is no wallet in the scene");
    }
}

// The answer carries no order, only the problem text drawn from the reply.
void GetPayInSearchInterface::Fail(const Json& json) {
    if (PayManager* pay = engine::Singleton<PayManager>::Instance())
        pay->OnPayInSearchAnswerCB.Invoke(
            PayInAnswer{{}, false, "", false, PayManager::FailureProblem(json)});
}

void GetPayInSearchInterface::UnknowError(const std::string& errorMsg) {
    engine::Log::Error("GetUserInfoInterface UnknowError=" + engine::LogQuote(errorMsg));
    if (PayManager* pay = engine::Singleton<PayManager>::Instance())
        pay->OnPayInSearchAnswerCB.Invoke(PayInAnswer{{}, false, "", false, errorMsg});
}
