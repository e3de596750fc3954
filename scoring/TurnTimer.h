#pragma once

#include <functional>

#include "engine/CallbackList.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/tween/Timer.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// A seat's turn timer, on a slider: counts the turn down, turns its fill red as time runs out,
// warns repeatedly under 7 s, and makes the move automatically at 0.
class TurnTimer : public engine::Cloneable<TurnTimer> {
public:
    // Under this many seconds left the warning is given.
    static constexpr float kWarningTime = 7.0f;
    // The warning repeats after a pause drawn from this range.
    static constexpr float kWarningPauseMin = 2.0f;
    static constexpr float kWarningPauseMax = 4.0f;
    static constexpr engine::Color kRed{1, 0, 0, 1};

    TurnTimer() = default;
    // A copy takes the settings and the scene references; it is not running.
    TurnTimer(const TurnTimer& other);
    ~TurnTimer() override;

    // Run when the time is up: the seat's automatic move.
    engine::CallbackList<> OnTimerFinishedCB;
    // Run at each warning; may be empty.
    engine::CallbackList<> OnTimerIsEndingCB;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Slider* slider = nullptr;
    // The slider's fill, at the child path "Fill Area/Fill".
    engine::Image* sliderFill = nullptr;
    // Seconds left.
    float timer = 0;
    bool isTimerRunning = false;
    // The warning has been given and its pause has not yet passed.
    bool isTimerEnding = false;
    // The fill's colour as laid out, read on creation.
    engine::Color fillColor = engine::Color::White();
    // Shows the whole seconds left while the warning time runs; may be absent.
    engine::Text* secondsText = nullptr;
    // Switched on with the seconds (the text and its backing); the text's own object when
    // none is set.
    engine::GameObject* secondsBadge = nullptr;
    // True while something holds the table (a question asked in a popup): the time left does
    // not run down meanwhile. May be empty.
    std::function<bool()> isHeld;

    void StartTimer();
    void StopTimer();
    // No time left; also true before the first start.
    bool TimeIsOver() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Stops with the scene's controller at the end of every round and game.
    void FollowController();
    void GiveWarning();
    void Expire();
    void FadeTo(float alpha);
    void RefreshFill();
    void RefreshSeconds();

    // The pending end of the warning's pause; cancelled when the timer goes away.
    engine::Timer warningPause_;
    engine::Subscription gameFinished_;
};
