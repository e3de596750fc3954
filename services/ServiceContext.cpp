/*
 * Looks up the services registered with a scene and chooses what a caller gets when one is
 * missing. Sign-in and records always yield an object, while the ledger and the game opener may be
 * null, which callers must check.
 */
#include "services/ServiceContext.h"

#include "engine/Scene.h"
#include "services/SqliteCloudJsonDatabase.h"
#include "services/UnconfiguredAuthService.h"

ServiceContext* ServiceContext::Of(const engine::Scene& scene) {
    return scene.Registered<ServiceContext>();
}

bool ServiceContext::SignInConfigured(const engine::Scene& scene) {
    const ServiceContext* context = Of(scene);
    return context != nullptr && context->signIn != nullptr;
}

std::shared_ptr<IAuthService> ServiceContext::SignInOf(const engine::Scene& scene) {
    if (SignInConfigured(scene)) return Of(scene)->signIn;
    return std::make_shared<UnconfiguredAuthService>();
}

// The fallback is made anew on each call, so two callers without a registered store hold separate
// objects on the same default file; keep the returned pointer while requests are running.
std::shared_ptr<ICloudJsonDatabase> ServiceContext::CloudOf(const engine::Scene& scene) {
    const ServiceContext* context = Of(scene);
    if (context != nullptr && context->cloud) return context->cloud;
    return std::make_shared<SqliteCloudJsonDatabase>(SqliteCloudJsonDatabase::DefaultFile());
}

std::shared_ptr<ICoinLedger> ServiceContext::LedgerOf(const engine::Scene& scene) {
    const ServiceContext* context = Of(scene);
    return context != nullptr ? context->ledger : nullptr;
}

std::shared_ptr<IGameOpener> ServiceContext::GameOpenerOf(const engine::Scene& scene) {
    const ServiceContext* context = Of(scene);
    return context != nullptr ? context->games : nullptr;
}
