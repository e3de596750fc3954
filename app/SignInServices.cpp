#include "app/SignInServices.h"

#include <memory>

#include "app/SignInScreensBuilder.h"
#include "services/DefaultAuthService.h"
#include "services/DefaultCloudJsonDatabase.h"
#include "services/HttpAuthService.h"
#include "services/HttpCoinLedger.h"
#include "services/HttpCloudJsonDatabase.h"
#include "services/SecretStore.h"

namespace {
std::shared_ptr<ICoinLedger>& InstalledLedger() {
    static std::shared_ptr<ICoinLedger> ledger;
    return ledger;
}
}  // namespace

std::shared_ptr<ICoinLedger> SignInServices::Ledger() { return InstalledLedger(); }

void SignInServices::Install(const std::string& baseUrl, const std::filesystem::path& mailFolder) {
    auto auth = std::make_shared<HttpAuthService>(
        HttpAuthService::Options{baseUrl, nullptr, &SecretStore::Instance(), "signInSession"});
    const std::weak_ptr<HttpAuthService> signIn = auth;
    DefaultCloudJsonDatabase::Set(std::make_shared<HttpCloudJsonDatabase>(baseUrl, [signIn] {
        const auto service = signIn.lock();
        return service ? service->IdToken() : std::string();
    }));
    InstalledLedger() = std::make_shared<HttpCoinLedger>(baseUrl, [signIn] {
        const auto service = signIn.lock();
        return service ? service->IdToken() : std::string();
    });
    DefaultAuthService::Set(std::move(auth));
    SignInScreensBuilder::mailFolder = mailFolder.string();
}

void SignInServices::Uninstall() {
    DefaultAuthService::Set(nullptr);
    DefaultCloudJsonDatabase::Set(nullptr);
    InstalledLedger().reset();
    SignInScreensBuilder::mailFolder.clear();
}
