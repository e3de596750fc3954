/*
 * Drives the payment endpoints of a running server over HTTP, from the signed payin request
 * through the order's web page to the signed status query. An order starts at status 0 and a press
 * on its page moves it once, to 1 when paid or 2 when cancelled; later presses leave it there.
 * Refusals of the JSON endpoints come in two forms: a code such as 403, 404, 409 or 410 inside a
 * 200 reply, or HTTP 400 for a malformed request. The fixture's clock stands still until a test
 * moves it, which makes creation times and the age of merchant order ids exact.
 */
#include <gtest/gtest.h>

#include <regex>

#include "tests/server/ServerTestKit.h"

namespace server_test {
namespace {

// Adds a session token to the shared server fixture. The token is fetched after the base SetUp,
// and the payin and status requests below are sent with it.
class PaymentOrderTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        token_ = Token();
    }
    std::string token_;
};

TEST_F(PaymentOrderTest, ASignedOrderIsPendingWithItsPageAndAnUnguessableId) {
    const std::string merchantOrderId = NextMerchantOrderId();
    const Reply reply =
        PostJson("/v1/payment/payin", Signed(OrderParameters("150.00", merchantOrderId)), token_);
    ASSERT_EQ(reply.httpStatus, 200);
    ASSERT_EQ(reply.Code(), 0) << reply.body;
    const Json& data = reply.json["data"];
    const std::string id = data.value("Id", "");
    EXPECT_EQ(id.size(), 32u);
    // Together with the length this requires 32 lowercase hex digits, the form that also appears
    // in the page address.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The default of -1 matters: pending is 0, so a default of 0 would hide a missing Status.
    EXPECT_EQ(data.value("Status", -1), 0);
    EXPECT_EQ(data.value("StatusDesc", ""), "pending");
    EXPECT_EQ(data.value("Amount", ""), "150.00");
    EXPECT_EQ(data.value("MerchantOrderId", ""), merchantOrderId);
    EXPECT_EQ(data.value("PayCode", ""), "WALLET");
    // An exact time can be expected because it comes from the fixture's clock, the one
    // AdvanceSeconds moves, and not from the system.
    EXPECT_EQ(data.value("CreateTime", ""), "2026-12-25T00:00:00Z");
    EXPECT_TRUE(reply.json.value("has_page", false));
    EXPECT_EQ(reply.json.value("page_url", ""), server_->BaseUrl() + "/pay/" + id);
    EXPECT_NE(NewOrderId(token_), id);
}

TEST_F(PaymentOrderTest, ThePageShowsTheOrderAndAPlainPayAndCancelForm) {
    const std::string merchantOrderId = NextMerchantOrderId();
    const std::string id =
        PostJson("/v1/payment/payin", Signed(OrderParameters("250", merchantOrderId)), token_)
            .json["data"]
            .value("Id", "");
    const auto page = Client().Get(("/pay/" + id).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    const std::string& html = page->body;
    EXPECT_NE(html.find("test payment: no money is charged"), std::string::npos);
    // The amount stands between two tags just as it was sent, 250 and not 250.00.
    EXPECT_NE(html.find(">250<"), std::string::npos);
    EXPECT_NE(html.find(merchantOrderId), std::string::npos);
    EXPECT_NE(html.find("<form method=\"post\" action=\"/pay/" + id + "\">"), std::string::npos);
    EXPECT_NE(html.find("value=\"pay\""), std::string::npos);
    EXPECT_NE(html.find("value=\"cancel\""), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST_F(PaymentOrderTest, AFormSentFromAnotherSiteChangesNothing) {
    const std::string id = NewOrderId(token_);
    // Sends the same body each time, without the page's token, so the headers alone decide the
    // outcome.
    const auto press = [&](const httplib::Headers& headers) {
        return Read(Client().Post(("/pay/" + id).c_str(), headers, "action=pay",
                                  "application/x-www-form-urlencoded"));
    };
    for (const httplib::Headers& foreign :
         {httplib::Headers{{"Origin", "http://evil.example"}}, httplib::Headers{{"Origin", "null"}},
          httplib::Headers{{"Sec-Fetch-Site", "cross-site"}}}) {
        EXPECT_EQ(press(foreign).httpStatus, 403) << foreign.begin()->second;
        EXPECT_EQ(StatusOf(token_, id), 0) << "still pending";
    }
    // The origin includes the port, which differs from run to run, so it is built from the running
    // server.
    const std::string own = "http://127.0.0.1:" + std::to_string(server_->Port());
    EXPECT_EQ(press({{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}).httpStatus, 200);
    EXPECT_EQ(StatusOf(token_, id), 1);
}

TEST_F(PaymentOrderTest, ThePagesOwnTokenLetsItsFormThroughFromAnyOrigin) {
    const std::string id = NewOrderId(token_);
    const std::string page = Read(Client().Get(("/pay/" + id).c_str())).body;
    std::smatch token;
    // Captures the value of the form's "page" field, written in uppercase hex digits.
    ASSERT_TRUE(std::regex_search(page, token, std::regex("name=\"page\" value=\"([0-9A-F]+)\"")))
        << page;
    // The test above shows this same origin refused with 403 when no token is sent, so a 200 here
    // is owed to the token.
    const httplib::Headers fromAFile = {{"Origin", "null"}};
    const std::string other = NewOrderId(token_);  // another order's token does not fit
    // The token read from the first order's page is posted to the second order, which must stay
    // pending.
    EXPECT_EQ(Read(Client().Post(("/pay/" + other).c_str(), fromAFile,
                                 "action=pay&page=" + token[1].str(),
                                 "application/x-www-form-urlencoded"))
                  .httpStatus,
              403);
    EXPECT_EQ(Read(Client().Post(("/pay/" + id).c_str(), fromAFile,
                                 "action=pay&page=" + token[1].str(),
                                 "application/x-www-form-urlencoded"))
                  .httpStatus,
              200);
    EXPECT_EQ(StatusOf(token_, id), 1);
    EXPECT_EQ(StatusOf(token_, other), 0);
}

TEST_F(PaymentOrderTest, PayMarksTheOrderPaidOnceAndASecondPayChangesNothing) {
    const std::string id = NewOrderId(token_, "150.00");
    const Reply paid = PressOnPage(id, "pay");
    EXPECT_EQ(paid.httpStatus, 200);
    EXPECT_NE(paid.body.find("Payment received."), std::string::npos);
    EXPECT_EQ(paid.body.find("value=\"pay\""), std::string::npos) << "no buttons once settled";
    // Kept as the reference for the end of the test, where the whole reply is compared with it.
    const Reply status = CheckOrder(token_, id);
    EXPECT_EQ(status.json["data"].value("Status", -1), 1);
    EXPECT_EQ(status.json["data"].value("StatusDesc", ""), "paid");
    EXPECT_EQ(status.json["data"].value("Amount", ""), "150.00");

    const Reply again = PressOnPage(id, "pay");
    EXPECT_NE(again.body.find("paid already; nothing was charged again"), std::string::npos);
    const Reply cancel = PressOnPage(id, "cancel");
    EXPECT_NE(cancel.body.find("can no longer be cancelled"), std::string::npos);
    // Comparing complete bodies catches a change to any member of the reply, not just to the
    // status.
    EXPECT_EQ(CheckOrder(token_, id).body, status.body) << "the paid order is exactly as it was";
}

TEST_F(PaymentOrderTest, CancelMarksTheOrderFailedAndItCanNoLongerBePaid) {
    const std::string id = NewOrderId(token_);
    EXPECT_NE(PressOnPage(id, "cancel").body.find("Payment cancelled."), std::string::npos);
    EXPECT_EQ(StatusOf(token_, id), 2);
    // The refusal is told in the page's text, so the status is read again to prove that 2 did not
    // turn into 1.
    EXPECT_NE(PressOnPage(id, "pay").body.find("can no longer be paid"), std::string::npos);
    EXPECT_EQ(StatusOf(token_, id), 2);
}

TEST_F(PaymentOrderTest, ThePageOfAnUnknownOrderOrAnUnknownButtonChangesNothing) {
    const std::string id = NewOrderId(token_);
    const std::string unknown(32, 'a');
    // Three kinds of unknown id: one of the right length that no order has, one far too short, and
    // an encoded zero byte.
    for (const std::string& other : {unknown, std::string("x"), std::string("%00")}) {
        EXPECT_EQ(Read(Client().Get(("/pay/" + other).c_str())).httpStatus, 404) << other;
        EXPECT_EQ(PressOnPage(other, "pay").httpStatus, 404) << other;
    }
    EXPECT_EQ(PressOnPage(id, "refund").httpStatus, 400);
    // An empty form names no action at all and is refused like an unknown one.
    EXPECT_EQ(Read(Client().Post(("/pay/" + id).c_str(), "", "application/x-www-form-urlencoded"))
                  .httpStatus,
              400);
    EXPECT_EQ(StatusOf(token_, id), 0);
}

// One way to break a signed order. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct SignatureCase {
    const char* name;
    // Changes a correctly signed body into the request under test.
    std::function<void(Json&)> spoil;
};

class OrderSignatureTest : public PaymentOrderTest,
                           public ::testing::WithParamInterface<SignatureCase> {};

// Signs a valid order first and spoils it afterwards, so each case differs from an acceptable
// request in one respect. The reply is HTTP 200 with the refusal in its code.
TEST_P(OrderSignatureTest, IsRefusedWithCode403AndNothingIsStored) {
    const std::string merchantOrderId = NextMerchantOrderId();
    Json body = Signed(OrderParameters("100", merchantOrderId));
    GetParam().spoil(body);
    const Reply refused = PostJson("/v1/payment/payin", body, token_);
    EXPECT_EQ(refused.httpStatus, 200);
    EXPECT_EQ(refused.Code(), 403) << refused.body;
    EXPECT_TRUE(refused.json["data"].is_null());
    // The default is true so that a reply without has_page fails, too.
    EXPECT_FALSE(refused.json.value("has_page", true));
    // Nothing was kept: the same merchant order id is still free for the real order.
    const Reply real =
        PostJson("/v1/payment/payin", Signed(OrderParameters("100", merchantOrderId)), token_);
    EXPECT_EQ(real.Code(), 0) << real.body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderSignatureTest,
    ::testing::Values(
        SignatureCase{"Missing", [](Json& body) { body.erase("sign"); }},
        SignatureCase{"Empty", [](Json& body) { body["sign"] = ""; }},
        SignatureCase{"NotText", [](Json& body) { body["sign"] = 5; }},
        SignatureCase{"AmountChangedAfterSigning", [](Json& body) { body["amount"] = "1000"; }},
        SignatureCase{"LowercaseHex",
                      [](Json& body) {
                          // The signature is compared by case: the same digits in lowercase are
                          // refused.
                          std::string sign = body["sign"];
                          for (char& c : sign) c = static_cast<char>(std::tolower(c));
                          body["sign"] = sign;
                      }},
        SignatureCase{"SignedWithAnotherKey",
                      [](Json& body) {
                          // The old signature is removed first so that it is not among the values
                          // signed again; only the key is then wrong.
                          body.erase("sign");
                          body["sign"] = ServerFixture::SignatureOf(body, kAppKey + "x");
                      }},
        // (A member added after signing is refused before its signature is read: see
        // AMemberAPayinDoesNotTakeIsRefusedEvenWhenSigned.)
        SignatureCase{"MemberEmptiedAfterSigning", [](Json& body) { body["commodity_desc"] = ""; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentOrderTest, TheSignatureCoversEveryValueThatIsNotEmpty) {
    Json parameters = OrderParameters("100", NextMerchantOrderId());
    // A member the request takes may be sent empty; the order is still accepted.
    parameters["merchant_user_addr"] = "";
    EXPECT_EQ(PostJson("/v1/payment/payin", Signed(parameters), token_).Code(), 0);
}

// The signature covers values, not names: a member the request does not take, even signed,
// could carry a value meant for another, so it is refused.
TEST_F(PaymentOrderTest, AMemberAPayinDoesNotTakeIsRefusedEvenWhenSigned) {
    Json parameters = OrderParameters("100", NextMerchantOrderId());
    // Added before signing, so the signature fits the body and the refusal is HTTP 400 naming the
    // member, not code 403.
    parameters["extra_note"] = "signed along";
    const Reply reply = PostJson("/v1/payment/payin", Signed(parameters), token_);
    EXPECT_EQ(reply.httpStatus, 400);
    EXPECT_NE(reply.json.value("message", "").find("\"extra_note\""), std::string::npos)
        << reply.body;
}

TEST_F(PaymentOrderTest, AStatusQueryNeedsTheSignatureOfItsOrderId) {
    const std::string id = NewOrderId(token_);
    const std::string base = "/v1/payment/check/payin?oid=" + id;
    const std::string other = NewOrderId(token_);
    // Four refusals with the same code: no signature, an empty one, one made for another order's
    // id, and one for the right id under another key.
    EXPECT_EQ(Get(base, token_).Code(), 403);
    EXPECT_EQ(Get(base + "&sign=", token_).Code(), 403);
    EXPECT_EQ(Get(base + "&sign=" + SignatureOf(Json{{"oid", other}}), token_).Code(), 403);
    EXPECT_EQ(Get(base + "&sign=" + SignatureOf(Json{{"oid", id}}, "other key"), token_).Code(),
              403);
    const Reply right = Get(base + "&sign=" + SignatureOf(Json{{"oid", id}}), token_);
    EXPECT_EQ(right.Code(), 0) << right.body;
    EXPECT_EQ(right.json["data"].value("Id", ""), id);
    EXPECT_FALSE(right.json.value("has_page", true));
    // Asked again and again, as the game polls: the same answer.
    EXPECT_EQ(Get(base + "&sign=" + SignatureOf(Json{{"oid", id}}), token_).body, right.body);
}

TEST_F(PaymentOrderTest, QueryValuesArePercentDecodedAndTheSignatureCoversTheDecodedText) {
    const std::string id = NewOrderId(token_);
    std::string encoded;
    for (char c : id) {
        // Room for the percent sign, two hex digits and the closing zero. The character 'a'
        // becomes %61 and '0' becomes %30.
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
        encoded += escape;
    }
    const Reply reply =
        Get("/v1/payment/check/payin?oid=" + encoded + "&sign=" + SignatureOf(Json{{"oid", id}}),
            token_);
    EXPECT_EQ(reply.Code(), 0) << reply.body;
    // An escape cut short after one digit makes the whole request malformed, so it ends as HTTP
    // 400 before the wrong signature could give code 403.
    EXPECT_EQ(Get("/v1/payment/check/payin?oid=%4&sign=x", token_).httpStatus, 400);
}

TEST_F(PaymentOrderTest, TheStatusOfAnUnknownOrderIsCode404) {
    // Well formed and correctly signed by CheckOrder, so the answer is about the order and not
    // about the request.
    const std::string unknown(32, '0');
    const Reply reply = CheckOrder(token_, unknown);
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.Code(), 404);
    // With no oid there are no values to sign, and the reply is code 400 rather than the 404 of an
    // unknown order.
    const Reply noOid = Get("/v1/payment/check/payin?sign=" + SignatureOf(Json::object()), token_);
    EXPECT_EQ(noOid.Code(), 400);
}

TEST_F(PaymentOrderTest, AMerchantOrderIdSentAgainIsRefusedAndTheFirstOrderStays) {
    const Json body = Signed(OrderParameters("100", NextMerchantOrderId()));
    const Reply first = PostJson("/v1/payment/payin", body, token_);
    ASSERT_EQ(first.Code(), 0);
    // The identical body, signature included, is sent twice: a valid signature alone does not let
    // a request be replayed.
    const Reply replayed = PostJson("/v1/payment/payin", body, token_);
    EXPECT_EQ(replayed.Code(), 409) << replayed.body;
    EXPECT_TRUE(replayed.json["data"].is_null());
    // A new amount under a fresh, valid signature is refused as well, since the merchant order id
    // decides; the check below still finds 100 and not 900.
    Json changed = OrderParameters("900", body["merchant_order_id"]);
    EXPECT_EQ(PostJson("/v1/payment/payin", Signed(changed), token_).Code(), 409);
    const Reply check = CheckOrder(token_, first.json["data"].value("Id", ""));
    EXPECT_EQ(check.json["data"].value("Amount", ""), "100");
}

// With the id made at time T, the clock goes to T+601, then T-601, then T-599 seconds. The first
// two are refused and the last is accepted, so the limit lies between 599 and 601 seconds ahead.
// The final success also shows that the refused attempts did not use up the merchant order id,
// which would give 409.
TEST_F(PaymentOrderTest, AnOrderWhoseMerchantOrderIdTimeIsFarFromTheClockIsStale) {
    const std::string old = NextMerchantOrderId();
    AdvanceSeconds(601);
    EXPECT_EQ(PostJson("/v1/payment/payin", Signed(OrderParameters("100", old)), token_).Code(),
              410);
    AdvanceSeconds(-1202);
    EXPECT_EQ(PostJson("/v1/payment/payin", Signed(OrderParameters("100", old)), token_).Code(),
              410)
        << "ten minutes ahead of the clock is refused as well";
    AdvanceSeconds(2);
    EXPECT_EQ(PostJson("/v1/payment/payin", Signed(OrderParameters("100", old)), token_).Code(), 0);
}

// One member of a payin request and the value that must make it fail.
struct FieldCase {
    const char* name;
    const char* member;
    Json value;  // null: the member is left out
};

class OrderFieldTest : public PaymentOrderTest, public ::testing::WithParamInterface<FieldCase> {};

// The member is changed or removed before signing, so the signature is right and the refusal
// concerns the field. Here the HTTP status and the code are both 400.
TEST_P(OrderFieldTest, IsRefusedWithCode400) {
    Json parameters = OrderParameters("100", NextMerchantOrderId());
    if (GetParam().value.is_null())
        parameters.erase(GetParam().member);
    else
        parameters[GetParam().member] = GetParam().value;
    const Reply reply = PostJson("/v1/payment/payin", Signed(parameters), token_);
    EXPECT_EQ(reply.httpStatus, 400) << reply.body;
    EXPECT_EQ(reply.Code(), 400);
    EXPECT_FALSE(reply.json.value("message", "").empty());
}

// A nullptr becomes a null Json and removes the member, while "" and an empty object are really
// sent. Of the two merchant order ids, one has 19 characters and the other has 21 but gives 13 as
// its month.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderFieldTest,
    ::testing::Values(
        FieldCase{"AmountMissing", "amount", nullptr},
        FieldCase{"PayCodeMissing", "pay_code", nullptr},
        FieldCase{"MerchantOrderIdMissing", "merchant_order_id", nullptr},
        FieldCase{"AmountZero", "amount", "0.00"}, FieldCase{"AmountNegative", "amount", "-5"},
        FieldCase{"AmountText", "amount", "ten"}, FieldCase{"AmountNaN", "amount", "NaN"},
        FieldCase{"AmountInfinity", "amount", "inf"}, FieldCase{"AmountExponent", "amount", "1e5"},
        FieldCase{"AmountThreeDecimals", "amount", "1.005"},
        FieldCase{"AmountTooLarge", "amount", "10000000000"},
        FieldCase{"AmountEmpty", "amount", ""}, FieldCase{"AmountObject", "amount", Json::object()},
        FieldCase{"MerchantOrderIdShort", "merchant_order_id", "2026122500000000012"},
        FieldCase{"MerchantOrderIdNotATime", "merchant_order_id", "202613250000000001234"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentOrderTest, AnAmountSentAsANumberIsKeptAsItsText) {
    Json parameters = OrderParameters("100", NextMerchantOrderId());
    // A JSON number instead of text. It is signed like any other value, and the reply gives it
    // back as the string "300", with no decimals added.
    parameters["amount"] = 300;
    const Reply reply = PostJson("/v1/payment/payin", Signed(parameters), token_);
    ASSERT_EQ(reply.Code(), 0) << reply.body;
    EXPECT_EQ(reply.json["data"].value("Amount", ""), "300");
}

}  // namespace
}  // namespace server_test
