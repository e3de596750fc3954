#include "app/RoundEndLinks.h"

#include <optional>
#include <string>

#include "account/Cloud_DataBase.h"
#include "account/CoinAccount.h"
#include "account/CoinText.h"
#include "account/StatsGold.h"
#include "app/RoundJournal.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "rules/Bid.h"
#include "scoring/RoundEndScreen.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/UIManager.h"

namespace {

// The wallet's whole coins, in the range the rules settle; none while a signed-in player's
// balance is not loaded (a settlement on a stand-in balance would be wrong).
std::optional<int32_t> ReadBalance(const engine::Scene& scene) {
    const StatsGold* wallet = StatsGold::InScene(scene);
    const CoinAccount* coins = CoinAccount::InScene(scene);
    if (!wallet || (coins && coins->signedIn() && !coins->balanceLoaded())) return std::nullopt;
    if (wallet->coins() < CoinText::kMinCoins || wallet->coins() > CoinText::kMaxCoins)
        return std::nullopt;
    return static_cast<int32_t>(wallet->coins());
}

// The settled balance as a change of coins: a ledger entry of the game (with its seed and moves)
// for a signed-in player, whose wallet shows the ledger's answer; the wallet itself for a guest.
std::optional<std::string> WriteBalance(const engine::Scene& scene, int32_t balance) {
    StatsGold* wallet = StatsGold::InScene(scene);
    CoinAccount* coins = CoinAccount::InScene(scene);
    const std::optional<int32_t> before = ReadBalance(scene);
    if (!wallet || !coins || !before) return std::nullopt;
    LedgerEntry entry{LedgerEntry::kRound, LedgerEntry::NewKey("round-"),
                      int64_t{balance} - *before, std::nullopt};
    if (const RoundJournal* journal = RoundJournal::InScene(scene))
        entry.round = journal->Describe();
    coins->Change(entry);
    return CoinText::Format(balance);
}

// The record follows with the game's statistics (and the balance once the ledger has it).
bool SaveBalance(const engine::Scene& scene, const std::string&) {
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene);
    if (record == nullptr) return false;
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

// A signed-in player's deals are the server's to give; a guest's are the game's own.
bool MayReplayDeal(const engine::Scene& scene) {
    const Cloud_DataBase* record = Cloud_DataBase::InScene(scene);
    const CoinAccount* coins = CoinAccount::InScene(scene);
    return !(record && record->signedInUser()) && !(coins && coins->signedIn());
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

// What the screen reported, done by the game.
void Act(engine::Scene& scene, GameManager* game, RoundEndReport report) {
    switch (report) {
        case RoundEndReport::Done:
            if (game != nullptr) game->RoundEndShown();
            return;
        case RoundEndReport::Lobby:
            // Leaving before the end counts the game as played, as leaving the table does.
            if (game != nullptr && !game->IsGameEnded()) game->CloseThisGame();
            if (!ShowLobby(scene)) engine::Log::Error("RoundEndScreen: there is no lobby to return to");
            return;
        case RoundEndReport::Next:
            // Through the lobby, so its balance check and its alert apply: a refused start
            // leaves the player in the lobby with the reason.
            if (StartGameFromLobby(scene)) return;
            if (game == nullptr) {
                engine::Log::Error("RoundEndScreen: there is no match controller to start a game");
                return;
            }
            game->StartNewGame(GameType::Quick, Bid(), GameData(scene.random()));
            return;
    }
}

}  // namespace

// The screen's own scene: the wallet, record and lobby beside it, never another scene's.
void RoundEndLinks::Wire(RoundEndScreen& screen) {
    const engine::Scene* scene = &screen.scene();
    screen.readBalance = [scene] { return ReadBalance(*scene); };
    screen.writeBalance = [scene](int32_t balance) { return WriteBalance(*scene, balance); };
    screen.saveBalance = [scene](const std::string& text) { return SaveBalance(*scene, text); };
    RoundEndScreen* reporter = &screen;
    screen.OnReportCB.Add([reporter](RoundEndReport report) {
        Act(reporter->scene(), reporter->gameManager, report);
    });
    screen.mayReplayDeal = [scene] { return MayReplayDeal(*scene); };
}
