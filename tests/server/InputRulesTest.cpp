// What the sign-in, cloud and merchant endpoints refuse in a body: repeated keys, members they
// do not take, passwords counted in characters, names that hide what they hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AuthError.h"
#include "tests/server/IdentityServerKit.h"

namespace identity_test {

namespace {

// Spliced unescaped into the raw JSON of the repeated-key test, so it must hold no quote,
// backslash or control character.
const std::string kPassword = "tiger-Lily-42";

int CodeOf(AuthErrorCode code) { return static_cast<int>(code); }

class InputRulesTest : public IdentityServer {
protected:
    // A signed-in account: its ID token and the path of its record.
    std::pair<std::string, std::string> Player() {
        // The address is fixed, so a test can register this account once per server. The ID token
        // comes straight from the registration reply; no mail is verified and no sign-in follows.
        const Reply made =
            Post("/v1/identity/accounts", {{"email", "input@mail.test"}, {"password", kPassword}});
        return {made.json.value("idToken", ""),
                "/v1/cloud/Rummy_Data/" + made.json["user"].value("userId", "")};
    }
};

// The bodies go out through PostRaw because a Json object holds one value per name and could not
// carry a repetition.
TEST_F(InputRulesTest, ARepeatedKeyIsRefusedWhereverItIs) {
    const auto [idToken, path] = Player();
    struct Case {
        std::string path;
        std::string body;
        int httpStatus;
        int code;
    };
    // The identity and merchant endpoints answer a repetition with HTTP 400, the cloud endpoint
    // with HTTP 200 and InvalidRequest as its code. In the sign-in row the last password is the
    // right one, so a parser that keeps the last value would let the request through. The final
    // row puts the repetition one level down.
    const std::vector<Case> refused = {
        {"/v1/identity/sign-in",
         R"({"email":"input@mail.test","password":"x","password":")" + kPassword + R"("})", 400,
         400},
        {"/v1/auth/merchant/token", R"({"app_id":"a","app_key":"b","app_id":"c"})", 400, 400},
        {path, R"({"Player_Coins":"1","Player_Coins":"999999"})", 200,
         CodeOf(AuthErrorCode::InvalidRequest)},
        {path, R"({"a":{"b":1,"b":2}})", 200, CodeOf(AuthErrorCode::InvalidRequest)},
    };
    for (const Case& c : refused) {
        const Reply reply = PostRaw(c.path, c.body, idToken);
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.body;
        EXPECT_EQ(reply.Code(), c.code) << c.body << " " << reply.body;
        // Other malformed bodies can share these codes; the message shows that the repetition was
        // the reason.
        EXPECT_NE(reply.body.find("repeats the member"), std::string::npos) << reply.body;
    }
    // One name in two objects is no repetition.
    EXPECT_EQ(PostRaw(path + "/notes", R"({"a":{"k":1},"b":{"k":2}})", idToken).Code(), 0);
    // The record comes back as the very text that was sent, which also shows the write took
    // effect.
    EXPECT_EQ(Get(path + "/notes", idToken).json.value("json", ""), R"({"a":{"k":1},"b":{"k":2}})");
}

TEST_F(InputRulesTest, AMemberTheRequestDoesNotTakeIsRefusedByName) {
    const auto [idToken, path] = Player();
    // Each row adds one extra member to a request for its endpoint. The delete row carries the
    // live token of the account, so ignoring the extra userId would delete the caller.
    const std::vector<std::pair<std::string, Json>> refused = {
        {"/v1/identity/sign-in",
         {{"email", "input@mail.test"}, {"password", kPassword}, {"returnSecureToken", true}}},
        {"/v1/identity/accounts", {{"email", "b@mail.test"}, {"password", kPassword}, {"admin", 1}}},
        {"/v1/identity/token", {{"refreshToken", "x"}, {"uid", "someone"}}},
        {"/v1/identity/user/profile", {{"displayName", "Ann"}, {"photoUrl", "x"}}},
        {"/v1/identity/user/delete", {{"userId", "someone else"}}},
        {"/v1/identity/phone/code", {{"phoneNumber", "+915550001234"}, {"locale", "en"}}},
    };
    for (const auto& [target, body] : refused) {
        const Reply reply = Post(target, body, idToken);
        EXPECT_EQ(reply.Code(), CodeOf(AuthErrorCode::InvalidRequest)) << target << reply.body;
        // Only a quotation mark is looked for here, as a sign that the message quotes a member;
        // the merchant request below checks for the whole quoted name.
        EXPECT_NE(reply.json.value("message", "").find("\""), std::string::npos) << reply.body;
    }
    const Reply merchant =
        Post("/v1/auth/merchant/token", {{"app_id", "a"}, {"app_key", "b"}, {"scope", "all"}});
    EXPECT_EQ(merchant.httpStatus, 400);
    EXPECT_NE(merchant.json.value("message", "").find("\"scope\""), std::string::npos);
    EXPECT_EQ(Get("/v1/identity/user", idToken).Code(), 0) << "the account was not deleted";
}

// Covers both ends of the length rule with two-byte characters, where a count of bytes would give
// another answer than a count of characters.
TEST_F(InputRulesTest, APasswordIsCountedInCharacters) {
    // Five characters of two bytes each: ten bytes, but too short.
    const Reply shortOne = Post("/v1/identity/accounts",
                                {{"email", "short@mail.test"}, {"password", "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"}});
    EXPECT_EQ(shortOne.Code(), CodeOf(AuthErrorCode::WeakPassword));
    // 1024 characters of two bytes each: 2048 bytes, and long enough but not too long.
    std::string longest;
    for (int i = 0; i < 1024; ++i) longest += "\xC3\xA9";
    const Reply longOne =
        Post("/v1/identity/accounts", {{"email", "long@mail.test"}, {"password", longest}});
    EXPECT_EQ(longOne.Code(), 0) << longOne.body;
    // Signing in shows that the sign-in endpoint takes the same length and that the long password
    // still matches once stored.
    EXPECT_EQ(Post("/v1/identity/sign-in", {{"email", "long@mail.test"}, {"password", longest}})
                  .Code(),
              0);
    // One ASCII character more makes 1025 characters, which is refused with the same WeakPassword
    // code as a password that is too short.
    EXPECT_EQ(Post("/v1/identity/accounts",
                   {{"email", "longer@mail.test"}, {"password", longest + "x"}})
                  .Code(),
              CodeOf(AuthErrorCode::WeakPassword));
}

TEST_F(InputRulesTest, ANameThatHidesOrReordersWhatItShowsIsRefused) {
    const auto [idToken, path] = Player();
    // A hex escape in a C++ literal takes in every hex digit that follows it. These literals work
    // because the next letter is never 0-9 or a-f; a new case such as a "\x8B" followed by "ad"
    // would need the literal split in two.
    const std::vector<std::string> refused = {
        "Ann\xE2\x80\xAEnimda",  // right-to-left override
        "Ad\xE2\x80\x8Bmin",     // zero-width space
        "Ann\xE2\x81\xA6x",      // left-to-right isolate
        "Ann\xC2\x85",           // a C1 control (next line)
        "A\xEF\xBB\xBFnn",       // zero-width no-break space
        "Ann\x7F",               // delete
        "",
    };
    for (const std::string& name : refused)
        EXPECT_EQ(Post("/v1/identity/user/profile", {{"displayName", name}}, idToken).Code(),
                  CodeOf(AuthErrorCode::InvalidRequest))
            << name;
    // The rule must not shut out ordinary names: accented and Chinese letters, a space, a hyphen
    // and an apostrophe all pass.
    for (const std::string& name : {std::string("Zo\xC3\xAB"), std::string("\xE6\x9D\x8E\xE5\xB0\x8F"),
                                    std::string("Ann-Marie O'Neil")})
        EXPECT_EQ(Post("/v1/identity/user/profile", {{"displayName", name}}, idToken).Code(), 0)
            << name;
}

}  // namespace

}  // namespace identity_test
