/*
 * Turns a press of the shared button into a declaration to the match controller. SetWinType picks
 * the label and stores the matching finish function, and Click later runs that function and hides
 * the button. The finish functions look the controller up at the moment of the press, so none is
 * needed when the type is set.
 */
#include "scoring/WinGameButton.h"

#include <string>

#include "engine/ActionsManager.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "table/MatchReferee.h"

void WinGameButton::Awake() {
    if (!gameBtn) gameBtn = gameObject().GetComponent<engine::Button>();
    if (!gameBtnTxt) gameBtnTxt = gameObject().GetComponentInChildren<engine::Text>(true);
    // Added after the lookup above, so a button found there is wired too. A tap and a direct call
    // of Click take the same path.
    if (gameBtn) gameBtn->onClick.Add([this] { Click(); }, {this, "Click"});
}

void WinGameButton::ShowKnockBtn(bool btnState) {
    gameObject().SetActive(btnState);
}

void WinGameButton::SetDesc(const std::string& desc) {
    if (gameBtnTxt) gameBtnTxt->text = desc;
}

// The label, the finish function and `winType` change together, so what the button says is what a
// press declares. A knock with a score of 7 reads "Knock for 7"; the gin types ignore the score.
void WinGameButton::SetWinType(WinType type, int32_t knockScore) {
    switch (type) {
        case WinType::Knock:
            SetDesc("Knock for " + std::to_string(knockScore));
            finishMethod = [this] { FinishGameByKnock(); };
            break;
        case WinType::Gin:
            SetDesc("Gin");
            finishMethod = [this] { FinishGameByGin(); };
            break;
        case WinType::BigGin:
            SetDesc("Big Gin");
            finishMethod = [this] { FinishGameByBigGin(); };
            break;
        case WinType::Undercut:
            // A scoring outcome, never a declaration: the button keeps what it offers, and its
            // type keeps matching its finish operation.
            return;
    }
    winType = type;
}

// Hiding comes last, so the button ends up hidden even if the finish function showed it again or
// found no controller.
void WinGameButton::Click() {
    engine::ActionsManager::RunAction(finishMethod);
    ShowKnockBtn(false);
}

void WinGameButton::FinishGameByKnock() {
    if (MatchReferee* match = Referee()) match->Declare(WinType::Knock);
}

void WinGameButton::FinishGameByGin() {
    if (MatchReferee* match = Referee()) match->Declare(WinType::Gin);
}

void WinGameButton::FinishGameByBigGin() {
    if (MatchReferee* match = Referee()) match->Declare(WinType::BigGin);
}

// Returns null after logging when there is no controller; the callers then declare nothing.
MatchReferee* WinGameButton::Referee() {
    // Read afresh: the controller may come after this button and go before it.
    MatchReferee* referee = MatchReferee::InScene(scene());
    if (!referee) engine::Log::Error("WinGameButton: no match controller in the scene");
    return referee;
}

void WinGameButton::RemapReferences(const engine::CloneMap& map) {
    gameBtnTxt = map.Get(gameBtnTxt);
    gameBtn = map.Get(gameBtn);
}
