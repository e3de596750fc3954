#include "app/RoundEndLinks.h"

#include <optional>
#include <string>

#include "account/Cloud_DataBase.h"
#include "account/StatsGold.h"
#include "scoring/RoundEndScreen.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/UIManager.h"

namespace {

std::optional<int32_t> ReadBalance() {
    return StatsGold::instance ? StatsGold::instance->AmountTxtInt() : std::nullopt;
}

std::optional<std::string> WriteBalance(int32_t balance) {
    StatsGold* wallet = StatsGold::instance;
    if (wallet == nullptr) return std::nullopt;
    wallet->SetAmountTxtInt(balance);
    wallet->ifUPdateAmountTxt = true;
    return wallet->AmountTxt();
}

bool SaveBalance(const std::string& balanceText) {
    Cloud_DataBase* record = Cloud_DataBase::instance;
    if (record == nullptr) return false;
    record->Current_Coin = balanceText;
    record->Save_Data();
    return true;
}

// The screen manager switches every other screen off on the way; without one the lobby is
// only switched on.
bool ShowLobby() {
    if (UIManager::instance != nullptr) {
        UIManager::instance->GoToGameAreaMainScreenAndLogout();
        return true;
    }
    if (GameAreaMainScreen::instance == nullptr) return false;
    GameAreaMainScreen::instance->TurnOnScreen();
    return true;
}

bool StartGameFromLobby() {
    GameAreaMainScreen* lobby = GameAreaMainScreen::instance;
    if (lobby == nullptr) return false;
    ShowLobby();
    lobby->OnStart();
    return true;
}

}  // namespace

void RoundEndLinks::Wire(RoundEndScreen& screen) {
    screen.readBalance = ReadBalance;
    screen.writeBalance = WriteBalance;
    screen.saveBalance = SaveBalance;
    screen.showLobby = ShowLobby;
    screen.startGameFromLobby = StartGameFromLobby;
}
