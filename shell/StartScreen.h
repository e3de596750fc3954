#pragma once

#include "engine/Subscription.h"
#include "shell/IHUD.h"

namespace engine {
class Button;
class Scene;
}

// The first screen of the main scene: play at once, or go to the lobby as a guest.
class StartScreen : public engine::Cloneable<StartScreen, IHUD> {
public:
    StartScreen() = default;
    // A copy finds its own start button on creation.
    StartScreen(const StartScreen& other) : Cloneable(other), guestButton(other.guestButton) {}

    // The scene's start screen: registered by its creation step, none before it and after it went.
    static StartScreen* InScene(const engine::Scene& scene);

    // The first button among the screen's children, taken on creation.
    engine::Button* _startBtn = nullptr;
    // Set by the scene; its press leads to the lobby.
    engine::Button* guestButton = nullptr;

    // Starts a game at once, without looking at the balance.
    void OnStart();
    void OnGuestLogin();
    void GoToGameAreaMainScreenAndLogout();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowLobby();

    // The guest button's tap, followed while both live.
    engine::Subscription guestClick_;
};
