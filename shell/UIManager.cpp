/*
 * Prepares the main scene's screens at launch and then moves between them. RegisterChildren fills
 * screens and childrenToTurnOff, and TurnOffAllScreens later relies on both lists. Each navigation
 * method clears everything first and then looks up its target through the scene. The match
 * controller's return-to-lobby event leads into the same path as a direct call.
 */
#include "shell/UIManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/UiScreen.h"
#include "match/GameManager.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/StartScreen.h"
#include "shell/WindowBehaviour.h"

namespace {
constexpr int kFramesPerSecond = 60;
}

UIManager* UIManager::InScene(const engine::Scene& scene) {
    return scene.Registered<UIManager>();
}

void UIManager::Awake() {
    scene().Register(*this);
    ApplyDeviceSettings();
    RegisterChildren();
}

void UIManager::Start() {
    FollowMatchController();
}

void UIManager::OnDestroy() {
    scene().Unregister(*this);
    returnToLobby_.Cancel();
}

void UIManager::ApplyDeviceSettings() {
    engine::Application& application = engine::Application::Instance();
    application.runInBackground = true;
    application.sleepTimeout = engine::Application::kNeverSleep;
    application.targetFrameRate = kFramesPerSecond;
}

// Switching a child on runs its creation step; one that the scene had off goes back off
// afterwards, so the scene's own flags decide what shows at launch.
void UIManager::RegisterChildren() {
    // A copy of the list, so creation steps run by SetActive can add or move children without
    // upsetting the loop.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) {
        engine::GameObject& object = child->gameObject();
        // Must be read before the child is switched on, or none would count as having been off.
        if (!object.activeSelf()) childrenToTurnOff.push_back(&object);
        object.SetActive(true);
        if (auto* screen = object.GetComponent<engine::UiScreen>()) screens.push_back(screen);
    }
    // A separate pass, so no child goes back off until all of them have been switched on.
    for (engine::GameObject* object : childrenToTurnOff) object->SetActive(false);
}

// Leaving a game from the table ends in the lobby.
void UIManager::FollowMatchController() {
    GameManager* manager = GameManager::InScene(scene());
    // Without a match controller there is nothing to follow, and navigation still works when
    // called directly.
    if (!manager) return;
    returnToLobby_ =
        manager->OnReturnToLobbyCB.Subscribe([this] { GoToGameAreaMainScreenAndLogout(); });
}

void UIManager::gotoHomePage() {
    engine::Log::Info("gotoHomePage");
    // Comes before the start screen is turned on, since that screen may itself be in the lists and
    // would be switched off again.
    TurnOffAllScreens();
    if (StartScreen* start = StartScreen::InScene(scene())) {
        start->TurnOnScreen();
    } else {
        engine::Log::Error("gotoHomePage: there is no start screen");
    }
}

void UIManager::GoToGameAreaMainScreenAndLogout() {
    engine::Log::Info("GoToGameAreaMainScreen");
    TurnOffAllScreens();
    if (GameAreaMainScreen* lobby = GameAreaMainScreen::InScene(scene())) {
        lobby->TurnOnScreen();
    } else {
        engine::Log::Error("GoToGameAreaMainScreen: there is no lobby");
    }
}

void UIManager::TurnOffAllScreens() {
    // This list may hold children without a UiScreen, which the second loop would miss; a screen
    // that was off at launch is in both.
    for (engine::GameObject* object : childrenToTurnOff) object->SetActive(false);
    for (engine::UiScreen* screen : screens) screen->SetActive(false);
}

void UIManager::CloseAllWindows() {
    // Windows that are not open can be included because CloseThisWindow returns early for them.
    for (WindowBehaviour* window : scene().FindObjectsOfType<WindowBehaviour>(true))
        window->CloseWindow();
}

void UIManager::showHintText(const std::string&) {}
