#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class TurnTimer;
class AvatarSelectionManager;

// A seat's panel on the table ("PlayerUI" for the human, "EnemyUI" for the opponent): picture,
// name, the running score against the points to win, and the seat's turn timer.
class PlayerUI : public engine::Cloneable<PlayerUI> {
public:
    engine::Image* playerAvatar = nullptr;
    // Kept for the panel's layout; no operation writes it.
    engine::Image* enemyAvatar = nullptr;
    // "<score> / <pointsToWin>".
    engine::Text* scoreText = nullptr;
    // May be absent.
    engine::Text* playerName = nullptr;
    // Kept for the panel's layout; no operation writes it.
    engine::Text* enemyName = nullptr;
    // Found among the panel's children.
    TurnTimer* timer = nullptr;
    // The score bar; its maximum is the stake's points to win.
    engine::Slider* pointsSlider = nullptr;
    // The panel's own background, on the same object.
    engine::Image* UIPanel = nullptr;
    // The seat's running total for the current game.
    int32_t score = 0;
    // The profile editor; it arrives with the player record and stays null until then, in
    // which case the panel keeps its own picture and shows the names it is given.
    AvatarSelectionManager* avatarSelectionManager = nullptr;
    // The avatar pictures by number, set in the scene; RefreshAvatar picks from them.
    std::vector<engine::Sprite> avatarSprites;
    // Shown while the seat's turn timer runs: who is on turn at a glance. May be absent.
    engine::GameObject* turnHighlight = nullptr;

    // The profile's picture and name, when a profile editor is present.
    void UpdateAvatarDisplay();
    void RefreshScoreText();
    void AddScore(int32_t scoreToSet);
    int32_t GetScore() const { return score; }
    // A new seat: score 0, the score bar shown, `timerAction` as the timer's finished action.
    void ResetUI(std::function<void()> timerAction);
    void RegisterTimerIsEndingAction(std::function<void()> timerAction);
    // Shows `nickname` in capitals on the name label; an empty nickname keeps what is shown.
    void RefreshPlayerName(const std::string& nickname);
    // Shows avatar number `avatarID` of avatarSprites; a number outside the list keeps the
    // picture and logs it.
    void RefreshAvatar(int32_t avatarID);

    void StartTimer();
    void StopTimer();
    bool TimeIsOver() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindTimer();
    void FindPointsSlider();
};
