/*
 * Leads from the first screen either straight into a quick game or to the lobby. OnStart needs
 * just the match controller, while the guest button and GoToGameAreaMainScreenAndLogout both end
 * in ShowLobby, which switches screens and touches no account.
 */
#include "shell/StartScreen.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "rules/Bid.h"
#include "shell/GameArea.h"
#include "shell/GameAreaMainScreen.h"

StartScreen* StartScreen::InScene(const engine::Scene& scene) {
    return scene.Registered<StartScreen>();
}

void StartScreen::Awake() {
    scene().Register(*this);
    IHUD::Awake();
    _startBtn = gameObject().GetComponentInChildren<engine::Button>(true);
    if (!guestButton) return;
    // The handler captures this screen, so OnDestroy cancels the subscription; a later tap must
    // not reach a destroyed object.
    guestClick_ = guestButton->onClick.Subscribe([this] { OnGuestLogin(); });
}

void StartScreen::OnDestroy() {
    scene().Unregister(*this);
    guestClick_.Cancel();
}

void StartScreen::OnStart() {
    if (!gameManager) {
        engine::Log::Error("StartScreen: there is no match controller to start a game");
        return;
    }
    if (GameArea* table = GameArea::InScene(scene())) table->TurnOnScreen();
    gameManager->StartNewGame(GameType::Quick, Bid(), GameData(scene().random()));
    TurnOffScreen();
}

void StartScreen::OnGuestLogin() {
    engine::Log::Info("guest Login");
    ShowLobby();
}

void StartScreen::GoToGameAreaMainScreenAndLogout() {
    engine::Log::Info("GoToGameAreaMainScreen");
    ShowLobby();
}

void StartScreen::ShowLobby() {
    if (GameAreaMainScreen* lobby = GameAreaMainScreen::InScene(scene())) lobby->TurnOnScreen();
    TurnOffScreen();
}

void StartScreen::RemapReferences(const engine::CloneMap& map) {
    IHUD::RemapReferences(map);
    // _startBtn is not remapped because Awake looks it up again among the copy's own children.
    guestButton = map.Get(guestButton);
}
