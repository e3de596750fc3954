/*
 * Acts on the answer to one status query and then reports it. Success hands a paid order to
 * PayManager::Paid and a cancelled one to Cancelled, then tells the listeners; Fail and Unanswered
 * only tell them, so the pending order stays as it was.
 */
#include "backend/PayInStatusReceiver.h"

#include <cstdint>
#include <optional>

#include "backend/LenientJson.h"
#include "backend/PayInReturn.h"
#include "backend/PayManager.h"
#include "backend/ReturnDataPell.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "services/LogExcerpt.h"

namespace {

// The ledger's balance after a paid order of a player: the reply's "balance" (or its order's),
// when it is a whole number.
std::optional<int64_t> LedgerBalanceOf(const Json& reply) {
    // The top level wins over "data". Only JSON integers count: 250 is taken, while 250.0 or "250"
    // gives none, and Paid then leaves a signed-in player's order pending.
    const Json* balance = lenient::Member(reply, "balance");
    if (!balance) {
        const Json* data = lenient::Member(reply, "data");
        if (data && data->is_object()) balance = lenient::Member(*data, "balance");
    }
    if (!balance || !balance->is_number_integer()) return std::nullopt;
    return balance->get<int64_t>();
}

}  // namespace

void PayInStatusReceiver::Success(const std::string& result) {
    const Json parsed = lenient::ParseReply(result);
    // `parsed` is kept beside the record because LedgerBalanceOf looks for the balance in the raw
    // JSON.
    const auto reply = ReturnDataPell<PayInReturn>::FromJson(parsed);
    engine::Log::Info("Success GetPayInSearchInterface!" +
                      LogExcerpt::SizeAndBeginning(reply.data ? reply.data->ToText() : "{}"));
    PayManager* pay = pay_;
    if (!pay) return;
    if (reply.data && reply.data->Status == PayInReturn::kStatusPaid) {
        engine::Log::Info(engine::LogQuote(orderId_) + " order success and add amont = " +
                          engine::LogQuote(reply.data->Amount));
        pay->Paid(orderId_, *reply.data, LedgerBalanceOf(parsed));
    } else if (reply.data && reply.data->Status == kStatusCancelled) {
        pay->Cancelled(orderId_);
    }
    // Comes after Paid or Cancelled so that listeners see the state already updated. `problem`
    // only tells whether an order was in the reply, not whether Paid credited it.
    pay->OnPayInSearchAnswerCB.Invoke(PayInAnswer{reply.data, reply.has_page, reply.page_url,
                                                  false,
                                                  reply.data ? "" : "the reply has no order"});
}

void PayInStatusReceiver::Fail(const Json& json) {
    if (PayManager* pay = pay_)
        pay->OnPayInSearchAnswerCB.Invoke(
            PayInAnswer{{}, false, "", false, PayManager::FailureProblem(json)});
}

// The client's own line says what failed; asked again at the next round.
void PayInStatusReceiver::Unanswered(const std::string& errorMsg) {
    if (PayManager* pay = pay_)
        pay->OnPayInSearchAnswerCB.Invoke(PayInAnswer{{}, false, "", false, errorMsg});
}
