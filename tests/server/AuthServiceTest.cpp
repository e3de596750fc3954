/*
 * Drives the sign-in service over HTTP and checks both its replies and what it leaves behind in
 * the outbox, the store and the log. Registering or signing in yields an ID token, which opens the
 * user and cloud calls, and a refresh token, which is spent to get a new pair. Mail links and
 * phone codes are read back from the outbox, and expiry and spacing are reached by moving the test
 * clock instead of waiting. The JSON calls report their outcome as a code in the body, 0 for
 * success. The last fixture repeats the main path with PostgreSQL as the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/AuthError.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/IdentityServerKit.h"

namespace identity_test {

namespace {

const std::string kPassword = "tiger-Lily-42";

// Replies carry the error as a plain number, so the enum is compared as an int.
int CodeOf(AuthErrorCode code) { return static_cast<int>(code); }

}  // namespace

using AuthService = IdentityServer;

TEST_F(AuthService, RegistrationMailsAOneUseLinkThatVerifiesTheAddress) {
    const Reply made =
        Post("/v1/identity/accounts", {{"email", "Ann@Mail.test"}, {"password", kPassword}});
    ASSERT_EQ(made.Code(), 0) << made.body;
    EXPECT_FALSE(made.json["user"]["emailVerified"].get<bool>());
    const std::string idToken = made.json["idToken"];
    ASSERT_EQ(Post("/v1/identity/user/profile", {{"displayName", "Ann"}}, idToken).Code(), 0);
    ASSERT_EQ(Post("/v1/identity/user/verification-mail", Json::object(), idToken).Code(), 0);

    const auto mails = OutboxTexts("mail");
    // Exactly one mail, the one asked for just above: registering by itself has sent none.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: Ann@Mail.test"), std::string::npos);
    // The target is the path without the host, so it can go straight to Get; the check below puts
    // the base URL back to compare with the mail.
    const std::string link = LatestLinkTarget();
    ASSERT_FALSE(link.empty()) << mails[0];
    EXPECT_NE(mails[0].find(BaseUrl() + link), std::string::npos);

    const Reply page = Get(link);
    EXPECT_EQ(page.httpStatus, 200);
    EXPECT_NE(page.body.find("verified"), std::string::npos);
    // The link page reports failure as an HTTP status, whereas the JSON calls in these tests
    // answer 200 with a code.
    EXPECT_EQ(Get(link).httpStatus, 400);  // used once

    // Any letter case of the address signs in.
    const Reply signedIn =
        Post("/v1/identity/sign-in", {{"email", "ann@mail.test"}, {"password", kPassword}});
    ASSERT_EQ(signedIn.Code(), 0) << signedIn.body;
    EXPECT_TRUE(signedIn.json["user"]["emailVerified"].get<bool>());
    EXPECT_EQ(signedIn.json["user"]["displayName"], "Ann");
    // The address is matched without regard to letter case but kept as it was typed at
    // registration.
    EXPECT_EQ(signedIn.json["user"]["email"], "Ann@Mail.test");
}

TEST_F(AuthService, ALinkExpiresAndASecondMailComesNoSoonerThanTheSpacing) {
    const Reply made =
        Post("/v1/identity/accounts", {{"email", "bo@mail.test"}, {"password", kPassword}});
    const std::string idToken = made.json["idToken"];
    ASSERT_EQ(Post("/v1/identity/user/verification-mail", Json::object(), idToken).Code(), 0);
    const std::string first = LatestLinkTarget();
    // Asked again with the clock standing still, so the spacing refuses it, under the
    // UnverifiedEmail code.
    EXPECT_EQ(Post("/v1/identity/user/verification-mail", Json::object(), idToken).Code(),
              CodeOf(AuthErrorCode::UnverifiedEmail));
    // One hour past a day, which outlives both the link and the ID token but not the refresh
    // token.
    AdvanceSeconds(25 * 3600);
    EXPECT_EQ(Get(first).httpStatus, 400);
    // The ID token has run out meanwhile; the refresh token buys a new one.
    const Reply refreshed =
        Post("/v1/identity/token", {{"refreshToken", made.json["refreshToken"]}});
    ASSERT_EQ(refreshed.Code(), 0) << refreshed.body;
    ASSERT_EQ(Post("/v1/identity/user/verification-mail", Json::object(),
                   refreshed.json["idToken"].get<std::string>())
                  .Code(),
              0);
    EXPECT_EQ(Get(LatestLinkTarget()).httpStatus, 200);
}

// The body is raw JSON text so that a case can leave a field out altogether. The name becomes the
// test's suffix, where GoogleTest wants letters, digits and underscores and no duplicates.
struct RefusalCase {
    const char* name;
    const char* path;
    const char* body;
    AuthErrorCode code;
};

// IdentityServer already is a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class AuthServiceRefusals : public IdentityServer,
                            public testing::WithParamInterface<RefusalCase> {};

TEST_P(AuthServiceRefusals, AnswerWithTheirCode) {
    // Some cases need an account that exists: without it WrongPassword would come back as
    // UserNotFound and EmailInUse would find the address free.
    ASSERT_EQ(RegisterAndSignIn("taken@mail.test", kPassword, "Taken").Code(), 0);
    const RefusalCase& c = GetParam();
    const Reply reply = PostRaw(c.path, c.body);
    // A refusal is still HTTP 200; a client has to look at the code in the body.
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.Code(), CodeOf(c.code)) << reply.body;
    EXPECT_TRUE(reply.json["message"].is_string());
}

// Neighbouring cases differ by little: an empty password is MissingPassword, while "abc" is
// WeakPassword. EmailInUse spells the registered address in capitals, so it also needs the match
// to ignore letter case.
INSTANTIATE_TEST_SUITE_P(
    Codes, AuthServiceRefusals,
    testing::Values(
        RefusalCase{"EmailInUse", "/v1/identity/accounts",
                    R"({"email":"TAKEN@mail.test","password":"another-pass"})",
                    AuthErrorCode::EmailAlreadyInUse},
        RefusalCase{"InvalidEmail", "/v1/identity/accounts",
                    R"({"email":"not-an-address","password":"another-pass"})",
                    AuthErrorCode::InvalidEmail},
        RefusalCase{"MissingEmail", "/v1/identity/accounts", R"({"password":"another-pass"})",
                    AuthErrorCode::MissingEmail},
        RefusalCase{"MissingPassword", "/v1/identity/accounts",
                    R"({"email":"new@mail.test","password":""})", AuthErrorCode::MissingPassword},
        RefusalCase{"WeakPassword", "/v1/identity/accounts",
                    R"({"email":"new@mail.test","password":"abc"})", AuthErrorCode::WeakPassword},
        RefusalCase{"WrongPassword", "/v1/identity/sign-in",
                    R"({"email":"taken@mail.test","password":"guess"})",
                    AuthErrorCode::WrongPassword},
        RefusalCase{"UnknownAccount", "/v1/identity/sign-in",
                    R"({"email":"nobody@mail.test","password":"guess"})",
                    AuthErrorCode::UserNotFound},
        RefusalCase{"SignInWithoutEmail", "/v1/identity/sign-in", R"({"password":"guess"})",
                    AuthErrorCode::MissingEmail},
        RefusalCase{"SignInWithoutPassword", "/v1/identity/sign-in",
                    R"({"email":"taken@mail.test"})", AuthErrorCode::MissingPassword},
        RefusalCase{"UnknownRefreshToken", "/v1/identity/token", R"({"refreshToken":"made-up"})",
                    AuthErrorCode::InvalidSession},
        RefusalCase{"ProfileWithoutToken", "/v1/identity/user/profile",
                    R"({"displayName":"X"})", AuthErrorCode::InvalidSession}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthService, ChangingTheEmailThroughTheProfileNeedsVerification) {
    const Reply ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    const std::string idToken = ann.json["idToken"];
    // The address cannot be swapped through this call, even by the signed-in owner.
    EXPECT_EQ(Post("/v1/identity/user/profile", {{"email", "other@mail.test"}}, idToken).Code(),
              CodeOf(AuthErrorCode::EmailChangeNeedsVerification));
    EXPECT_EQ(Post("/v1/identity/user/profile", {{"displayName", "line\nbreak"}}, idToken).Code(),
              CodeOf(AuthErrorCode::InvalidRequest));
}

TEST_F(AuthService, RepeatedWrongPasswordsSlowThatAccountDownButNotOthers) {
    ASSERT_EQ(RegisterAndSignIn("ann@mail.test", kPassword, "Ann").Code(), 0);
    ASSERT_EQ(RegisterAndSignIn("bo@mail.test", kPassword, "Bo").Code(), 0);
    const Json wrong{{"email", "ann@mail.test"}, {"password", "guess"}};
    // Five wrong tries are still answered as wrong; the block begins with the sixth, even though
    // that one carries the right password.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Post("/v1/identity/sign-in", wrong).Code(), CodeOf(AuthErrorCode::WrongPassword));
    const Json right{{"email", "ann@mail.test"}, {"password", kPassword}};
    EXPECT_EQ(Post("/v1/identity/sign-in", right).Code(), CodeOf(AuthErrorCode::TooManyRequests));
    // Bo signs in the same way as the guesses were sent, so the block must belong to the account
    // and not to the sender.
    EXPECT_EQ(Post("/v1/identity/sign-in", {{"email", "bo@mail.test"}, {"password", kPassword}})
                  .Code(),
              0);
    // The block is timed: 31 s later the right password works without any reset.
    AdvanceSeconds(31);
    EXPECT_EQ(Post("/v1/identity/sign-in", right).Code(), 0);
}

TEST_F(AuthService, SignOutEndsTheSessionAndARefreshTokenIsSpentOnUse) {
    const Reply ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    const std::string refresh = ann.json["refreshToken"];
    // The exchange hands back a new pair and spends the old refresh token, so a client must keep
    // the new one.
    const Reply refreshed = Post("/v1/identity/token", {{"refreshToken", refresh}});
    ASSERT_EQ(refreshed.Code(), 0);
    EXPECT_EQ(Post("/v1/identity/token", {{"refreshToken", refresh}}).Code(),
              CodeOf(AuthErrorCode::InvalidSession));
    const std::string idToken = refreshed.json["idToken"];
    EXPECT_EQ(Get("/v1/identity/user", idToken).Code(), 0);

    ASSERT_EQ(Post("/v1/identity/sign-out", {{"refreshToken", refreshed.json["refreshToken"]}})
                  .Code(),
              0);
    // Sign-out was given only the refresh token, yet the ID token of the same session stops
    // working at once, with no time passed. An ID token is therefore good only as long as its
    // session.
    EXPECT_EQ(Get("/v1/identity/user", idToken).Code(), CodeOf(AuthErrorCode::InvalidSession));
    EXPECT_EQ(Post("/v1/identity/token", {{"refreshToken", refreshed.json["refreshToken"]}}).Code(),
              CodeOf(AuthErrorCode::InvalidSession));
}

TEST_F(AuthService, ADeletedAccountCanRegisterAgainAndItsRecordIsGone) {
    const Reply made =
        Post("/v1/identity/accounts", {{"email", "ann@mail.test"}, {"password", kPassword}});
    const std::string idToken = made.json["idToken"];
    const std::string userId = made.json["user"]["userId"];
    // Gives the deletion something to remove; without a stored record the count of 0 at the end
    // would prove nothing.
    ASSERT_EQ(PostRaw("/v1/cloud/Rummy_Data/" + userId, R"({"Player_Coins":"200"})", idToken)
                  .Code(),
              0);
    ASSERT_EQ(Post("/v1/identity/user/delete", Json::object(), idToken).Code(), 0);
    EXPECT_EQ(Get("/v1/identity/user", idToken).Code(), CodeOf(AuthErrorCode::InvalidSession));
    const Reply again =
        Post("/v1/identity/accounts", {{"email", "ann@mail.test"}, {"password", kPassword}});
    ASSERT_EQ(again.Code(), 0);
    // With a new id, the new account's cloud path differs from the old one's.
    EXPECT_NE(again.json["user"]["userId"], userId);
    EXPECT_EQ(StoredRecordCount(), 0);
}

TEST_F(AuthService, APhoneCodeFromTheOutboxSignsInAndMakesTheAccountOnce) {
    const Reply sent = Post("/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}});
    ASSERT_EQ(sent.Code(), 0) << sent.body;
    const std::string code = LatestCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(OutboxTexts("sms").back().find("To: +915550001234"), std::string::npos);
    const Reply first = Post("/v1/identity/phone/sign-in",
                             {{"verificationId", sent.json["verificationId"]}, {"code", code}});
    ASSERT_EQ(first.Code(), 0) << first.body;
    EXPECT_EQ(first.json["user"]["phoneNumber"], "+915550001234");
    EXPECT_EQ(first.json["user"]["email"], "");
    // Used up.
    EXPECT_EQ(Post("/v1/identity/phone/sign-in",
                   {{"verificationId", sent.json["verificationId"]}, {"code", code}})
                  .Code(),
              CodeOf(AuthErrorCode::SessionExpired));

    // Exactly 30 s is already enough for the next code, so the spacing is a minimum that may be
    // met and need not be passed.
    AdvanceSeconds(30);
    const Reply again = Post("/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}});
    const Reply second = Post("/v1/identity/phone/sign-in",
                              {{"verificationId", again.json["verificationId"]},
                               {"code", LatestCode()}});
    ASSERT_EQ(second.Code(), 0);
    // Signing in by phone makes the account the first time and finds it by its number afterwards.
    EXPECT_EQ(second.json["user"]["userId"], first.json["user"]["userId"]);
}

TEST_F(AuthService, PhoneCodesAreSpacedVoidedByWrongTriesAndExpire) {
    EXPECT_EQ(Post("/v1/identity/phone/code", {{"phoneNumber", "+91 5550001"}}).Code(),
              CodeOf(AuthErrorCode::InvalidPhoneNumber));
    const Reply sent = Post("/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}});
    ASSERT_EQ(sent.Code(), 0);
    EXPECT_EQ(Post("/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}}).Code(),
              CodeOf(AuthErrorCode::TooManyRequests));
    const std::string id = sent.json["verificationId"];
    const std::string code = LatestCode();
    // The code is not known beforehand, so the wrong one is chosen to differ: 000000 is countered
    // with 111111, any other code with 000000.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Post("/v1/identity/phone/sign-in", {{"verificationId", id}, {"code", wrong}})
                      .Code(),
                  CodeOf(AuthErrorCode::InvalidVerificationCode));
    // After three wrong tries even the right code is refused, and as SessionExpired, so a new code
    // has to be asked for.
    EXPECT_EQ(Post("/v1/identity/phone/sign-in", {{"verificationId", id}, {"code", code}}).Code(),
              CodeOf(AuthErrorCode::SessionExpired));

    AdvanceSeconds(31);
    const Reply later = Post("/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}});
    ASSERT_EQ(later.Code(), 0);
    const std::string laterCode = LatestCode();
    // Six minutes is past the life of a code. No try has been made on this one, so age alone ends
    // it.
    AdvanceSeconds(6 * 60);
    EXPECT_EQ(Post("/v1/identity/phone/sign-in",
                   {{"verificationId", later.json["verificationId"]}, {"code", laterCode}})
                  .Code(),
              CodeOf(AuthErrorCode::SessionExpired));
}

TEST_F(AuthService, APlayerReachesOnlyTheirOwnRecord) {
    const Reply ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    const Reply bo = RegisterAndSignIn("bo@mail.test", kPassword, "Bo");
    const std::string annToken = ann.json["idToken"];
    const std::string annPath = "/v1/cloud/Rummy_Data/" + ann.json["user"]["userId"].get<std::string>();
    // A new account's ledger holds 200, which the record's Player_Coins always shows.
    const std::string record = R"({"Player_Coins":"200","Total_Deadwood":7.5})";

    // A record that was not written yet is reported as found false, not as an error.
    EXPECT_EQ(Get(annPath, annToken).json["found"], false);
    ASSERT_EQ(PostRaw(annPath, record, annToken).Code(), 0);
    const Reply read = Get(annPath, annToken);
    EXPECT_EQ(read.json["found"], true);
    // The record is compared as text, so a change of key order or spacing by the service would
    // fail here.
    EXPECT_EQ(read.json["json"], record);  // byte for byte

    const std::string boToken = bo.json["idToken"];
    // A valid token of another account gives PermissionDenied, while no token at all gives
    // InvalidSession.
    EXPECT_EQ(Get(annPath, boToken).Code(), CodeOf(AuthErrorCode::PermissionDenied));
    EXPECT_EQ(PostRaw(annPath, "{}", boToken).Code(), CodeOf(AuthErrorCode::PermissionDenied));
    EXPECT_EQ(Get(annPath).Code(), CodeOf(AuthErrorCode::InvalidSession));
    EXPECT_EQ(Get("/v1/cloud/Rummy_Data", annToken).Code(), CodeOf(AuthErrorCode::PermissionDenied));
    // The dot-dot segment is refused as it stands, not resolved into a path above the record.
    EXPECT_EQ(Get(annPath + "/../x", annToken).Code(), CodeOf(AuthErrorCode::InvalidRequest));
    EXPECT_EQ(PostRaw(annPath, "not json", annToken).Code(), CodeOf(AuthErrorCode::InvalidRequest));
    // Read again after the refused writes to show that none of them touched the record.
    EXPECT_EQ(Get(annPath, annToken).json["json"], record);
}

TEST_F(AuthService, ARestartKeepsAccountsSessionsAndRecords) {
    const Reply ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    const std::string path = "/v1/cloud/Rummy_Data/" + ann.json["user"]["userId"].get<std::string>();
    ASSERT_EQ(PostRaw(path, R"({"Player_Coins":"200","Player_DP":2})", ann.json["idToken"]).Code(),
              0);
    // What is checked from here has to come out of the store, so the refresh token used next is
    // one issued before the restart.
    RestartServer();
    const Reply refreshed = Post("/v1/identity/token", {{"refreshToken", ann.json["refreshToken"]}});
    ASSERT_EQ(refreshed.Code(), 0) << refreshed.body;
    EXPECT_EQ(refreshed.json["user"]["displayName"], "Ann");
    EXPECT_EQ(Get(path, refreshed.json["idToken"]).json["json"],
              R"({"Player_Coins":"200","Player_DP":2})");
    EXPECT_EQ(Post("/v1/identity/sign-in", {{"email", "ann@mail.test"}, {"password", kPassword}})
                  .Code(),
              0);
}

TEST_F(AuthService, NoSecretIsKeptOrLoggedInClear) {
    // The last argument keeps the helper from verifying the address, so the link is asked for and
    // opened here, where its token can be kept for the search.
    const Reply ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann", false);
    const std::string idToken = ann.json["idToken"];
    ASSERT_EQ(Post("/v1/identity/user/verification-mail", Json::object(), idToken).Code(), 0);
    const std::string link = LatestLinkTarget();
    // Takes what follows the first '='. If there were none, npos + 1 wraps to 0 and the whole link
    // would be searched for instead.
    const std::string linkToken = link.substr(link.find('=') + 1);
    ASSERT_EQ(Get(link).httpStatus, 200);
    const Reply sent = Post("/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}});
    const std::string code = LatestCode();
    const Reply phone = Post("/v1/identity/phone/sign-in",
                             {{"verificationId", sent.json["verificationId"]}, {"code", code}});
    ASSERT_EQ(phone.Code(), 0);

    // Read only after the secrets have been issued and used, so the searches cover what those
    // steps wrote.
    const std::string stored = StoredBytes();
    std::string logged;
    for (const auto& line : LogLines()) logged += line + "\n";
    // Shows that the log was captured at all; on an empty one the searches below would succeed
    // without meaning anything.
    EXPECT_NE(logged.find("written to the outbox"), std::string::npos);
    // The phone code is searched for with the words before it, as six digits alone could turn up
    // by chance inside another number.
    for (const std::string& secret :
         {kPassword, idToken, ann.json["refreshToken"].get<std::string>(), linkToken,
          sent.json["verificationId"].get<std::string>(), "code is " + code,
          phone.json["idToken"].get<std::string>()}) {
        EXPECT_EQ(stored.find(secret), std::string::npos) << "stored: " << secret;
        EXPECT_EQ(logged.find(secret), std::string::npos) << "logged: " << secret;
    }
    // The password is kept as an Argon2id hash, and finding its mark also shows that StoredBytes
    // did read account data.
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
}

// The same service with its state in PostgreSQL (several instances over one database).
class AuthServiceOnPostgres : public IdentityServer {
protected:
    // The static instance is started on first use and shared by later tests. GTEST_SKIP returns at
    // once, so without a database the base SetUp does not run; otherwise postgresConninfo_ has to
    // be set before it.
    void SetUp() override {
        static PostgresInstance postgres;
        if (!postgres.SkipReason().empty()) GTEST_SKIP() << postgres.SkipReason();
        postgresConninfo_ = postgres.Conninfo();
        IdentityServer::SetUp();
    }
};

TEST_F(AuthServiceOnPostgres, AccountsLinksCodesAndRecordsWorkTheSame) {
    const std::string email = "pg-" + std::to_string(nowMs_.load()) + "@mail.test";
    const Reply ann = RegisterAndSignIn(email, kPassword, "Ann");
    ASSERT_EQ(ann.Code(), 0) << ann.body;
    EXPECT_TRUE(ann.json["user"]["emailVerified"].get<bool>());
    // RegisterAndSignIn has opened this link already, which is also why the address counts as
    // verified above.
    EXPECT_EQ(Get(LatestLinkTarget()).httpStatus, 400);  // spent
    EXPECT_EQ(Post("/v1/identity/accounts", {{"email", email}, {"password", kPassword}}).Code(),
              CodeOf(AuthErrorCode::EmailAlreadyInUse));

    const std::string path = "/v1/cloud/Rummy_Data/" + ann.json["user"]["userId"].get<std::string>();
    ASSERT_EQ(PostRaw(path, R"({"Player_Coins":"200","Player_DP":1})", ann.json["idToken"]).Code(),
              0);
    // Written a second time so that the store has to replace a record that exists, not just insert
    // one.
    ASSERT_EQ(PostRaw(path, R"({"Player_Coins":"200","Player_DP":2})", ann.json["idToken"]).Code(),
              0);
    EXPECT_EQ(Get(path, ann.json["idToken"]).json["json"], R"({"Player_Coins":"200","Player_DP":2})");

    const Reply sent = Post("/v1/identity/phone/code", {{"phoneNumber", "+915550007777"}});
    ASSERT_EQ(sent.Code(), 0) << sent.body;
    const Reply phone = Post("/v1/identity/phone/sign-in",
                             {{"verificationId", sent.json["verificationId"]}, {"code", LatestCode()}});
    EXPECT_EQ(phone.Code(), 0) << phone.body;
    // The replies are not checked; five wrong tries are what it takes for the right password to be
    // refused next.
    for (int i = 0; i < 5; ++i) Post("/v1/identity/sign-in", {{"email", email}, {"password", "x"}});
    EXPECT_EQ(Post("/v1/identity/sign-in", {{"email", email}, {"password", kPassword}}).Code(),
              CodeOf(AuthErrorCode::TooManyRequests));
}

}  // namespace identity_test
