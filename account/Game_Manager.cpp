/*
 * Gates the game behind the stored acceptance and charges for leaving a match. On creation the
 * stored setting decides whether the panels are shown or hidden; accepting writes that setting and
 * relabels the buttons at once. Stopping a match takes the penalty from the wallet for a guest and
 * from the cloud record for others, and closes the match last, so that a refused charge leaves it
 * running.
 */
#include "account/Game_Manager.h"

#include <cstdint>
#include <limits>

#include "account/Cloud_DataBase.h"
#include "account/CoinText.h"
#include "account/PlayerManager.h"
#include "account/StatsGold.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"

namespace {

void SetVisible(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

// The lists may differ in length or hold null entries; both cases come back as nullptr, so callers
// need one check.
template <typename T>
T* EntryOrNull(const std::vector<T*>& entries, size_t index) {
    return index < entries.size() ? entries[index] : nullptr;
}

}  // namespace

void Game_Manager::Awake() {
    SetVisible(Round_Screen, false);
    Terms_And_Condition_Callback();
}

void Game_Manager::Terms_And_Condition_Callback() {
    // A setting that was never stored reads as 0, so a first launch shows the panels.
    if (engine::Settings::Instance().GetInt(kAcceptKey, 0) != 1) {
        SetVisible(Terms_Panel, true);
        SetVisible(Privacy_Panel, true);
        SetVisible(Disclaimer_Panel, true);
        return;
    }
    engine::Log::Info("Loading Default");
    SetVisible(Terms_Panel, false);
    SetVisible(Privacy_Panel, false);
    SetVisible(Disclaimer_Panel, false);
    TurnGateButtonsToClose(true);
}

void Game_Manager::Terms_And_Condition_Save() {
    engine::Settings::Instance().SetInt(kAcceptKey, 1);
    // The flag false leaves the buttons' interactable state untouched;
    // Terms_And_Condition_Callback() passes true to switch it on.
    TurnGateButtonsToClose(false);
}

void Game_Manager::TurnGateButtonsToClose(bool makeInteractable) {
    for (size_t i = 0; i < Terms_Text.size(); ++i) {
        SetVisible(EntryOrNull(Terms_Toggles, i), false);
        if (Terms_Text[i]) Terms_Text[i]->text = "Close";
        if (makeInteractable)
            if (engine::Button* button = EntryOrNull(Terms_Buttons, i)) button->interactable = true;
    }
}

void Game_Manager::DefaultCoin() {
    StatsGold* wallet = StatsGold::InScene(scene());
    if (!wallet) {
        engine::Log::Error("DefaultCoin: there is no wallet in the scene");
        return;
    }
    wallet->amountTxt = Cloud_DataBase::kDefaultCoins;
    wallet->ShowAmount(wallet->amountTxt);
}

void Game_Manager::StopGame() {
    GameManager* match = GameManager::InScene(scene());
    // Without a running game there is nothing to stop and nothing to charge for.
    if (!match || match->IsGameEnded()) {
        engine::Log::Error("StopGame: no game is running; no penalty is taken");
        return;
    }
    const std::string penalty = "-" + std::to_string(kStopGamePenalty);
    const PlayerManager* players = PlayerManager::InScene(scene());
    // Without a PlayerManager the player counts as not a guest and the record is charged.
    if (players && players->isGuest) {
        StatsGold* wallet = StatsGold::InScene(scene());
        if (!wallet) {
            engine::Log::Error("StopGame: there is no wallet in the scene; the game goes on");
            return;
        }
        if (!wallet->addAmount(penalty)) return;
    } else {
        Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
        if (!record) {
            engine::Log::Error("StopGame: no player record in the scene; the game goes on");
            return;
        }
        const auto coins = CoinText::ParseInt(record->Current_Coin);
        // The subtraction runs in 64 bits, so it can't wrap before the range check: -2147483600
        // less 50 is -2147483650, below the 32-bit minimum, and is refused. A balance of 30 passes
        // and becomes -20.
        const int64_t lowered = coins ? int64_t{*coins} - kStopGamePenalty : 0;
        if (!coins || lowered < std::numeric_limits<int32_t>::min()) {
            engine::Log::Error("StopGame: the balance " + engine::LogQuote(record->Current_Coin) +
                               " is not a whole number of coins; the game goes on");
            return;
        }
        record->Current_Coin = CoinText::FormatInt(static_cast<int32_t>(lowered));
        record->Save_Data();
    }
    match->CloseThisGame();
}
