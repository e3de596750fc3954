#pragma once

#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"

class BackendClient;

// Holds the application's credentials and, when it first runs, exchanges them at the merchant
// token endpoint for the access token every backend request carries.
class UserManager : public engine::Cloneable<UserManager> {
public:
    UserManager();

    // The client it is part of: the token request goes through its HTTP client, the token into
    // its token keeper.
    BackendClient* client = nullptr;

    // Deployment settings supplied to the build (see DeploymentSettings.h).
    std::string APP_ID;
    // The merchant token credential and the key of request signatures: never log it.
    std::string APP_KEY;
    std::string merchantTokenUrl = "/v1/auth/merchant/token";
    // Each answer to the merchant token request: whether a token was stored, and otherwise why
    // not (never the token itself).
    engine::CallbackList<bool, const std::string&> OnTokenAnswerCB;

    const std::string& appKey() const { return APP_KEY; }
    // The merchant token request (POST of rule B).
    void RequestMerchantToken();

protected:
    void Start() override;
};
