// The sign-in service's abuse limits under bursts and from several addresses (any of
// 127.0.0.0/8 is this machine), on both stores: they slow the one who guesses, never the owner.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/AuthError.h"
#include "tests/server/EitherStoreServer.h"
#include "tests/server/RawConnection.h"

namespace identity_test {

namespace {

const std::string kPassword = "tiger-Lily-42";

int CodeOf(AuthErrorCode code) { return static_cast<int>(code); }

// Runs with small limits and sends from chosen loopback addresses, so one process can play both
// the owner and many strangers.
class AuthLimitTest : public EitherStoreServer {
protected:
    // The base fills in the options first, so that it cannot overwrite the limits set after it.
    // signUps_ is copied here; changing it later does not reach the options.
    void Configure(server::GinServerOptions& options) override {
        EitherStoreServer::Configure(options);
        options.auth.signUpsPerAddressPerHour = signUps_;
        options.auth.maxRecordsPerAccount = 3;
        options.auth.maxRecordBytesPerAccount = 1000;
    }

    // One POST from `source` (a loopback address); its reply body as JSON.
    Json PostFrom(const char* source, const std::string& path, const Json& body,
                  const std::string& idToken = "") {
        server_kit::RawConnection connection(server_->Port(), source);
        const std::string json = body.dump();
        connection.Send("POST " + path + " HTTP/1.1\r\nContent-Type: application/json\r\n" +
                        (idToken.empty() ? "" : "Authorization: Bearer " + idToken + "\r\n") +
                        "Content-Length: " + std::to_string(json.size()) + "\r\n\r\n" + json);
        // Parsing without exceptions turns a missing or broken reply into a discarded value, which
        // Code reports as -1 instead of a throw ending the thread.
        return Json::parse(server_kit::BodyOf(connection.Receive(10000)), nullptr, false);
    }
    static int Code(const Json& reply) {
        return reply.is_object() && reply.contains("code") ? reply["code"].get<int>() : -1;
    }

    // The codes of `count` sign-ins sent at once, all from `source`.
    std::vector<int> SignInsAtOnce(const char* source, int count,
                                   const std::function<Json(int)>& body) {
        // Sized up front so that each thread writes only its own element and needs no lock.
        std::vector<int> codes(count, -1);
        AtOnceOnThreads(count, [&](int i) {
            codes[i] = Code(PostFrom(source, "/v1/identity/sign-in", body(i)));
        });
        return codes;
    }

    // The process id and the clock keep addresses apart between runs over a database that outlasts
    // one. The clock is read on each call, so a test should keep the string rather than ask for
    // the same i again.
    std::string Email(int i) {
        return "limit-" + std::to_string(i) + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(nowMs_.load()) + "@mail.test";
    }
    void MakeAccount(const std::string& email, const char* source = "127.0.0.1") {
        ASSERT_EQ(Code(PostFrom(source, "/v1/identity/accounts",
                                {{"email", email}, {"password", kPassword}})),
                  0);
    }

    int signUps_ = 100;
};

int Count(const std::vector<int>& codes, AuthErrorCode code) {
    return static_cast<int>(std::count(codes.begin(), codes.end(), CodeOf(code)));
}

// How many guesses get through depends on timing, so their count is bounded from both sides. The
// sum rules out lost replies and other codes: 5 wrong and 27 refused make 32, while a single -1
// would leave 31.
TEST_P(AuthLimitTest, ThirtyTwoWrongPasswordsAtOnceHaveAtMostFiveChecked) {
    const std::string email = Email(0);
    MakeAccount(email);
    const auto codes = SignInsAtOnce("127.0.5.1", 32, [&](int) {
        return Json{{"email", email}, {"password", "wrong-guess"}};
    });
    EXPECT_LE(Count(codes, AuthErrorCode::WrongPassword), 5);
    EXPECT_GE(Count(codes, AuthErrorCode::WrongPassword), 1);
    EXPECT_EQ(Count(codes, AuthErrorCode::WrongPassword) +
                  Count(codes, AuthErrorCode::TooManyRequests),
              32);
}

// One guess per account keeps the limit per account out of play, so what refuses here is the limit
// per address. At least 32 - 20 = 12 must be turned away.
TEST_P(AuthLimitTest, ThirtyTwoAccountsGuessedAtOnceFromOneAddressHaveAtMostTwentyChecked) {
    std::vector<std::string> emails;
    for (int i = 0; i < 32; ++i) {
        emails.push_back(Email(100 + i));
        MakeAccount(emails.back(), "127.0.0.9");  // made elsewhere
    }
    const auto codes = SignInsAtOnce("127.0.6.1", 32, [&](int i) {
        return Json{{"email", emails[i]}, {"password", "wrong-guess"}};
    });
    EXPECT_LE(Count(codes, AuthErrorCode::WrongPassword), 20);
    EXPECT_EQ(Count(codes, AuthErrorCode::WrongPassword) +
                  Count(codes, AuthErrorCode::TooManyRequests),
              32);
}

TEST_P(AuthLimitTest, StrangersGuessingFromManyAddressesDoNotLockTheOwnerOut) {
    const std::string email = Email(1);
    MakeAccount(email);
    const Json right = {{"email", email}, {"password", kPassword}};
    // This success has to come before the guessing: it is what sets the owner's address apart from
    // the one that later sends the same right password and is refused.
    ASSERT_EQ(Code(PostFrom("127.0.7.1", "/v1/identity/sign-in", right)), 0);  // the owner, at home
    const Json wrong = {{"email", email}, {"password", "wrong-guess"}};
    // Twelve strangers make one guess each, so none of them comes near the limit of a single
    // address. Their replies are ignored; only the state they leave the account in matters.
    for (int i = 0; i < 12; ++i) {
        const std::string stranger = "127.0.1." + std::to_string(10 + i);
        PostFrom(stranger.c_str(), "/v1/identity/sign-in", wrong);
    }
    // The account is blocked for strangers, even one who has the password now...
    EXPECT_EQ(Code(PostFrom("127.0.2.1", "/v1/identity/sign-in", right)),
              CodeOf(AuthErrorCode::TooManyRequests));
    // ...and the owner's own address signs in, again and again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Code(PostFrom("127.0.7.1", "/v1/identity/sign-in", right)), 0) << i;
}

TEST_P(AuthLimitTest, PhoneCodesAreCountedPerAskingAddressAndTheRefusalSaysWhen) {
    const Json number = {{"phoneNumber", "+915550009876"}};
    // A stranger asks for the owner's number as often as it may.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Code(PostFrom("127.0.3.1", "/v1/identity/phone/code", number)), 0) << i;
        // One second over the 30 s spacing, so that the sixth request meets the hourly count and
        // not the spacing.
        AdvanceSeconds(31);
    }
    const Json refused = PostFrom("127.0.3.1", "/v1/identity/phone/code", number);
    EXPECT_EQ(Code(refused), CodeOf(AuthErrorCode::TooManyRequests));
    const std::string message = refused.value("message", "");
    EXPECT_NE(message.find("5 an hour"), std::string::npos) << message;
    // Five steps of 31 s put the first request 155 s back, and it leaves the hour after 3600 - 155
    // = 3445 s, the wait the message must give.
    EXPECT_NE(message.find("try again in " + std::to_string(3600 - 5 * 31) + " s"),
              std::string::npos)
        << message;
    // The owner still gets a code; a second one moments later is refused with its spacing.
    EXPECT_EQ(Code(PostFrom("127.0.8.1", "/v1/identity/phone/code", number)), 0);
    const Json soon = PostFrom("127.0.8.1", "/v1/identity/phone/code", number);
    EXPECT_EQ(Code(soon), CodeOf(AuthErrorCode::TooManyRequests));
    // The clock has not moved since the code just sent, so the whole 30 s is still to wait.
    EXPECT_NE(soon.value("message", "").find("try again in 30 s"), std::string::npos)
        << soon.dump();
}

class AuthSignUpLimitTest : public AuthLimitTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which brings the server up with it.
        signUps_ = 4;
        AuthLimitTest::SetUp();
    }
};

TEST_P(AuthSignUpLimitTest, AnAddressMakesSoManyAccountsAnHourAndAnotherAddressGoesOn) {
    for (int i = 0; i < 4; ++i) MakeAccount(Email(200 + i), "127.0.4.1");
    const Json fifth = PostFrom("127.0.4.1", "/v1/identity/accounts",
                                {{"email", Email(204)}, {"password", kPassword}});
    EXPECT_EQ(Code(fifth), CodeOf(AuthErrorCode::TooManyRequests));
    EXPECT_NE(fifth.value("message", "").find("new accounts from this address"),
              std::string::npos);
    MakeAccount(Email(205), "127.0.4.2");
    // One second past the hour, so the first four sign-ups no longer count.
    AdvanceSeconds(3601);
    MakeAccount(Email(206), "127.0.4.1");
}

TEST_P(AuthLimitTest, AnAccountKeepsSoManyRecordsAndBytesAndReplacingOneStillWorks) {
    const Json made = PostFrom("127.0.0.1", "/v1/identity/accounts",
                               {{"email", Email(2)}, {"password", kPassword}});
    const std::string idToken = made.value("idToken", "");
    const std::string base = "/v1/cloud/Rummy_Data/" + made["user"].value("userId", "");
    // 300 letters and the 8 characters around them make 308 bytes. Three such records come to 924,
    // under the 1000 allowed, so it is the number of records that stops the fourth.
    const std::string big = std::string(R"({"a":")") + std::string(300, 'x') + "\"}";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Code(PostFrom("127.0.0.1", base + "/r" + std::to_string(i), Json::parse(big),
                                idToken)),
                  0);
    const Json fourth =
        PostFrom("127.0.0.1", base + "/r3", Json{{"a", 1}}, idToken);
    EXPECT_EQ(Code(fourth), CodeOf(AuthErrorCode::StorageFull));
    EXPECT_EQ(fourth.value("error", ""), "STORAGE_FULL");
    // Replacing a record counts its new size instead of the old one.
    EXPECT_EQ(Code(PostFrom("127.0.0.1", base + "/r0", Json{{"a", 1}}, idToken)), 0);
    // r0 is down to 7 bytes by now while r1 and r2 hold 616; putting 508 in its place would make
    // 1124.
    const Json tooBig = PostFrom("127.0.0.1", base + "/r0",
                                 Json{{"a", std::string(500, 'y')}}, idToken);
    EXPECT_EQ(Code(tooBig), CodeOf(AuthErrorCode::StorageFull)) << "over 1000 bytes in all";
    // Removing makes room.
    EXPECT_EQ(Code(PostFrom("127.0.0.1", base + "/r1", nullptr, idToken)), 0);
    // The null body sent just before took r1 away, so r3 is now the third record and not the
    // fourth.
    EXPECT_EQ(Code(PostFrom("127.0.0.1", base + "/r3", Json{{"a", 1}}, idToken)), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, AuthLimitTest, ::testing::Values(false, true),
                         EitherStoreServer::StoreName);
// A derived fixture is a suite of its own in GoogleTest: it needs this line to run, and it does
// not repeat the tests of AuthLimitTest.
INSTANTIATE_TEST_SUITE_P(Stores, AuthSignUpLimitTest, ::testing::Values(false, true),
                         EitherStoreServer::StoreName);

}  // namespace

}  // namespace identity_test
