#include "backend/UserManager.h"

#include <memory>

#include "DeploymentSettings.h"
#include "backend/BackendClient.h"
#include "backend/MerchantTokenReceiver.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"

UserManager::UserManager() : APP_ID(deployment::kAppId), APP_KEY(deployment::kAppKey) {}

void UserManager::Start() { RequestMerchantToken(); }

void UserManager::RequestMerchantToken() {
    UtilJsonHttp::Parameters parameters = UtilJsonHttp::Parameters::object();
    parameters["app_id"] = APP_ID;
    parameters["app_key"] = APP_KEY;
    engine::Log::Info("刷新令牌 (refresh token): merchant token request");
    UtilJsonHttp* http = client ? client->http : nullptr;
    if (!http) {
        engine::Log::Error("UserManager: there is no backend client; no merchant token is asked for");
        OnTokenAnswerCB.Invoke(false, "there is no backend client");
        return;
    }
    http->SendPost(
        merchantTokenUrl, std::move(parameters),
        std::make_shared<MerchantTokenReceiver>(client->author, this));
}
