#include "app/sim/SimTable.h"

#include "account/Cloud_DataBase.h"
#include "account/StatsGold.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

SimTable SimTable::Build(engine::Scene& scene, int32_t coins) {
    SimTable built;
    built.table = TableSceneBuilder::Build(scene);
    engine::Transform* canvas = built.table.gameArea->transform().parent();
    built.root = canvas->root();

    // Beside the table, not on it: the settlement finds them through their instances.
    engine::GameObject* gold = scene.CreateGameObject("Gold");
    scene.CreateGameObject("Amount", &gold->transform())->AddComponent<engine::Text>();
    built.wallet = gold->AddComponent<StatsGold>();
    built.wallet->SetAmountTxtInt(coins);
    built.wallet->ShowAmount(built.wallet->AmountTxt());
    // Nobody is signed in: a guest's record, kept in memory only.
    built.record = scene.CreateGameObject("CloudDataBase")->AddComponent<Cloud_DataBase>();
    built.record->Current_Coin = built.wallet->AmountTxt();

    built.roundEnd = RoundEndScreenBuilder::Build(scene, canvas);
    return built;
}
