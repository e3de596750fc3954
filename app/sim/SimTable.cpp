#include "app/sim/SimTable.h"

#include "account/Cloud_DataBase.h"
#include "account/CoinAccount.h"
#include "account/StatsGold.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "scoring/RoundEndScreen.h"

namespace {

// Nobody is signed in: a guest's record, kept in memory only. Made anew for every game, as a
// new table has a new one (it draws the guest's number).
Cloud_DataBase* NewGuestRecord(engine::Scene& scene) {
    return scene.CreateGameObject("CloudDataBase")->AddComponent<Cloud_DataBase>();
}

void FillWallet(SimTable& sim, int32_t coins) { sim.wallet->SetCoinsQuietly(coins); }

}  // namespace

SimTable SimTable::Build(engine::Scene& scene, int32_t coins) {
    SimTable built;
    built.table = TableSceneBuilder::Build(scene);
    engine::Transform* canvas = built.table.gameArea->transform().parent();
    built.root = canvas->root();

    // Beside the table, not on it: the settlement finds them through their instances.
    engine::GameObject* gold = scene.CreateGameObject("Gold");
    scene.CreateGameObject("Amount", &gold->transform())->AddComponent<engine::Text>();
    built.wallet = gold->AddComponent<StatsGold>();
    // A guest's coins: the settlement changes the wallet itself.
    gold->AddComponent<CoinAccount>();
    built.record = NewGuestRecord(scene);
    FillWallet(built, coins);

    built.roundEnd = RoundEndScreenBuilder::Build(scene, canvas);
    return built;
}

void SimTable::ResetForNextGame(engine::Scene& scene, int32_t coins) {
    scene.StopEverythingUnderWay();
    roundEnd.screen->TurnOffScreen();
    scene.Destroy(&record->gameObject());
    scene.FlushDestroyed();
    record = NewGuestRecord(scene);
    FillWallet(*this, coins);
}
