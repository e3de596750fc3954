/*
 * Lets the player into play from the lobby if the coin balance allows it, then swaps the lobby for
 * the table. OnStart and OnStartNewGame run the same steps: balance check, controller check, table
 * on, controller call, lobby off. Both checks come before any screen is switched, so a refused
 * start leaves the lobby showing.
 */
#include "shell/GameAreaMainScreen.h"

#include <optional>

#include "account/CoinAccount.h"
#include "account/StatsGold.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "rules/Bid.h"
#include "shell/GameArea.h"

namespace {
// The 100 is written out here, so it has to change together with kMinimumBalance.
const char* const kLowBalanceAlert =
    "The amount is not allowed for the game if it is less than 100";
}

GameAreaMainScreen* GameAreaMainScreen::InScene(const engine::Scene& scene) {
    return scene.Registered<GameAreaMainScreen>();
}

void GameAreaMainScreen::Awake() {
    scene().Register(*this);
    IHUD::Awake();
}

void GameAreaMainScreen::OnDestroy() {
    scene().Unregister(*this);
}

void GameAreaMainScreen::OnStart() {
    if (!BalanceAllowsPlay()) {
        engine::Log::Info("Less that 100 Rs");
        ShowLowBalanceAlert();
        return;
    }
    // This refusal goes to the log alone; the alert is kept for the balance.
    if (!gameManager) {
        engine::Log::Error("GameAreaMainScreen: there is no match controller to start a game");
        return;
    }
    if (GameArea* table = GameArea::InScene(scene())) table->TurnOnScreen();
    gameManager->StartNewGame(GameType::Quick, Bid(), GameData(scene().random()));
    TurnOffScreen();
}

void GameAreaMainScreen::OnStartNewGame() {
    if (!BalanceAllowsPlay()) {
        ShowLowBalanceAlert();
        return;
    }
    if (!gameManager) {
        engine::Log::Error("GameAreaMainScreen: there is no match controller to deal a round");
        return;
    }
    if (GameArea* table = GameArea::InScene(scene())) table->TurnOnScreen();
    gameManager->StartNewMatch();
    TurnOffScreen();
}

// Whole coins from the wallet. No wallet, or a signed-in player's balance the ledger has not
// answered yet, counts as too little: nobody sits down on a balance that is not known.
bool GameAreaMainScreen::BalanceAllowsPlay() const {
    const StatsGold* wallet = StatsGold::InScene(scene());
    if (!wallet) {
        engine::Log::Error("GameAreaMainScreen: there is no wallet; the balance counts as 0");
        return false;
    }
    const CoinAccount* coins = CoinAccount::InScene(scene());
    // With no CoinAccount, or nobody signed in, there is no load to wait for and the wallet's
    // figure is used as it stands.
    if (coins && coins->signedIn() && !coins->balanceLoaded()) {
        engine::Log::Error("GameAreaMainScreen: the balance is not loaded yet; it counts as 0");
        return false;
    }
    // The limit itself passes: 100 coins are enough, 99 are refused.
    return wallet->coins() >= kMinimumBalance;
}

void GameAreaMainScreen::ShowLowBalanceAlert() {
    if (Alert_Text) Alert_Text->text = kLowBalanceAlert;
    if (Alert_Box) Alert_Box->SetActive(true);
}

// Without this step a copied lobby would keep pointing at the alert of the lobby it was copied
// from.
void GameAreaMainScreen::RemapReferences(const engine::CloneMap& map) {
    IHUD::RemapReferences(map);
    Alert_Box = map.Get(Alert_Box);
    Alert_Text = map.Get(Alert_Text);
}
