/*
 * Gives the round end screen five callbacks that look up the wallet, the player record, the screen
 * manager or the lobby in its own scene at each call. A missing target yields an empty optional or
 * false. WriteBalance returns the wallet's text, the form that SaveBalance takes.
 */
#include "app/RoundEndLinks.h"

#include <optional>
#include <string>

#include "account/Cloud_DataBase.h"
#include "account/StatsGold.h"
#include "engine/Scene.h"
#include "scoring/RoundEndScreen.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/UIManager.h"

namespace {

// Empty both without a wallet and when the wallet itself has no number to give.
std::optional<int32_t> ReadBalance(const engine::Scene& scene) {
    const StatsGold* wallet = StatsGold::InScene(scene);
    return wallet ? wallet->AmountTxtInt() : std::nullopt;
}

std::optional<std::string> WriteBalance(const engine::Scene& scene, int32_t balance) {
    StatsGold* wallet = StatsGold::InScene(scene);
    if (wallet == nullptr) return std::nullopt;
    wallet->SetAmountTxtInt(balance);
    wallet->ifUPdateAmountTxt = true;
    return wallet->AmountTxt();
}

bool SaveBalance(const engine::Scene& scene, const std::string& balanceText) {
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene);
    if (record == nullptr) return false;
    record->Current_Coin = balanceText;
    record->Save_Data();
    return true;
}

// The screen manager switches every other screen off on the way; without one the lobby is
// only switched on.
bool ShowLobby(const engine::Scene& scene) {
    if (UIManager* screens = UIManager::InScene(scene)) {
        screens->GoToGameAreaMainScreenAndLogout();
        return true;
    }
    GameAreaMainScreen* lobby = GameAreaMainScreen::InScene(scene);
    if (lobby == nullptr) return false;
    lobby->TurnOnScreen();
    return true;
}

bool StartGameFromLobby(const engine::Scene& scene) {
    // Looked up before ShowLobby, so that without a lobby no screen is switched and the caller
    // just gets false. OnStart then runs on a lobby already asked to show itself.
    GameAreaMainScreen* lobby = GameAreaMainScreen::InScene(scene);
    if (lobby == nullptr) return false;
    ShowLobby(scene);
    lobby->OnStart();
    return true;
}

}  // namespace

// The screen's own scene: the wallet, record and lobby beside it, never another scene's.
void RoundEndLinks::Wire(RoundEndScreen& screen) {
    // The callbacks keep this pointer, so they may be called only while the scene lives.
    const engine::Scene* scene = &screen.scene();
    screen.readBalance = [scene] { return ReadBalance(*scene); };
    screen.writeBalance = [scene](int32_t balance) { return WriteBalance(*scene, balance); };
    screen.saveBalance = [scene](const std::string& text) { return SaveBalance(*scene, text); };
    screen.showLobby = [scene] { return ShowLobby(*scene); };
    screen.startGameFromLobby = [scene] { return StartGameFromLobby(*scene); };
}
