/*
 * Creates deposit orders and takes in the replies. PayInStart makes a new merchant order id and
 * sends it with the amount and merchant fields; GetPayInStartInterface receives the answer and
 * makes the order's id the pending one. The receiver holds no pointer to the manager but looks the
 * singleton up when the reply arrives, so it copes with a manager that is gone by then. Success,
 * failure and transport error all end in OnPayInStartAnswerCB.
 */
#include "backend/PayManager.h"

#include <time.h>

#include <cstdio>
#include <memory>
#include <random>

#include "backend/LenientJson.h"
#include "backend/PayInReturn.h"
#include "backend/ReturnDataPell.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/UrlOpener.h"

namespace {

// Seeded once: a generator seeded from the clock at each call would repeat its number within
// the same millisecond and so hand out the same order id twice.
int RandomSuffix() {
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are included, so the suffix has four digits in every case.
    return std::uniform_int_distribution<int>(1000, 9998)(generator);
}

}  // namespace

std::string PayManager::GenerateOrderId() const {
    using namespace std::chrono;
    const system_clock::time_point now = utcNow();
    const time_t seconds = system_clock::to_time_t(now);
    const auto millis =
        duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    tm utc{};
    // UTC keeps the id independent of the device's time zone, and gmtime_r writes to the local
    // `utc` instead of a shared buffer.
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm counts years from 1900 and months from 0, hence the two additions. At 07:08:09.045 with
    // the suffix 1234 the id ends in 0708090451234; the zero padding keeps each part at its fixed
    // width.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d%04d", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis < 0 ? millis + 1000 : millis), RandomSuffix());
    return text;
}

void PayManager::PayInStart(const std::string& amount) {
    // Each call replaces the previous id, so merchant_order_id() tells of the latest attempt only.
    merchantOrderId_ = GenerateOrderId();
    UtilJsonHttp::Parameters paramers = UtilJsonHttp::Parameters::object();
    paramers["merchant_order_id"] = merchantOrderId_;
    paramers["amount"] = amount;
    paramers["commodity_name"] = merchant.commodity_name;
    paramers["commodity_desc"] = merchant.commodity_desc;
    paramers["merchant_user_id"] = merchant.merchant_user_id;
    paramers["merchant_username"] = merchant.merchant_username;
    paramers["merchant_user_email"] = merchant.merchant_user_email;
    paramers["merchant_user_addr"] = merchant.merchant_user_addr;
    paramers["merchant_user_phone"] = merchant.merchant_user_phone;
    paramers["pay_code"] = merchant.pay_code;
    UtilJsonHttp* http = engine::Singleton<UtilJsonHttp>::Instance();
    if (!http) return;
    http->SendPostRequestWithParamAuthorizationTokenWithSignPell(
        payInUrl, std::move(paramers), std::make_shared<GetPayInStartInterface>());
}

bool PayManager::MarkCredited(const std::string& orderId) {
    // insert reports whether the id was new, so the check and the record are one step.
    return creditedOrders_.insert(orderId).second;
}

void PayManager::GetPayInStartInterface::Success(const std::string& result) {
    const auto reply =
        ReturnDataPell<PayInReturn>::FromJson(lenient::ParseReply(result));
    PayManager* pay = engine::Singleton<PayManager>::Instance();
    // pageOpened and problem are placeholders here; the lines below fill them in before the
    // callbacks see the answer.
    PayInAnswer answer{reply.data, reply.has_page, reply.page_url, false, ""};
    if (reply.data && pay) {
        // From here on RepeatSearchPayInOrder asks for this order, and an id that was pending
        // before is overwritten. An order without an Id leaves nothing pending, because an empty
        // id means none.
        pay->SetPlatform_order_id(reply.data->Id);
        if (reply.has_page) answer.pageOpened = engine::UrlOpener::OpenURL(reply.page_url);
    }
    engine::Log::Info("GetPayInStartInterface=" +
                      engine::LogQuote(reply.data ? reply.data->ToText() : "{}") +
                      " has_page=" + (reply.has_page ? "true" : "false"));
    if (!reply.data) answer.problem = "the reply has no order";
    // Comes last, so callbacks find the pending id set and the page already tried.
    if (pay) pay->OnPayInStartAnswerCB.Invoke(answer);
}

// A refused creation leaves an order that was already pending as it is.
void PayManager::GetPayInStartInterface::Fail(const Json& json) {
    if (PayManager* pay = engine::Singleton<PayManager>::Instance())
        pay->OnPayInStartAnswerCB.Invoke(PayInAnswer{{}, false, "", false, FailureProblem(json)});
}

void PayManager::GetPayInStartInterface::UnknowError(const std::string& errorMsg) {
    engine::Log::Error("GetUserInfoInterface UnknowError=" + engine::LogQuote(errorMsg));
    if (PayManager* pay = engine::Singleton<PayManager>::Instance())
        pay->OnPayInStartAnswerCB.Invoke(PayInAnswer{{}, false, "", false, errorMsg});
}

std::string PayManager::FailureProblem(const Json& json) {
    // Read as text, so a numeric code works too: 400 with the message "bad" gives "failure code
    // 400: bad". Without a readable code the text says "none".
    std::string code = "none";
    std::string message;
    lenient::Read(json, "code", code);
    lenient::Read(json, "message", message);
    return "failure code " + code + (message.empty() ? "" : ": " + message);
}
