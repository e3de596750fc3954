/*
 * Asks the merchant token endpoints for tokens over HTTP and then uses them on the payment
 * endpoints, with a clock the test moves instead of real waiting. Wrong or malformed credentials
 * are refused with the HTTP status itself. An expired access token or a spent refresh token still
 * gets HTTP 200, with the refusal in the code of the body, so the tests look at both numbers where
 * they differ.
 */
#include <gtest/gtest.h>

#include "tests/server/ServerTestKit.h"

namespace server_test {
namespace {

class MerchantTokenTest : public ServerFixture {};

TEST_F(MerchantTokenTest, TheApplicationsCredentialsGetABearerTokenThatOpensThePaymentEndpoints) {
    const Reply reply = RequestToken();
    ASSERT_EQ(reply.httpStatus, 200) << reply.body;
    const std::string token = reply.json.value("access_token", "");
    EXPECT_GE(token.size(), 40u);
    EXPECT_EQ(reply.json.value("token_type", ""), "Bearer");
    EXPECT_EQ(reply.json.value("expires_in", 0), 7200);
    EXPECT_EQ(CreateOrder(token).Code(), 0);
    EXPECT_NE(Token(), token) << "each request gets a fresh token";
}

struct CredentialCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    Json body;
    // Expected both as the HTTP status and as the code in the body: 401 when the credentials do
    // not match, 400 when the key is absent or not text.
    int httpStatus;
};

class WrongCredentialsTest : public ServerFixture,
                             public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(WrongCredentialsTest, GetNoToken) {
    const Reply reply = PostJson("/v1/auth/merchant/token", GetParam().body);
    EXPECT_EQ(reply.httpStatus, GetParam().httpStatus) << reply.body;
    EXPECT_EQ(reply.Code(), GetParam().httpStatus);
    EXPECT_FALSE(reply.json.contains("access_token"));
    EXPECT_FALSE(reply.json.value("message", "").empty());
}

// KeyOfAnotherCase puts a D in place of the key's first character, which gives a wrong key only
// while the real one starts with something else.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongCredentialsTest,
    ::testing::Values(
        CredentialCase{"WrongKey", Json{{"app_id", kAppId}, {"app_key", kAppKey + "x"}}, 401},
        CredentialCase{"WrongId", Json{{"app_id", "not-the-id"}, {"app_key", kAppKey}}, 401},
        CredentialCase{
            "KeyOfAnotherCase",
            Json{{"app_id", kAppId}, {"app_key", std::string(kAppKey).replace(0, 1, "D")}}, 401},
        CredentialCase{"EmptyBoth", Json{{"app_id", ""}, {"app_key", ""}}, 401},
        CredentialCase{"KeyMissing", Json{{"app_id", kAppId}}, 400},
        CredentialCase{"KeyNotText", Json{{"app_id", kAppId}, {"app_key", 12}}, 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MerchantTokenTest, AnAccessTokenWorksUntilItsLifetimeEndsAndThenGetsCode401) {
    const std::string token = Token();
    // 7199 + 1 = 7200, the advertised expires_in: the token still works one second before its end
    // and is refused exactly at it.
    AdvanceSeconds(7199);
    const std::string orderId = NewOrderId(token);
    EXPECT_EQ(CheckOrder(token, orderId).Code(), 0);
    AdvanceSeconds(1);
    const Reply check = CheckOrder(token, orderId);
    EXPECT_EQ(check.httpStatus, 200);
    EXPECT_EQ(check.Code(), 401) << check.body;
    EXPECT_TRUE(check.json["data"].is_null());
    EXPECT_EQ(CreateOrder(token).Code(), 401);
    EXPECT_EQ(CheckOrder(Token(), orderId).Code(), 0) << "a new token opens the same order";
}

TEST_F(MerchantTokenTest, UnknownMissingOrMalformedBearerTokensGetCode401) {
    const std::string token = Token();
    const std::string orderId = NewOrderId(token);
    // The last two are the real token with one character too many and one too few, so a match on
    // only a part of it would show here.
    for (const std::string& bad : {std::string(), std::string("x"), token + "x", token.substr(1)})
        EXPECT_EQ(CheckOrder(bad, orderId).Code(), 401) << "token " << bad;
    // Sent without any Authorization header but with the right signature, so the 401 can only be
    // about the token.
    const Reply noHeader = Read(Client().Get(
        ("/v1/payment/check/payin?oid=" + orderId + "&sign=" + SignatureOf(Json{{"oid", orderId}}))
            .c_str()));
    EXPECT_EQ(noHeader.Code(), 401);
    // The scheme name is not case-sensitive, and the token alone is accepted as well.
    const httplib::Headers lower = {{"Authorization", "bearer " + token}};
    const httplib::Headers bare = {{"Authorization", token}};
    const std::string target =
        "/v1/payment/check/payin?oid=" + orderId + "&sign=" + SignatureOf(Json{{"oid", orderId}});
    EXPECT_EQ(Read(Client().Get(target.c_str(), lower)).Code(), 0);
    EXPECT_EQ(Read(Client().Get(target.c_str(), bare)).Code(), 0);
}

TEST_F(MerchantTokenTest, ARefreshTokenIsExchangedOnceForANewPair) {
    const Reply first = RequestToken();
    const std::string refresh = first.json.value("refresh_token", "");
    ASSERT_FALSE(refresh.empty());
    // The exchange rests on the refresh token in the query alone: the credentials in the body are
    // empty and the access token sent along has expired.
    const Json emptyCredentials = {{"app_id", ""}, {"app_key", ""}};
    const std::string path = "/app-api/member/auth/refresh-token?refreshToken=" + refresh;
    AdvanceSeconds(8000);  // the access token has run out; the refresh token has not
    const Reply refreshed = PostJson(path, emptyCredentials, first.json.value("access_token", ""));
    ASSERT_EQ(refreshed.Code(), 0) << refreshed.body;
    const std::string newToken = refreshed.json["data"].value("access_token", "");
    EXPECT_EQ(CreateOrder(newToken).Code(), 0);
    EXPECT_FALSE(refreshed.json["data"].value("refresh_token", "").empty());

    // The same path again: the first exchange used up the refresh token, though its lifetime has
    // not ended.
    const Reply again = PostJson(path, emptyCredentials);
    EXPECT_EQ(again.httpStatus, 200);
    EXPECT_EQ(again.Code(), 400) << "a spent refresh token sends the game to its sign-in";
    EXPECT_EQ(PostJson("/app-api/member/auth/refresh-token?refreshToken=unknown", emptyCredentials)
                  .Code(),
              400);
    EXPECT_EQ(PostJson("/app-api/member/auth/refresh-token", emptyCredentials).Code(), 400);
}

TEST_F(MerchantTokenTest, ARefreshTokenRunsOutAfterItsLifetime) {
    const std::string refresh = RequestToken().json.value("refresh_token", "");
    // 30 days are 2,592,000 seconds; the token is refused at exactly that age, not just after it.
    AdvanceSeconds(30 * 24 * 3600);
    EXPECT_EQ(PostJson("/app-api/member/auth/refresh-token?refreshToken=" + refresh, Json::object())
                  .Code(),
              400);
}

}  // namespace
}  // namespace server_test
