#include "server/PaymentService.h"

#include <array>
#include <optional>

#include "server/Crypto.h"
#include "server/JsonReply.h"
#include "server/LedgerBook.h"
#include "server/QueryString.h"
#include "server/RequestSignature.h"
#include "server/ServerRouter.h"
#include "server/UtcTime.h"

namespace server {

namespace {

using Json = JsonReply::Json;

// 128 random bits: an order's id is also the address of its payment page.
constexpr std::size_t kOrderIdBytes = 16;

// Same order as the `fields` array in ReadOrder, which pairs the two by index: swapping entries in
// one alone would store values in the wrong fields.
constexpr std::array<const char*, 10> kOrderFields = {"merchant_order_id",   "amount",
                                                      "commodity_name",      "commodity_desc",
                                                      "merchant_user_id",    "merchant_username",
                                                      "merchant_user_email", "merchant_user_addr",
                                                      "merchant_user_phone", "pay_code"};

// A failure with the envelope of the payment endpoints.
struct Refusal {
    // 400 goes with malformed input; the other refusals travel as 200, and only the code in the
    // body tells them from success.
    int httpStatus;
    ReplyCode code;
    std::string message;
};

// has_page follows from the address: CreateOrder passes one and gets true, while refusals and
// status replies pass "" and get false.
Json Envelope(ReplyCode code, const std::string& message, Json data, const std::string& pageUrl) {
    return Json{{"code", static_cast<int>(code)},
                {"message", message},
                {"data", std::move(data)},
                {"has_page", !pageUrl.empty()},
                {"page_url", pageUrl}};
}

void SendRefusal(httplib::Response& res, const Refusal& refusal) {
    JsonReply::Send(res, refusal.httpStatus, Envelope(refusal.code, refusal.message, nullptr, ""));
}

// The body's members as the signed parameters: every member but "sign", as text. Numbers are
// taken as written; anything else cannot be signed as text and is refused.
std::optional<Refusal> ReadParameters(const nlohmann::json& body,
                                      RequestSignature::Parameters& parameters) {
    for (const auto& [key, value] : body.items()) {
        // The signature cannot cover itself, so it stays out of what is signed.
        if (key == "sign") continue;
        if (value.is_string()) {
            parameters.emplace_back(key, value.get<std::string>());
        } else if (value.is_number()) {
            parameters.emplace_back(key, value.dump());
        } else {
            return Refusal{400, ReplyCode::BadRequest,
                           "the member \"" + key + "\" must be text or a number"};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> CheckSignature(const RequestSignature::Parameters& parameters,
                                      const std::string* sign, const std::string& appKey) {
    // A missing, empty or non-text "sign" member ends here; ReadSignedOrder passes null for one
    // that is not text.
    if (sign == nullptr || sign->empty())
        return Refusal{200, ReplyCode::BadSignature, "the request is not signed"};
    if (!RequestSignature::Matches(parameters, appKey, *sign))
        return Refusal{200, ReplyCode::BadSignature, "the signature does not match"};
    return std::nullopt;
}

// Up to nine whole digits and two decimals, above zero: what a wallet can add without loss.
bool IsPositiveAmount(const std::string& amount) {
    // Without a point, substr takes the entire text as the whole part and the fraction stays
    // empty. "12.50" splits into "12" and "50" and passes; "1.2.3" leaves "2.3", which is too
    // long.
    const std::size_t point = amount.find('.');
    const std::string whole = amount.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : amount.substr(point + 1);
    // True for an empty text as well, so emptiness is tested separately: ".5" fails on its whole
    // part and "5." on its fraction.
    const auto allDigits = [](const std::string& s) {
        return s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (whole.empty() || whole.size() > 9 || !allDigits(whole)) return false;
    if (point != std::string::npos && (fraction.empty() || fraction.size() > 2)) return false;
    if (!allDigits(fraction)) return false;
    // The shape is right by now; one nonzero digit anywhere makes the value positive, so "0.01"
    // passes and "0.00" does not.
    return amount.find_first_of("123456789") != std::string::npos;
}

// A merchant order id is 21 digits: its UTC creation time as yyyyMMddHHmmssfff and four more.
// One far from the server's clock is an old request sent again (or a wrong clock): stale.
std::optional<Refusal> CheckMerchantOrderId(const std::string& id, std::int64_t nowMs,
                                            std::int64_t toleranceSeconds) {
    const bool shaped = id.size() == 21 && id.find_first_not_of("0123456789") == std::string::npos;
    // Only the first 17 digits are read as a time. Digits that give no time get the same refusal
    // as a wrong length.
    const auto createdMs = shaped ? UtcTime::FromCompactDigits(id.substr(0, 17)) : std::nullopt;
    if (!createdMs)
        return Refusal{400, ReplyCode::BadRequest,
                       "merchant_order_id must be 21 digits starting with the UTC time "
                       "yyyyMMddHHmmssfff"};
    // The distance counts in both directions, so an id from the future can be refused too. With a
    // tolerance of 300 seconds, 300000 ms still passes and 300001 is stale.
    const std::int64_t distanceMs = *createdMs > nowMs ? *createdMs - nowMs : nowMs - *createdMs;
    if (distanceMs > toleranceSeconds * 1000)
        return Refusal{200, ReplyCode::Stale,
                       "the order is stale: its merchant_order_id time is more than " +
                           std::to_string(toleranceSeconds) + " seconds from the server's clock"};
    return std::nullopt;
}

std::optional<Refusal> ReadOrder(const RequestSignature::Parameters& parameters,
                                 PaymentOrder& order) {
    std::array<std::string*, kOrderFields.size()> fields = {
        &order.merchantOrderId,   &order.amount,
        &order.commodityName,     &order.commodityDesc,
        &order.merchantUserId,    &order.merchantUsername,
        &order.merchantUserEmail, &order.merchantUserAddr,
        &order.merchantUserPhone, &order.payCode};
    for (std::size_t i = 0; i < kOrderFields.size(); ++i) {
        // Values come from the signed parameters, so nothing unsigned enters the order. A member
        // must be present but may be empty here; the amount and the merchant order id get checks
        // of their own. Further members count towards the signature and are otherwise ignored.
        const std::string* value = QueryString::Find(parameters, kOrderFields[i]);
        if (value == nullptr)
            return Refusal{400, ReplyCode::BadRequest,
                           std::string("the member \"") + kOrderFields[i] + "\" is missing"};
        *fields[i] = *value;
    }
    if (!IsPositiveAmount(order.amount))
        return Refusal{400, ReplyCode::BadRequest,
                       "amount must be a decimal number above 0 with at most two decimals"};
    return std::nullopt;
}

std::optional<Refusal> CheckToken(const ServerContext& context, const httplib::Request& req,
                                  StoreTransaction& tx, std::int64_t nowMs) {
    // A request without the header yields an empty text, which Authorizes turns down.
    if (context.tokens.Authorizes(tx.Tokens(), req.get_header_value("Authorization"), nowMs))
        return std::nullopt;
    return Refusal{200, ReplyCode::NotSignedIn, "the access token is unknown or has expired"};
}

// The signed-in player an order is placed for, from the header X-Player-Token (their ID token,
// bare or after "Bearer "). No header: an order of no player, credited to no ledger (the
// deposit tool); a token that is not live is refused, so no order goes to a player by mistake.
std::optional<Refusal> FindPlayer(const httplib::Request& req, StoreTransaction& tx,
                                  std::int64_t nowMs, std::optional<std::string>& playerId) {
    std::string token = req.get_header_value("X-Player-Token");
    if (token.empty()) return std::nullopt;
    if (token.rfind("Bearer ", 0) == 0) token.erase(0, 7);
    const auto owner = tx.Auth().LiveToken(crypto::Sha256Hex(token), AuthTokenKind::Id, nowMs);
    if (!owner)
        return Refusal{200, ReplyCode::NotSignedIn,
                       "the player's token (X-Player-Token) is unknown or has expired"};
    playerId = owner->userId;
    return std::nullopt;
}

// Everything of a new order that needs no store: members, signature, fields, freshness.
std::optional<Refusal> ReadSignedOrder(const GinServerOptions& options, const nlohmann::json& body,
                                       std::int64_t nowMs, PaymentOrder& order) {
    RequestSignature::Parameters parameters;
    const auto sign = body.find("sign");
    const std::string* signText =
        sign != body.end() && sign->is_string() ? sign->get_ptr<const std::string*>() : nullptr;
    // The order of steps matters: the signature needs the collected parameters, and the freshness
    // check needs the merchant order id that ReadOrder fills in. A body altered after signing is
    // refused before its fields are judged.
    std::optional<Refusal> refusal = ReadParameters(body, parameters);
    if (!refusal) refusal = CheckSignature(parameters, signText, options.appKey);
    if (!refusal) refusal = ReadOrder(parameters, order);
    if (!refusal)
        refusal =
            CheckMerchantOrderId(order.merchantOrderId, nowMs, options.orderClockToleranceSeconds);
    return refusal;
}

}  // namespace

void PaymentService::Mount(ServerRouter& router) {
    router.Post("/v1/payment/payin", "/v1/payment/payin",
                [this](const auto& req, auto& res) { CreateOrder(req, res); });
    router.Get("/v1/payment/check/payin", "/v1/payment/check/payin",
               [this](const auto& req, auto& res) { CheckOrder(req, res); });
}

const char* PaymentService::StatusText(OrderStatus status) {
    switch (status) {
        case OrderStatus::Pending:
            return "pending";
        case OrderStatus::Paid:
            return "paid";
        case OrderStatus::Failed:
            return "failed";
    }
    return "unknown";
}

nlohmann::ordered_json PaymentService::OrderJson(const PaymentOrder& order,
                                                 const std::string& merchantId) {
    // The status goes out twice, as number and as text, so a paid order has Status 1 and
    // StatusDesc "paid". Channel, rate and fee are the same for every order.
    return Json{{"Id", order.id},
                {"MerchantId", merchantId},
                {"MerchantOrderId", order.merchantOrderId},
                {"Amount", order.amount},
                {"ChannelId", 1},
                {"Status", static_cast<int>(order.status)},
                {"StatusDesc", StatusText(order.status)},
                {"PayRate", "0.00"},
                {"PayFee", "0.00"},
                {"PayCode", order.payCode},
                {"CreateTime", UtcTime::Iso8601(order.createdAtMs)}};
}

// The path must match the pattern PaymentPage mounts. publicUrl has to come without a trailing
// slash, since one is added here.
std::string PaymentService::PageUrl(const std::string& orderId) const {
    return context_.options.publicUrl + "/pay/" + orderId;
}

void PaymentService::CreateOrder(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    std::vector<std::string_view> members(kOrderFields.begin(), kOrderFields.end());
    members.push_back("sign");
    if (!body || JsonReply::RefuseUnknownMembers(*body, members, res)) return;
    std::optional<Refusal> refusal;
    PaymentOrder order;
    std::optional<std::string> playerId;
    const std::int64_t now = context_.NowMs();
    // The id is drawn before any transaction, so the writes wait for no random generator.
    order.id = crypto::RandomHex(kOrderIdBytes);
    order.status = OrderStatus::Pending;
    order.createdAtMs = now;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        refusal = CheckToken(context_, req, tx, now);
        if (!refusal) refusal = ReadSignedOrder(context_.options, *body, now, order);
        if (!refusal) refusal = FindPlayer(req, tx, now, playerId);
        if (refusal) return;
        if (!tx.Orders().Insert(order))
            refusal = Refusal{200, ReplyCode::Replayed,
                              "an order with this merchant_order_id exists already"};
        else if (playerId)
            tx.Ledger().TieOrder(order.id, *playerId);
    });
    if (refusal) {
        SendRefusal(res, *refusal);
        return;
    }
    JsonReply::Send(res, 200,
                    Envelope(ReplyCode::Success, "success",
                             OrderJson(order, context_.options.merchantId), PageUrl(order.id)));
}

// Only the order id is signed and the same query is asked every few seconds: a repeated status
// query is expected, and it changes nothing.
void PaymentService::CheckOrder(const httplib::Request& req, httplib::Response& res) {
    QueryString::Parameters query;
    std::string error;
    if (!QueryString::Parse(req.target, query, error)) {
        SendRefusal(res, {400, ReplyCode::BadRequest, error});
        return;
    }
    RequestSignature::Parameters parameters;
    for (const auto& entry : query)
        if (entry.first != "sign") parameters.push_back(entry);
    const std::string* oid = QueryString::Find(query, "oid");
    std::optional<Refusal> refusal;
    std::optional<PaymentOrder> order;
    std::optional<std::int64_t> balance;
    // Most status checks find a pending order or one of no player: a read beside the others.
    // A paid order of a player may still have to be credited, which writes.
    bool mustCredit = false;
    const auto check = [&](StoreTransaction& tx, bool mayWrite) {
        refusal = CheckToken(context_, req, tx, context_.NowMs());
        if (refusal) return;
        refusal =
            CheckSignature(parameters, QueryString::Find(query, "sign"), context_.options.appKey);
        if (refusal) return;
        if (oid == nullptr || oid->empty()) {
            refusal = Refusal{400, ReplyCode::BadRequest, "the parameter \"oid\" is missing"};
            return;
        }
        order = tx.Orders().Find(*oid);
        if (!order) {
            refusal = Refusal{200, ReplyCode::NotFound, "there is no such order"};
            return;
        }
        if (order->status != OrderStatus::Paid || !tx.Ledger().OrderPlayer(order->id)) return;
        if (!mayWrite) {
            mustCredit = true;
            return;
        }
        // Whichever sees the order paid first, this or the page, credits it; the other finds
        // the credit there.
        balance = LedgerBook(context_).CreditPaidOrder(tx, *order);
    };
    context_.store.InReadTransaction([&](StoreTransaction& tx) { check(tx, false); });
    if (mustCredit) context_.store.InTransaction([&](StoreTransaction& tx) { check(tx, true); });
    if (refusal) {
        SendRefusal(res, *refusal);
        return;
    }
    Json reply =
        Envelope(ReplyCode::Success, "success", OrderJson(*order, context_.options.merchantId), "");
    if (balance) reply["balance"] = *balance;
    JsonReply::Send(res, 200, reply);
}

}  // namespace server
