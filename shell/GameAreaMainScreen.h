#pragma once

#include "shell/IHUD.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

// The lobby: a game is started here for a stake when the coin balance allows it.
class GameAreaMainScreen : public engine::Cloneable<GameAreaMainScreen, IHUD> {
public:
    // The smallest balance that lets the player sit down at a table.
    static constexpr int kMinimumBalance = 100;

    // The scene's lobby: registered by its creation step, none before it and after it went.
    static GameAreaMainScreen* InScene(const engine::Scene& scene);

    // The alert panel, off until a start is refused, and its text. Set by the scene.
    engine::GameObject* Alert_Box = nullptr;
    engine::Text* Alert_Text = nullptr;

    // Starts a new game when the balance is at least kMinimumBalance; otherwise the alert
    // explains why not and the lobby stays as it is.
    void OnStart();
    // The same check, then the next round of the running game.
    void OnStartNewGame();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool BalanceAllowsPlay() const;
    void ShowLowBalanceAlert();
};
