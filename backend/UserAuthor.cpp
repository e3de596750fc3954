#include "backend/UserAuthor.h"

#include <memory>

#include "backend/BackendClient.h"
#include "backend/LenientJson.h"
#include "backend/QueryString.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/SecretStore.h"

std::string UserAuthor::authorizationValue() const {
    // A token that is not in the store reads as empty text, so callers need to test for empty
    // only.
    return SecretStore::Instance().Get(authorizationKey).value_or("");
}

void UserAuthor::SetAuthorizationValue(const std::string& value) {
    SecretStore::Instance().Set(authorizationKey, value);
}

std::string UserAuthor::refreshTokenAuthorizationValue() const {
    return SecretStore::Instance().Get(refreshTokenAuthorizationKey).value_or("");
}

void UserAuthor::SetRefreshTokenAuthorizationValue(const std::string& value) {
    SecretStore::Instance().Set(refreshTokenAuthorizationKey, value);
}

float UserAuthor::userBalance() const {
    // Reads as 0 until a balance has been stored.
    return engine::Settings::Instance().GetFloat(userBalanceKey, 0.0f);
}

void UserAuthor::SetUserBalance(float value) {
    // Replaces the stored figure and adds nothing to it, so a caller making a credit passes the
    // new total.
    engine::Settings::Instance().SetFloat(userBalanceKey, value);
}

void UserAuthor::CallRefreshTokenAPI() {
    UtilJsonHttp::Parameters parameters = UtilJsonHttp::Parameters::object();
    parameters["app_id"] = "";
    parameters["app_key"] = "";
    engine::Log::Info("刷新令牌 (refresh token): member token refresh");
    const std::string path = refreshTokenUrl + "?refreshToken=" +
                             QueryString::PercentEncode(refreshTokenAuthorizationValue());
    UtilJsonHttp* http = client ? client->http : nullptr;
    if (!http) {
        engine::Log::Error("UserAuthor: there is no backend client; the token is not refreshed");
        return;
    }
    http->SendPost(
        path, std::move(parameters), std::make_shared<RefreshTokenReceiver>());
}

void UserAuthor::RefreshTokenReceiver::Success(const std::string&) {
    engine::Log::Info("Success User Login Success!");
}

void UserAuthor::RefreshTokenReceiver::Fail(const Json& json) {
    int32_t code = 0;
    lenient::Read(json, "code", code);
    if (code == 400) engine::Log::Info("refreshTokenUrl Fail 400 Show Login UI!");
}

void UserAuthor::RefreshTokenReceiver::Unanswered(const std::string&) {}
