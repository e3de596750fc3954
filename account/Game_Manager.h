#pragma once

#include <vector>

#include "account/CoinAccount.h"
#include "rules/CoinRules.h"
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The first-launch gate (terms, privacy and disclaimer panels until the player accepts; the
// acceptance is remembered in the stored setting "Accept") and the wallet's controls: the
// stop-game penalty and the default coins.
class Game_Manager : public engine::Cloneable<Game_Manager> {
public:
    static constexpr const char* kAcceptKey = "Accept";
    static constexpr int64_t kStopGamePenalty = CoinRules::kStopGamePenalty;

    // Hidden on creation.
    engine::GameObject* Round_Screen = nullptr;
    engine::GameObject* Terms_Panel = nullptr;
    engine::GameObject* Privacy_Panel = nullptr;
    engine::GameObject* Disclaimer_Panel = nullptr;
    // Parallel, one entry per panel: its button's label, its acceptance toggle, its button.
    // Terms_Text sets the count; a missing entry of the others is skipped.
    std::vector<engine::Text*> Terms_Text;
    std::vector<engine::GameObject*> Terms_Toggles;
    std::vector<engine::Button*> Terms_Buttons;

    // Shows the panels until accepted; once accepted hides them and turns their buttons into
    // "Close" buttons.
    void Terms_And_Condition_Callback();
    // The accept action.
    void Terms_And_Condition_Save();
    // Free coins: the balance goes up to 200 while it is below 100 (through the ledger for a
    // signed-in player); `reply` hears whether they were granted.
    void DefaultCoin(CoinAccount::Reply reply = {});
    // Leaves the running game for a penalty of 50 coins (an entry of the ledger for a signed-in
    // player, kept until the ledger has it), then closes the game. Refused, with a log line,
    // when no game is running.
    void StopGame();
    // The penalty of StopGame alone, for a leave that closes the game itself.
    bool TakeStopPenalty();

protected:
    void Awake() override;

private:
    void TurnGateButtonsToClose(bool makeInteractable);
};
