#pragma once

#include <memory>

#include "services/IAuthService.h"
#include "services/ICloudJsonDatabase.h"
#include "services/ICoinLedger.h"
#include "services/IGameOpener.h"

namespace engine {
class Scene;
}

// The outside services the game's scenes work with. The program makes one where it is wired
// (app/GameMain, a tool, a test) and registers it with each scene it builds
// (engine::Scene::Register); a component asks its own scene, so two scenes may run on services
// of their own and nothing of them is process-wide. What is left empty, or a scene without a
// context, falls back to the local stand-ins: sign-in off, the records in the data folder's
// file store, no coin ledger.
struct ServiceContext {
    // The sign-in service; none: sign-in is off and the guest way in still works.
    std::shared_ptr<IAuthService> signIn;
    // The players' records; none: a SqliteCloudJsonDatabase on its default file.
    std::shared_ptr<ICloudJsonDatabase> cloud;
    // The signed-in player's coin ledger; none for guests only.
    std::shared_ptr<ICoinLedger> ledger;
    // Where the signed-in player's games are opened (gin-server deals them); none: every game
    // deals from its own seed.
    std::shared_ptr<IGameOpener> games;

    // The context registered with the scene; none if nobody registered one.
    static ServiceContext* Of(const engine::Scene& scene);
    // A sign-in service was given to the scene: the game offers sign-in.
    static bool SignInConfigured(const engine::Scene& scene);
    // The scene's sign-in service, or one that reports itself unavailable.
    static std::shared_ptr<IAuthService> SignInOf(const engine::Scene& scene);
    // The scene's record store, or a file store on the default file made now.
    static std::shared_ptr<ICloudJsonDatabase> CloudOf(const engine::Scene& scene);
    // The scene's coin ledger; none without one.
    static std::shared_ptr<ICoinLedger> LedgerOf(const engine::Scene& scene);
    // The scene's game opener; none without one.
    static std::shared_ptr<IGameOpener> GameOpenerOf(const engine::Scene& scene);
};
