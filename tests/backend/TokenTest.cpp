/*
 * Checks how the merchant token is asked for, stored and carried by later requests, how the
 * refresh token is posted, and how SecretStore keeps values on disk. The request tests build a
 * BackendScene, let the player's component or the author send, and call Settle before they read
 * what the stub backend recorded. Tokens end up in the process-wide SecretStore, while the balance
 * goes to the engine settings. The last three tests open SecretStore on files in a temporary
 * folder of their own, so they need no scene.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "backend/MerchantTokenReceiver.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/backend/BackendScene.h"

namespace {

const char* const kTokenPath = "/v1/auth/merchant/token";

// The mask drops the file type bits, so a regular file with mode 0100600 compares equal to 0600.
// The struct starts zeroed, so a failed stat yields 0, which matches no mode expected here.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

}  // namespace

TEST(MerchantToken, FirstLaunchAsksWithAnEmptyBearerAndStoresTheTokenForTheNextRequest) {
    engine::LogCapture log;
    // With true the token request goes out during Settle by itself. The tests that use the default
    // have to activate the users object first.
    BackendScene s(true);
    s.Settle();
    const auto asked = s.backend.RequestsTo(kTokenPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "POST");
    EXPECT_EQ(asked[0].Header("Authorization"), "Bearer");
    EXPECT_EQ(asked[0].Header("Content-Type"), "application/json");
    // The body is compared as text, so the order of the two members and the spacing count as well
    // as the values.
    EXPECT_EQ(asked[0].body, Json({{"app_id", s.users->APP_ID},
                                                     {"app_key", BackendScene::kAppKey}})
                                 .dump());
    EXPECT_EQ(s.author->authorizationValue(), BackendStub::kToken);
    EXPECT_EQ(SecretStore::Instance().Get("authorizationKey"), BackendStub::kToken);
    EXPECT_TRUE(log.Contains("Success GetauthorizationKey!authorizationKey"));
    ASSERT_FALSE(log.Lines().empty());
    // rfind with start position 0 can only match at the very beginning, which makes this a
    // starts-with check on the first log line.
    EXPECT_EQ(log.Lines().front().text.rfind("刷新令牌", 0), 0u);

    // A second, signed request shows that the stored token is really used: the header was a bare
    // Bearer before and now carries the token.
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendSignedGet("/d", {{"oid", "1"}},
                                                                      receiver);
    s.Settle();
    EXPECT_EQ(s.backend.RequestsTo("/d").at(0).Header("Authorization"),
              std::string("Bearer ") + BackendStub::kToken);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(BackendStub::kToken), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(BackendScene::kAppKey), std::string::npos) << line.text;
    }
}

TEST(MerchantToken, AReplyWithoutATokenKeepsTheStoredOne) {
    BackendScene s;
    s.author->SetAuthorizationValue("old-token");
    // The refusal is told only by the body, which has no access_token member, so there is nothing
    // to put in place of old-token.
    s.backend.AnswerJson(kTokenPath, R"({"code":401,"msg":"wrong credentials"})");
    s.users->gameObject().SetActive(true);  // its first run asks for the token
    s.Settle();
    EXPECT_EQ(s.backend.RequestsTo(kTokenPath).size(), 1u);
    EXPECT_EQ(s.backend.RequestsTo(kTokenPath)[0].Header("Authorization"), "Bearer old-token");
    EXPECT_EQ(s.author->authorizationValue(), "old-token");
}

TEST(MerchantToken, OnlyTheAccessTokenIsStoredAndMembersAreReadLeniently) {
    BackendScene s;
    // The receiver is called directly, without any request, so only its reading of the reply is
    // under test.
    MerchantTokenReceiver receiver(s.author, s.users);
    receiver.Success(R"({"ACCESS_TOKEN":"upper","token_type":"Bearer","expires_in":60,"x":1})");
    EXPECT_EQ(s.author->authorizationValue(), "upper");
    // Both spellings are present and the upper-case one comes first, yet the exact spelling wins.
    receiver.Success(R"({"ACCESS_TOKEN":"upper2","access_token":"exact"})");
    EXPECT_EQ(s.author->authorizationValue(), "exact");
}

TEST(MerchantToken, ATransportFailureIsLoggedAndNotRetried) {
    engine::LogCapture log;
    BackendScene s;
    s.backend.AnswerJson(kTokenPath, "{}", 503);
    s.users->gameObject().SetActive(true);
    // Two seconds of frames leave time for a repeated request to show up, and the count below must
    // still be one.
    s.RunSeconds(2);
    EXPECT_EQ(s.backend.RequestsTo(kTokenPath).size(), 1u);
    EXPECT_TRUE(log.Contains("GetUserInfoInterface UnknowError="));
}

TEST(RefreshToken, PostsEmptyCredentialsToThePathWithTheEncodedRefreshToken) {
    BackendScene s;
    s.author->SetRefreshTokenAuthorizationValue("r+1/2=");
    engine::LogCapture log;
    s.author->CallRefreshTokenAPI();
    s.Settle();
    const auto requests = s.backend.RequestsTo("/app-api/member/auth/refresh-token");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Each reserved character is encoded: + becomes %2B, / becomes %2F and = becomes %3D. A bare +
    // in a query is commonly read as a space, which would change the token.
    EXPECT_EQ(requests[0].target, "/app-api/member/auth/refresh-token?refreshToken=r%2B1%2F2%3D");
    EXPECT_EQ(requests[0].body, R"({"app_id":"","app_key":""})");
    EXPECT_TRUE(log.Contains("Success User Login Success!"));
    EXPECT_FALSE(log.Contains("r+1/2="));
}

TEST(UserAuthor, TheBalanceLivesInTheSettingsAndTheTokensInThePrivateStore) {
    BackendScene s;
    EXPECT_EQ(s.author->userBalance(), 0.0f);
    s.author->SetUserBalance(12.5f);
    EXPECT_EQ(engine::Settings::Instance().GetFloat("userBalanceKey"), 12.5f);
    EXPECT_EQ(s.author->authorizationValue(), "");
    s.author->SetAuthorizationValue("a");
    s.author->SetRefreshTokenAuthorizationValue("r");
    EXPECT_EQ(ModeOf(SecretStore::Instance().file()), 0600u);
    EXPECT_FALSE(engine::Settings::Instance().HasKey("authorizationKey"));
}

TEST(SecretStore, KeepsValuesAcrossOpeningsInAFileOnlyThePlayerCanRead) {
    TempFolder folder;
    // The data folder is not created by the test, so the first Set has to create it.
    const auto file = folder / "data" / "secrets.json";
    {
        // The inner block ends this store before the file is opened again, so the values read
        // later come from the disk and not from its memory.
        SecretStore store(file);
        EXPECT_FALSE(store.Get("k").has_value());
        ASSERT_TRUE(store.Set("k", "v1"));
        // Quotes and a line break must be escaped in the JSON file and come back unchanged.
        ASSERT_TRUE(store.Set("other", "\"quoted\"\n"));
    }
    EXPECT_EQ(ModeOf(file), 0600u);
    SecretStore reopened(file);
    EXPECT_EQ(reopened.Get("k"), "v1");
    EXPECT_EQ(reopened.Get("other"), "\"quoted\"\n");
    ASSERT_TRUE(reopened.Delete("k"));
    // A fresh store is opened once more to prove that the deletion reached the file.
    EXPECT_FALSE(SecretStore(file).Get("k").has_value());
    // Only the store itself is left: the temporary files were renamed over it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(SecretStore, AFileOthersCouldReadIsMadePrivate) {
    TempFolder folder;
    const auto file = folder / "secrets.json";
    TempFolder::WriteBytes(file, R"({"k":"v"})");
    ::chmod(file.c_str(), 0644);
    engine::LogCapture log;
    SecretStore store(file);
    EXPECT_EQ(store.Get("k"), "v");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_TRUE(log.Contains("made private"));
}

TEST(SecretStore, ADamagedFileIsMovedAsideAndNotOverwritten) {
    // Three kinds of damage: text that is no JSON, JSON that is no object, and an object whose
    // value is a number where a string is expected.
    for (const char* damaged : {"{not json", "[1]", R"({"k":5})"}) {
        TempFolder folder;
        const auto file = folder / "secrets.json";
        TempFolder::WriteBytes(file, damaged);
        engine::LogCapture log;
        SecretStore store(file);
        EXPECT_FALSE(store.Get("k").has_value()) << damaged;
        EXPECT_TRUE(log.Contains("damaged")) << damaged;
        EXPECT_EQ(TempFolder::ReadBytes(folder / "secrets.json.damaged"), damaged);
        // Writing after the damage must not touch the copy that was moved aside, which still holds
        // the same bytes.
        store.Set("k", "new");
        EXPECT_EQ(TempFolder::ReadBytes(folder / "secrets.json.damaged"), damaged);
    }
}
