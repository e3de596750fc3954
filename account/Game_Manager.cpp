/*
 * Runs the acceptance gate at start-up and moves coins through the scene's coin account. The
 * stored flag decides in Awake whether the panels show; accepting writes the flag and relabels the
 * buttons but leaves the panels as they are. Stopping a game charges the penalty first and closes
 * the match only when a running one was found.
 */
#include "account/Game_Manager.h"


#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"

namespace {

void SetVisible(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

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
    TurnGateButtonsToClose(false);
}

// Three labels with two buttons still turn the third label into "Close". Passing false leaves each
// button's interactable state as it was; it does not switch the button off.
void Game_Manager::TurnGateButtonsToClose(bool makeInteractable) {
    for (size_t i = 0; i < Terms_Text.size(); ++i) {
        SetVisible(EntryOrNull(Terms_Toggles, i), false);
        if (Terms_Text[i]) Terms_Text[i]->text = "Close";
        if (makeInteractable)
            if (engine::Button* button = EntryOrNull(Terms_Buttons, i)) button->interactable = true;
    }
}

void Game_Manager::DefaultCoin(CoinAccount::Reply reply) {
    CoinAccount* coins = CoinAccount::InScene(scene());
    if (!coins) {
        engine::Log::Error("DefaultCoin: there is no coin account in the scene");
        return;
    }
    coins->Change(LedgerEntry{LedgerEntry::kFreeCoins, LedgerEntry::NewKey("free-"), 0, std::nullopt},
                  std::move(reply));
}

void Game_Manager::StopGame() {
    // The match is used without a null check because TakeStopPenalty returns true only after
    // finding it in this same scene.
    if (TakeStopPenalty()) GameManager::InScene(scene())->CloseThisGame();
}

bool Game_Manager::TakeStopPenalty() {
    GameManager* match = GameManager::InScene(scene());
    // Without a running game there is nothing to stop and nothing to charge for.
    if (!match || match->IsGameEnded()) {
        engine::Log::Error("StopGame: no game is running; no penalty is taken");
        return false;
    }
    if (CoinAccount* coins = CoinAccount::InScene(scene())) {
        coins->Change(LedgerEntry{LedgerEntry::kStopPenalty, LedgerEntry::NewKey("leave-"),
                                  -kStopGamePenalty, std::nullopt});
    } else {
        // Without an account the result is still true, so StopGame goes on to close the game
        // uncharged.
        engine::Log::Error("StopGame: there is no coin account in the scene; no penalty is taken");
    }
    return true;
}
