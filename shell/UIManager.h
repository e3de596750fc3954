#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Subscription.h"

namespace engine {
class GameObject;
class Scene;
class UiScreen;
}  // namespace engine

// The parent of every screen of the main scene. On creation it switches each child on once, so
// that each runs its creation step and registers itself in the scene, collects the screens
// among them, and puts back off the children that the scene had off. The navigation operations
// then switch whole screens.
class UIManager : public engine::Cloneable<UIManager> {
public:
    UIManager() = default;
    // A copy collects the screens under itself on creation.
    UIManager(const UIManager& other) : Cloneable(other) {}

    // The scene's screen manager: registered by its creation step, none
    // before it and after it went.
    static UIManager* InScene(const engine::Scene& scene);

    // The screens among the children, in child order.
    std::vector<engine::UiScreen*> screens;
    // The children that were off when the scene started.
    std::vector<engine::GameObject*> childrenToTurnOff;

    // Every screen off, then the start screen on.
    void gotoHomePage();
    // Every screen off, then the lobby on. Signs nobody out, whatever the name says.
    void GoToGameAreaMainScreenAndLogout();
    // The children that were off at launch off again, then every screen.
    void TurnOffAllScreens();
    // Closes every popup window of the scene, open or not.
    void CloseAllWindows();
    // Hints are shown by HintMsg; kept for the buttons that still call it.
    void showHintText(const std::string& text);

protected:
    void Awake() override;
    // After every creation step, so the match controller is there to follow.
    void Start() override;
    void OnDestroy() override;

private:
    static void ApplyDeviceSettings();
    void RegisterChildren();
    void FollowMatchController();

    // The controller's way back to the lobby, followed while both live.
    engine::Subscription returnToLobby_;
};
