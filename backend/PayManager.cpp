/*
 * Carries a deposit from its creation to its credit, with at most one order pending at a time.
 * PayInStart notes what is sent and posts it; its receiver turns a matching reply into pending_,
 * which keeps the amount, the player flag and the start time for later checks. From there Paid,
 * Cancelled, StopWaiting or ExpireIfDue ends the order. Paid compares the reply with what was
 * placed before crediting, and creditedOrders_ keeps a repeated paid reply from crediting twice.
 */
#include "backend/PayManager.h"

#include <time.h>

#include <algorithm>

#include <cstdio>
#include <memory>
#include <random>

#include "account/CoinAccount.h"
#include "account/StatsGold.h"
#include "backend/BackendClient.h"
#include "backend/LenientJson.h"
#include "backend/PayInReturn.h"
#include "backend/ReturnDataPell.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Scene.h"
#include "engine/UrlOpener.h"
#include "services/LogExcerpt.h"

namespace {

// Seeded once: a generator seeded from the clock at each call would repeat its number within
// the same millisecond and so hand out the same order id twice.
int RandomSuffix() {
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, so the number has four digits and the id keeps its length.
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
    gmtime_r(&seconds, &utc);
    char text[64];
    // A clock set before 1970 gives a negative remainder; adding 1000 turns -250 into 750, so the
    // field stays three digits without a sign.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d%04d", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis < 0 ? millis + 1000 : millis), RandomSuffix());
    return text;
}

// The reference points into pending_ while an order is pending, so a caller that needs the id
// after the order may have ended must copy it. The static empty string gives the other case
// something lasting to refer to.
const std::string& PayManager::pendingOrderId() const {
    static const std::string none;
    return pending_ ? pending_->platformOrderId : none;
}

// The order counts as placed without a player, so Paid credits it to the session wallet. With the
// default empty `amount` no paid reply can match, since SameAmount refuses an empty text.
void PayManager::SetPendingOrder(std::string id, std::string amount) {
    if (id.empty()) {
        pending_.reset();
        return;
    }
    pending_ = PendingOrder{std::move(id), merchantOrderId_, std::move(amount), false,
                            static_cast<float>(scene().clock().time())};
}

// The id, amount and player flag are noted before the request goes out, because the reply's
// receiver builds the pending order from them rather than from what the backend echoes. An order
// already pending stays so until that reply replaces it.
void PayManager::PayInStart(const std::string& amount) {
    merchantOrderId_ = GenerateOrderId();
    sentAmount_ = amount;
    UtilJsonHttp::Parameters parameters = UtilJsonHttp::Parameters::object();
    parameters["merchant_order_id"] = merchantOrderId_;
    parameters["amount"] = amount;
    parameters["commodity_name"] = merchant.commodity_name;
    parameters["commodity_desc"] = merchant.commodity_desc;
    parameters["merchant_user_id"] = merchant.merchant_user_id;
    parameters["merchant_username"] = merchant.merchant_username;
    parameters["merchant_user_email"] = merchant.merchant_user_email;
    parameters["merchant_user_addr"] = merchant.merchant_user_addr;
    parameters["merchant_user_phone"] = merchant.merchant_user_phone;
    parameters["pay_code"] = merchant.pay_code;
    UtilJsonHttp::Headers extra;
    const std::string token = playerToken ? playerToken() : "";
    sentForPlayer_ = !token.empty();
    if (sentForPlayer_) extra.push_back({"X-Player-Token", token});
    auto receiver = std::make_shared<PayInStartReceiver>(merchantOrderId_, this);
    UtilJsonHttp* http = client ? client->http : nullptr;
    if (!http) {
        // Called directly so that listeners of OnPayInStartAnswerCB still get an answer when
        // nothing can be sent.
        receiver->Unanswered("there is no backend client");
        return;
    }
    http->SendSignedPost(payInUrl, std::move(parameters),
                                                                 receiver, std::move(extra));
}

void PayManager::Tell(const std::string& message) { OnShopMessageCB.Invoke(message); }

// Clears the order before the message goes out, so a listener that looks at pendingOrder() finds
// none.
void PayManager::EndPending(const std::string& message) {
    pending_.reset();
    Tell(message);
}

void PayManager::StopWaiting() {
    if (!pending_) return;
    engine::Log::Info("The player stopped waiting for order " +
                      engine::LogQuote(pending_->platformOrderId));
    EndPending(kStoppedText);
}

// `now` must come from the same scene clock as `since`. With the default window of 900 seconds, an
// order made at 100 ends at the first call with `now` at 1000 or later.
bool PayManager::ExpireIfDue(float now) {
    if (!pending_ || now - pending_->since < payWindowSeconds) return false;
    engine::Log::Info("Order " + engine::LogQuote(pending_->platformOrderId) +
                      " is still unpaid after 15 minutes; it is no longer asked for");
    EndPending(kExpiredText);
    return true;
}

// A late reply for an order that has since ended or been replaced must not end the current one,
// hence the id check.
void PayManager::Cancelled(const std::string& orderId) {
    if (!pending_ || pending_->platformOrderId != orderId) return;
    engine::Log::Info("Order " + engine::LogQuote(orderId) + " was cancelled");
    EndPending(kCancelledText);
}

bool PayManager::Paid(const std::string& orderId, const PayInReturn& order,
                      std::optional<int64_t> ledgerBalance) {
    if (!pending_ || pending_->platformOrderId != orderId) {
        engine::Log::Info("A paid reply for order " + engine::LogQuote(orderId) +
                          ", which is not the pending one, is not acted on");
        return false;
    }
    const PendingOrder placed = *pending_;
    // The gateway's id must match exactly; the merchant id is compared only when the reply has
    // one.
    const bool sameOrder = order.Id == placed.platformOrderId &&
                           (order.MerchantOrderId.empty() ||
                            order.MerchantOrderId == placed.merchantOrderId);
    if (!sameOrder || !SameAmount(order.Amount, placed.amount)) {
        engine::Log::Error("The paid reply for order " + engine::LogQuote(orderId) +
                           " is refused: it names order " + engine::LogQuote(order.Id) +
                           " of amount " + engine::LogQuote(order.Amount) + ", the order placed was " +
                           engine::LogQuote(placed.platformOrderId) + " of amount " +
                           engine::LogQuote(placed.amount) + "; nothing is credited");
        EndPending(kMismatchText);
        return false;
    }
    // Already credited, so the order is just closed: true is returned, but neither the wallet nor
    // OnCreditedCB is touched again.
    if (creditedOrders_.count(orderId)) {
        pending_.reset();
        return true;
    }
    // Counts the amount that was placed, not the reply's. SameAmount has already found both to be
    // decimal numbers, so none here means more than 18 whole digits.
    const std::optional<int64_t> coins = WholeCoins(placed.amount);
    if (!coins) {
        engine::Log::Error("The paid amount " + engine::LogQuote(order.Amount) +
                           " is not a whole or decimal number (format error); nothing is credited");
        EndPending(kMismatchText);
        return false;
    }
    if (placed.forPlayer) {
        // The backend credits the player's ledger in the same step that marks the order paid;
        // a reply without the balance does not show that it did, so the order is asked again.
        CoinAccount* account = CoinAccount::InScene(scene());
        if (!ledgerBalance || !account || !account->signedIn()) {
            engine::Log::Error("Order " + engine::LogQuote(orderId) +
                               " is paid, but its credit is not confirmed yet; asked again");
            return false;
        }
        // The ledger's balance is shown as it is; adding `coins` here would count the deposit
        // twice.
        account->ShowLedgerBalance(*ledgerBalance);
    } else {
        StatsGold* wallet = StatsGold::InScene(scene());
        if (!wallet || !wallet->AddCoins(*coins)) {
            engine::Log::Error("Order " + engine::LogQuote(orderId) +
                               " is paid, but the wallet could not take its coins; asked again");
            return false;
        }
    }
    // Reached only once the credit was made. The earlier returns for an unconfirmed credit leave
    // pending_ set and the id unrecorded, which is what lets the next status query try again.
    creditedOrders_.insert(orderId);
    pending_.reset();
    engine::Log::Info("Order " + engine::LogQuote(orderId) + " credited: " +
                      std::to_string(*coins) + " coins" +
                      (ledgerBalance ? "; balance " + std::to_string(*ledgerBalance) : ""));
    // Runs last, when the order is recorded and no longer pending.
    OnCreditedCB.Invoke(*coins, ledgerBalance);
    return true;
}

namespace {

// "0012.500" -> {"12", "5"}; none unless digits with at most one point (and digits around it).
std::optional<std::pair<std::string, std::string>> DecimalParts(const std::string& text) {
    // Without a point, find gives npos and substr takes the whole text. A second point ends up in
    // the fraction, as in "1.2.3" with "2.3", and fails the digit check, as do signs and spaces.
    const size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(fraction)) return std::nullopt;
    // Refuses "12."; ".5" has already failed for its empty whole part.
    if (point != std::string::npos && fraction.empty()) return std::nullopt;
    // Leaves at least one digit: for "000" the search gives npos, so size - 1 = 2 zeros go and "0"
    // remains.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return std::make_pair(whole, fraction);
}

}  // namespace

// Compares the normalised parts as text, so no rounding can make different amounts equal: "150"
// and "150.00" both become {"150", ""}. Two unreadable texts are not the same amount.
bool PayManager::SameAmount(const std::string& a, const std::string& b) {
    const auto first = DecimalParts(a);
    const auto second = DecimalParts(b);
    return first && second && *first == *second;
}

std::optional<int64_t> PayManager::WholeCoins(const std::string& amount) {
    const auto parts = DecimalParts(amount);
    // Eighteen digits always fit in int64_t, so stoll cannot throw for range. Leading zeros are
    // gone by now and do not count.
    if (!parts || parts->first.size() > 18) return std::nullopt;
    return std::stoll(parts->first);
}

// Only a reply with a gateway id, and with either no merchant id or the one sent, makes an order
// pending; otherwise pending_ is left alone and `problem` says why.
void PayManager::PayInStartReceiver::Success(const std::string& result) {
    const auto reply =
        ReturnDataPell<PayInReturn>::FromJson(lenient::ParseReply(result));
    PayManager* pay = pay_;
    PayInAnswer answer{reply.data, reply.has_page, reply.page_url, false, ""};
    engine::Log::Info("GetPayInStartInterface=" +
                      LogExcerpt::SizeAndBeginning(reply.data ? reply.data->ToText() : "{}") +
                      " has_page=" + (reply.has_page ? "true" : "false"));
    if (!reply.data || reply.data->Id.empty()) {
        answer.problem = "the reply has no order";
    } else if (!reply.data->MerchantOrderId.empty() &&
               reply.data->MerchantOrderId != merchantOrderId_) {
        answer.problem = "the reply is for another order";
        engine::Log::Error("GetPayInStartInterface: the reply names merchant order " +
                           engine::LogQuote(reply.data->MerchantOrderId) + ", not " +
                           engine::LogQuote(merchantOrderId_) + "; no order is pending");
    } else if (pay) {
        // Set before the page opens and the message goes out, so the order is already being
        // tracked by then. The time is that of the reply, so the payment window starts here and
        // not at the request.
        pay->pending_ = PendingOrder{reply.data->Id, merchantOrderId_, pay->sentAmount_,
                                     pay->sentForPlayer_,
                                     static_cast<float>(pay->scene().clock().time())};
        if (reply.has_page) answer.pageOpened = engine::UrlOpener::OpenURL(reply.page_url);
        pay->Tell(kWaitingText);
    }
    // Comes last so that the answer carries pageOpened or the problem found above.
    if (pay) pay->OnPayInStartAnswerCB.Invoke(answer);
}

void PayManager::PayInStartReceiver::Fail(const Json& json) {
    if (PayManager* pay = pay_)
        pay->OnPayInStartAnswerCB.Invoke(PayInAnswer{{}, false, "", false, FailureProblem(json)});
}

void PayManager::PayInStartReceiver::Unanswered(const std::string& errorMsg) {
    engine::Log::Error("GetUserInfoInterface UnknowError=" + engine::LogQuote(errorMsg));
    if (PayManager* pay = pay_)
        pay->OnPayInStartAnswerCB.Invoke(PayInAnswer{{}, false, "", false, errorMsg});
}

// Members that are missing keep the defaults, so a null `json` gives "failure code none".
std::string PayManager::FailureProblem(const Json& json) {
    std::string code = "none";
    std::string message;
    lenient::Read(json, "code", code);
    lenient::Read(json, "message", message);
    return "failure code " + code + (message.empty() ? "" : ": " + message);
}
