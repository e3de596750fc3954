/*
 * Follows a deposit from the amount chosen in the shop, through the signed order and the repeated
 * status queries, to a credit, a refusal, a cancellation or an expiry. The client's real parts run
 * against a BackendStub on simulated time, and the tests judge them by the requests the stub
 * recorded, the pending order id, the wallet, the messages to the player and the log. Most timings
 * rest on two numbers: Settle takes 3 frames (0.05 s), and status rounds come 5 s apart. Some
 * tests skip HTTP and hand a reply straight to PayInStatusReceiver.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "backend/PayInStatusReceiver.h"
#include "backend/PayManager.h"
#include "backend/PopupShopManager.h"
#include "backend/RepeatSearchPayInOrder.h"
#include "engine/Log.h"
#include "services/Hmac.h"
#include "tests/backend/BackendScene.h"

namespace {

const char* const kPayIn = "/v1/payment/payin";
const char* const kCheck = "/v1/payment/check/payin";

// The client with its deposit parts (the pay manager, the status poller) and a shown shop.
class DepositScene : public BackendScene {
public:
    PayManager* pay = nullptr;
    RepeatSearchPayInOrder* poller = nullptr;
    PopupShopManager* shop = nullptr;

    // The base is built with its default, which leaves the user manager inactive. No merchant
    // token is requested, so a test may expect an empty request record.
    DepositScene() {
        pay = client->pay;
        poller = client->poller;
        shop = scene.CreateGameObject("Shop")->AddComponent<PopupShopManager>();
        shop->pay = pay;
    }

    size_t StatusQueries() const { return backend.RequestsTo(kCheck).size(); }
};

// Builds the instant from UTC calendar fields: sys_days counts days since 1970-01-01 and the time
// of day is added to it, so the machine's time zone plays no part.
std::chrono::system_clock::time_point At(int year, int month, int day, int h, int m, int sec,
                                         int ms) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
    return date + hours(h) + minutes(m) + seconds(sec) + milliseconds(ms);
}

}  // namespace

TEST(Deposit, AnOrderOf100SendsTheTenFieldsInOrderSignedWithSignLast) {
    DepositScene s;
    // The token is set by hand because the user manager, which would request one, is inactive in
    // this scene.
    s.author->SetAuthorizationValue("tok");
    s.shop->payAction("100");
    s.Settle();
    const auto created = s.backend.RequestsTo(kPayIn);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].method, "POST");
    EXPECT_EQ(created[0].Header("Authorization"), "Bearer tok");
    const auto body = Json::parse(created[0].body);
    std::vector<std::string> keys;
    // The expected list is not alphabetical, so this check also depends on Json keeping the fields
    // in the order they were sent.
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "merchant_order_id", "amount", "commodity_name", "commodity_desc",
                        "merchant_user_id", "merchant_username", "merchant_user_email",
                        "merchant_user_addr", "merchant_user_phone", "pay_code", "sign"}));
    const std::string orderId = body["merchant_order_id"];
    EXPECT_EQ(orderId, s.pay->merchant_order_id());
    EXPECT_EQ(body["amount"], "100");
    EXPECT_EQ(body["pay_code"], "WALLET");
    // The signed text does not follow the order of the body: the amount comes first and the order
    // id fourth, as when the field names are sorted alphabetically. The app key serves twice, as
    // the last piece of the text and as the HMAC key.
    const std::string signedText = "100|Game Test|Game Test|" + orderId +
                                   "|888|player@example.com|888|123456789|888|WALLET|" +
                                   BackendScene::kAppKey;
    EXPECT_EQ(body["sign"], HmacSha256UpperHex(BackendScene::kAppKey, signedText));
    // The reply's order is pending and its page was opened.
    EXPECT_EQ(s.pay->pendingOrderId(), BackendStub::kOrderId);
    EXPECT_EQ(engine::UrlOpener::Opened(),
              std::vector<std::string>{std::string("http://127.0.0.1/pay/") + BackendStub::kOrderId});
}

TEST(Deposit, AReplyWithoutAPageMakesTheOrderPendingAndOpensNothing) {
    DepositScene s;
    // Code 200 counts as success here just as code 0 does elsewhere. The page_url is filled in on
    // purpose: has_page alone must keep it from being opened.
    s.backend.AnswerJson(kPayIn, R"({"code":200,"has_page":false,"page_url":"http://x/",)"
                                 R"("data":{"Id":"o-7","Status":0,"Amount":"100"}})");
    s.shop->payAction("100");
    s.Settle();
    EXPECT_EQ(s.pay->pendingOrderId(), "o-7");
    EXPECT_TRUE(engine::UrlOpener::Opened().empty());
}

TEST(Deposit, ACreationThatFailsLeavesNoOrderPending) {
    // Four ways to fail: a refusing code although an Id is present, a success code without data, a
    // good body under HTTP 502, and text that is not JSON.
    for (const auto& [body, status] : std::vector<std::pair<std::string, int>>{
             {R"({"code":401,"message":"bad token","data":{"Id":"x"}})", 200},
             {R"({"code":0,"message":"no data"})", 200},
             {R"({"code":0,"data":{"Id":"x"}})", 502},
             {R"(not json)", 200}}) {
        // A new scene for each case also clears the list of opened pages and starts the poller's
        // clock again.
        DepositScene s;
        s.backend.AnswerJson(kPayIn, body, status);
        s.shop->payAction("100");
        // Six seconds go past the first status round at 5 s, so an order wrongly left pending
        // would show up as a query.
        s.RunSeconds(6);
        EXPECT_EQ(s.pay->pendingOrderId(), "") << body;
        EXPECT_EQ(s.StatusQueries(), 0u) << body;
        EXPECT_TRUE(engine::UrlOpener::Opened().empty()) << body;
    }
}

TEST(Deposit, APendingOrderIsAskedForEveryFiveSecondsUntilItIsPaid) {
    DepositScene s;
    s.shop->payAction("150");
    s.Settle();
    ASSERT_EQ(s.pay->pendingOrderId(), BackendStub::kOrderId);
    s.backend.AnswerJson(kCheck, BackendStub::PendingOrder(0, "150"));
    // With the 0.05 s of Settle the clock stands at 4.85 s, just short of the first round. The
    // next 0.3 s takes it to 5.15 s, and the 5 s runs after that reach 10.15 s and 15.15 s, each
    // passing one more round.
    s.RunSeconds(4.8f);
    EXPECT_EQ(s.StatusQueries(), 0u);  // the first round comes 5 s after the poller started
    EXPECT_TRUE(s.shop->gameObject().activeSelf());
    s.RunSeconds(0.3f);
    EXPECT_EQ(s.StatusQueries(), 1u);
    // The round that asks about a pending order also hides the shop; with no order pending the
    // shop stays open, as the next test shows.
    EXPECT_FALSE(s.shop->gameObject().activeSelf());
    s.RunSeconds(5.0f);
    EXPECT_EQ(s.StatusQueries(), 2u);
    EXPECT_EQ(s.pay->pendingOrderId(), BackendStub::kOrderId);  // status 0 keeps it pending
    const auto query = s.backend.RequestsTo(kCheck).at(0);
    // Comparing the whole target fixes the parameter order too. The signature covers just the
    // order id and the app key, joined by "|".
    EXPECT_EQ(query.target, std::string(kCheck) + "?oid=" + BackendStub::kOrderId + "&sign=" +
                                HmacSha256UpperHex(BackendScene::kAppKey,
                                                   std::string(BackendStub::kOrderId) + "|" +
                                                       BackendScene::kAppKey));

    // "150.00" must match the "150" that was ordered, so amounts are compared by value and not as
    // text. The wallet goes from 200 to 350.
    s.backend.AnswerJson(kCheck, BackendStub::PendingOrder(1, "150.00"));
    s.RunSeconds(5.0f);
    EXPECT_EQ(s.StatusQueries(), 3u);
    EXPECT_EQ(s.pay->pendingOrderId(), "");
    EXPECT_EQ(s.wallet->coins(), 350);
    EXPECT_EQ(s.balance->text, "350");
    EXPECT_EQ(s.wallet->pulsesPlayed(), 1);
    s.RunSeconds(20.0f);
    EXPECT_EQ(s.StatusQueries(), 3u);
}

TEST(Deposit, WithNoOrderPendingNothingIsAskedAndTheShopStaysOpen) {
    DepositScene s;
    s.RunSeconds(11);
    EXPECT_TRUE(s.backend.Requests().empty());
    EXPECT_TRUE(s.shop->gameObject().activeSelf());
}

// The backend's word is checked against the order placed: another amount or another order's Id
// is refused and logged, nothing is credited, and the player is told.
TEST(Deposit, APaidReplyThatIsNotTheOrderPlacedIsRefusedWithoutACredit) {
    struct Case {
        const char* id;
        const char* amount;
    };
    // The amounts cover text, NaN, a huge number, a negative one, an empty one and a plain
    // mismatch. The last case has the right amount but another order's Id.
    for (const Case c : {Case{BackendStub::kOrderId, "abc"}, Case{BackendStub::kOrderId, "NaN"},
                         Case{BackendStub::kOrderId, "1e30"}, Case{BackendStub::kOrderId, "-100"},
                         Case{BackendStub::kOrderId, ""}, Case{BackendStub::kOrderId, "1000"},
                         Case{"another-order", "100"}}) {
        DepositScene s;
        // Places the order directly, without the shop or a creation request, so the receiver's
        // check is tested alone.
        s.pay->SetPendingOrder(BackendStub::kOrderId, "100");
        std::vector<std::string> told;
        s.pay->OnShopMessageCB.Add([&told](const std::string& m) { told.push_back(m); });
        engine::LogCapture log;
        std::string reply = BackendStub::PendingOrder(1, c.amount);
        // The searched piece "Id":" is 6 characters long, so +6 lands on the first character of
        // the id. The 11 characters of gw-order-42 are then replaced; the copy in page_url stays
        // as it was.
        reply.replace(reply.find(R"("Id":")") + 6, std::string(BackendStub::kOrderId).size(), c.id);
        PayInStatusReceiver(BackendStub::kOrderId, s.pay).Success(reply);
        s.Frame();
        EXPECT_EQ(s.pay->pendingOrderId(), "") << c.id << " " << c.amount;
        EXPECT_EQ(s.wallet->coins(), 200) << c.amount;
        EXPECT_EQ(s.wallet->pulsesPlayed(), 0) << c.amount;
        EXPECT_TRUE(log.Contains("nothing is credited")) << c.amount;
        EXPECT_EQ(told, std::vector<std::string>{PayManager::kMismatchText});
    }
}

// Two receivers for one order stand for two status answers arriving one after the other. The first
// credits 50 of the 50.75, giving 200 + 50 = 250; a second credit would show as 300. "50.750"
// again differs from the order in text but not in value.
TEST(Deposit, APaidOrderIsCreditedOnceInWholeCoinsEvenWhenTwoAnswersSayPaid) {
    DepositScene s;
    s.pay->SetPendingOrder(BackendStub::kOrderId, "50.75");
    PayInStatusReceiver first(BackendStub::kOrderId, s.pay);
    PayInStatusReceiver second(BackendStub::kOrderId, s.pay);
    first.Success(BackendStub::PendingOrder(1, "50.750"));
    second.Success(BackendStub::PendingOrder(1, "50.75"));
    EXPECT_EQ(s.wallet->coins(), 250);
}

TEST(Deposit, ACancelledOrderEndsThePollingAndSaysSo) {
    DepositScene s;
    std::vector<std::string> told;
    s.pay->OnShopMessageCB.Add([&told](const std::string& m) { told.push_back(m); });
    s.shop->payAction("100");
    s.Settle();
    ASSERT_EQ(s.pay->pendingOrderId(), BackendStub::kOrderId);
    s.backend.AnswerJson(kCheck, BackendStub::PendingOrder(PayInStatusReceiver::kStatusCancelled));
    s.RunSeconds(5.2f);
    EXPECT_EQ(s.pay->pendingOrderId(), "");
    EXPECT_EQ(told, (std::vector<std::string>{PayManager::kWaitingText, PayManager::kCancelledText}));
    // Ten more seconds hold two more round times, so the count staying at 1 shows that polling has
    // ended.
    s.RunSeconds(10);
    EXPECT_EQ(s.StatusQueries(), 1u);
    EXPECT_EQ(s.wallet->coins(), 200);
}

TEST(Deposit, AnOrderUnpaidForFifteenMinutesIsNoLongerAskedFor) {
    DepositScene s;
    s.pay->payWindowSeconds = 12;  // the same rule, on a shorter clock
    std::vector<std::string> told;
    s.pay->OnShopMessageCB.Add([&told](const std::string& m) { told.push_back(m); });
    s.shop->payAction("100");
    s.Settle();
    // At 11.05 s the rounds at 5 s and 10 s have asked. Those at 15 s and 20 s fall outside the 12
    // s window, so the count stays at 2 and the order is dropped.
    s.RunSeconds(11);
    EXPECT_EQ(s.StatusQueries(), 2u);
    s.RunSeconds(10);
    EXPECT_EQ(s.StatusQueries(), 2u);
    EXPECT_EQ(s.pay->pendingOrderId(), "");
    EXPECT_EQ(told.back(), PayManager::kExpiredText);
    // The window was shortened above, so the real default of 900 s is checked on a fresh
    // PayManager.
    EXPECT_EQ(PayManager{}.payWindowSeconds, 15 * 60);
}

TEST(Deposit, ThePlayerCanStopWaiting) {
    DepositScene s;
    s.shop->payAction("100");
    s.Settle();
    s.pay->StopWaiting();
    s.RunSeconds(11);
    EXPECT_EQ(s.StatusQueries(), 0u);
}

TEST(Deposit, AStatusReplyWithoutDataOrWithAFailureChangesNothing) {
    DepositScene s;
    s.shop->payAction("100");
    s.Settle();
    for (const auto& [body, status] : std::vector<std::pair<std::string, int>>{
             {R"({"code":0})", 200}, {R"({"code":500})", 200}, {"{}", 500}, {"nope", 200}}) {
        s.backend.AnswerJson(kCheck, body, status);
        // Each pass spans one round, at 5, 10, 15 and 20 s, and its reply is set beforehand. Four
        // queries in total show that no failure stops the polling.
        s.RunSeconds(5);
        EXPECT_EQ(s.pay->pendingOrderId(), BackendStub::kOrderId) << body;
        EXPECT_EQ(s.wallet->coins(), 200) << body;
    }
    EXPECT_EQ(s.StatusQueries(), 4u);
}

TEST(MerchantOrderId, IsTheUtcTimeToTheMillisecondAndFourRandomDigits) {
    DepositScene s;
    s.pay->utcNow = [] { return At(2026, 12, 25, 0, 44, 28, 123); };
    std::set<std::string> ids;
    // The suffix has 8999 possible values, so 50 ids may well contain a repeat. That is why the
    // test asks for more than one distinct id and not for 50.
    for (int i = 0; i < 50; ++i) {
        const std::string id = s.pay->GenerateOrderId();
        ASSERT_TRUE(std::regex_match(id, std::regex("[0-9]{21}"))) << id;
        EXPECT_EQ(id.substr(0, 17), "20261225004428123");
        const int suffix = std::stoi(id.substr(17));
        EXPECT_GE(suffix, 1000);
        EXPECT_LE(suffix, 9998);
        ids.insert(id);
    }
    // The same millisecond does not repeat the random part every time.
    EXPECT_GT(ids.size(), 1u);
    // Small values check the zero padding: month 1 becomes 01, hour 13 stays 13, and 7 ms becomes
    // 007, which keeps the time part at 17 digits.
    s.pay->utcNow = [] { return At(2027, 1, 2, 13, 5, 9, 7); };
    EXPECT_EQ(s.pay->GenerateOrderId().substr(0, 17), "20270102130509007");
}

// A status round that fails is one short line naming the query, whatever the reply held: a
// failure code with a long message, a page that is no JSON, an HTTP error.
TEST(Deposit, AStatusQueryThatFailsIsOneShortLogLine) {
    const std::string longText(5000, 'x');
    DepositScene s;
    s.shop->payAction("100");
    s.Settle();
    // Capturing starts after the order is created, so the lines counted below come from the status
    // rounds alone.
    engine::LogCapture log;
    for (const auto& [body, status] : std::vector<std::pair<std::string, int>>{
             {R"({"code":500,"message":")" + longText + "\"}", 200},
             {"<html>" + longText + "</html>", 200},
             {"{}", 500}}) {
        s.backend.AnswerJson(kCheck, body, status);
        s.RunSeconds(5);
    }
    int naming = 0;
    for (const auto& line : log.Lines()) {
        // The limit holds for every captured line, so the 5000-character text cannot slip into a
        // line that does not name the query.
        EXPECT_LT(line.text.size(), 250u) << line.text;
        if (line.text.find(kCheck) != std::string::npos) ++naming;
    }
    EXPECT_EQ(naming, 3);
    EXPECT_EQ(s.StatusQueries(), 3u);
}

TEST(Deposit, TheOrderIsLoggedByItsSizeAndFirstBytes) {
    DepositScene s;
    const std::string longDesc(3000, 'd');
    s.backend.AnswerJson(kPayIn, R"({"code":0,"has_page":false,"data":{"Id":"o-7","Amount":"100",)"
                                 R"("StatusDesc":")" + longDesc + "\"}}");
    engine::LogCapture log;
    s.shop->payAction("100");
    s.Settle();
    ASSERT_EQ(s.pay->pendingOrderId(), "o-7");
    bool logged = false;
    for (const auto& line : log.Lines()) {
        // A run of 100 d's in any line would mean that the long description was logged.
        EXPECT_EQ(line.text.find(std::string(100, 'd')), std::string::npos) << line.text;
        // rfind with position 0 tests whether the line starts with this text. The logged excerpt
        // begins at the reply's data object, not at its envelope, and its quotes are escaped with
        // backslashes.
        if (line.text.rfind("GetPayInStartInterface=", 0) == 0) {
            logged = true;
            EXPECT_NE(line.text.find(" bytes, beginning \"{\\\"Id\\\":\\\"o-7\\\""),
                      std::string::npos)
                << line.text;
        }
    }
    EXPECT_TRUE(logged);
}

// Each scene holds its own backend client: two side by side send to their own backends, keep
// their own pending orders and poll only for those.
TEST(Deposit, TwoScenesHoldTwoClientsThatKnowNothingOfEachOther) {
    DepositScene first;
    DepositScene second;
    second.backend.AnswerJson(kPayIn, R"({"code":0,"has_page":false,)"
                                      R"("data":{"Id":"other-order","Amount":"150"}})");
    first.shop->payAction("100");
    second.shop->payAction("150");
    first.Settle();
    second.Settle();
    ASSERT_EQ(first.backend.RequestsTo(kPayIn).size(), 1u);
    ASSERT_EQ(second.backend.RequestsTo(kPayIn).size(), 1u);
    EXPECT_EQ(Json::parse(first.backend.RequestsTo(kPayIn)[0].body)["amount"], "100");
    EXPECT_EQ(Json::parse(second.backend.RequestsTo(kPayIn)[0].body)["amount"], "150");
    EXPECT_EQ(first.pay->pendingOrderId(), BackendStub::kOrderId);
    EXPECT_EQ(second.pay->pendingOrderId(), "other-order");

    // Status 2 is the cancelled state, and it takes effect although this reply carries no Amount.
    second.backend.AnswerJson(kCheck, R"({"code":0,"data":{"Id":"other-order","Status":2}})");
    // Each scene advances its own clock, so both must be run past 5 s for each poller to ask once.
    // The first still gets the stub's default reply, status 0.
    first.RunSeconds(5.1f);
    second.RunSeconds(5.1f);
    ASSERT_EQ(first.StatusQueries(), 1u);
    ASSERT_EQ(second.StatusQueries(), 1u);
    EXPECT_NE(first.backend.RequestsTo(kCheck)[0].target.find(BackendStub::kOrderId),
              std::string::npos);
    EXPECT_NE(second.backend.RequestsTo(kCheck)[0].target.find("other-order"), std::string::npos);
    EXPECT_EQ(first.pay->pendingOrderId(), BackendStub::kOrderId);  // still pending
    EXPECT_EQ(second.pay->pendingOrderId(), "");                    // cancelled
}
