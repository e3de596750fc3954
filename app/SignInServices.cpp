/*
 * Creates four backend clients on one base URL; the record store, ledger and game opener get their
 * ID token from the sign-in client through a shared callback.
 */
#include "app/SignInServices.h"

#include <memory>
#include <utility>

#include "app/SignInScreensBuilder.h"
#include "services/HttpAuthService.h"
#include "services/HttpCloudJsonDatabase.h"
#include "services/HttpCoinLedger.h"
#include "services/HttpGameOpener.h"
#include "services/SecretStore.h"

ServiceContext SignInServices::Connect(const std::string& baseUrl,
                                       const std::filesystem::path& mailFolder) {
    auto auth = std::make_shared<HttpAuthService>(
        HttpAuthService::Options{baseUrl, nullptr, &SecretStore::Instance(), "signInSession"});
    // The callback holds the sign-in client weakly, so the other three do not keep it alive; once
    // it is gone, they receive an empty token.
    const std::weak_ptr<HttpAuthService> signIn = auth;
    const auto idToken = [signIn] {
        const auto service = signIn.lock();
        return service ? service->IdToken() : std::string();
    };
    ServiceContext services;
    services.cloud = std::make_shared<HttpCloudJsonDatabase>(baseUrl, idToken);
    services.ledger = std::make_shared<HttpCoinLedger>(baseUrl, idToken);
    services.games = std::make_shared<HttpGameOpener>(baseUrl, idToken);
    services.signIn = std::move(auth);
    // Has to happen before SignInScreensBuilder::Build, which reads the folder once.
    SignInScreensBuilder::mailFolder = mailFolder.string();
    return services;
}
