/*
 * Copies the deployment credentials at construction and posts them once from Start, through the
 * shared HTTP client, with a GetUserInfoInterface to receive the answer.
 */
#include "backend/UserManager.h"

#include <memory>

#include "DeploymentSettings.h"
#include "backend/GetUserInfoInterface.h"
#include "backend/UtilJsonHttp.h"
#include "engine/Log.h"

UserManager::UserManager() : APP_ID(deployment::kAppId), APP_KEY(deployment::kAppKey) {}

void UserManager::Start() { getUserMainInfo(); }

void UserManager::getUserMainInfo() {
    UtilJsonHttp::Parameters paramers = UtilJsonHttp::Parameters::object();
    paramers["app_id"] = APP_ID;
    paramers["app_key"] = APP_KEY;
    engine::Log::Info("刷新令牌 (refresh token): merchant token request");
    UtilJsonHttp* http = engine::Singleton<UtilJsonHttp>::Instance();
    // Without a client in place the request is dropped silently: no receiver is created and
    // nothing here retries.
    if (!http) return;
    http->SendPostRequestWithParamAuthorizationToken(userMainInfoUrl, std::move(paramers),
                                                     std::make_shared<GetUserInfoInterface>());
}
