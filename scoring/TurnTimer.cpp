/*
 * Runs one countdown per turn and mirrors it on a slider, a colour, a seconds badge and a group's
 * alpha. StartTimer fills the time and lets Update count; Update leads to GiveWarning while little
 * time is left and to Expire at zero, and both hand over to callback lists. The running and ending
 * flags gate all of this, so each path that ends a countdown clears both. A finished game reaches
 * StopTimer through the subscription made in FollowController.
 */
#include "scoring/TurnTimer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "table/Constants.h"
#include "table/MatchReferee.h"

// Countdown state, callback lists and the subscription stay at their defaults. The copied pointers
// still name the original's objects until RemapReferences runs.
TurnTimer::TurnTimer(const TurnTimer& other)
    : Cloneable(other),
      canvasGroup(other.canvasGroup),
      slider(other.slider),
      sliderFill(other.sliderFill),
      fillColor(other.fillColor),
      secondsText(other.secondsText),
      secondsBadge(other.secondsBadge),
      isHeld(other.isHeld) {}

TurnTimer::~TurnTimer() = default;

void TurnTimer::Awake() {
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!slider) slider = gameObject().GetComponent<engine::Slider>();
    if (slider) slider->SetMaxValue(Constants::TIME_PER_TURN);
    if (!sliderFill) {
        if (engine::Transform* fill = transform().Find("Fill Area/Fill"))
            sliderFill = fill->gameObject().GetComponent<engine::Image>();
    }
    // Read before RefreshFill first paints over it, since that colour is the full-time end of the
    // blend.
    if (sliderFill) fillColor = sliderFill->color;
    if (canvasGroup) canvasGroup->alpha = 0;
    FollowController();
}

void TurnTimer::Start() {
    // The controller may have been made after this timer.
    FollowController();
}

void TurnTimer::OnDestroy() {
    // Both may outlive this timer: the controller and the scene's pending delayed calls.
    gameFinished_.Cancel();
    warningPause_.Kill();
}

void TurnTimer::FollowController() {
    // Awake and Start both call this, so a live subscription ends the second call early.
    if (gameFinished_.active()) return;
    MatchReferee* match = MatchReferee::InScene(scene());
    if (match == nullptr) match = scene().FindObjectOfType<MatchReferee>(true);
    if (match != nullptr)
        gameFinished_ = match->GameFinishedList().Subscribe([this] { StopTimer(); });
}

void TurnTimer::StartTimer() {
    timer = Constants::TIME_PER_TURN;
    isTimerRunning = true;
    RefreshSeconds();
    FadeTo(1.0f);
}

void TurnTimer::StopTimer() {
    // Cleared before RefreshSeconds, which hides the badge only once the timer is not running. The
    // time left is kept.
    isTimerRunning = false;
    isTimerEnding = false;
    RefreshSeconds();
    FadeTo(0.0f);
}

bool TurnTimer::TimeIsOver() const {
    return timer <= 0;
}

void TurnTimer::Update() {
    if (!isTimerRunning) return;
    if (isHeld && isHeld()) return;
    timer -= scene().clock().deltaTime();
    // A long frame can pass both marks at once; then the warning comes first and the expiry
    // follows in the same update.
    if (timer < kWarningTime && !isTimerEnding) GiveWarning();
    if (timer <= 0) Expire();
    RefreshFill();
    RefreshSeconds();
    if (slider) slider->SetValue(timer);
}

void TurnTimer::RefreshSeconds() {
    if (!secondsText) return;
    const bool warning = isTimerRunning && timer < kWarningTime;
    engine::GameObject& badge = secondsBadge ? *secondsBadge : secondsText->gameObject();
    if (badge.activeSelf() != warning) badge.SetActive(warning);
    // Rounded up, so 6.2 s shows 7 and 0.4 s still shows 1.
    if (warning) secondsText->text = std::to_string(static_cast<int>(std::ceil(timer)));
}

void TurnTimer::GiveWarning() {
    isTimerEnding = true;
    const float pause = scene().random().Range(kWarningPauseMin, kWarningPauseMax);
    warningPause_.RestartTimer(scene(), pause, [this] { isTimerEnding = false; });
    OnTimerIsEndingCB.Invoke();
}

void TurnTimer::Expire() {
    // All state is settled before the callbacks run, so a handler may call StartTimer without its
    // new turn being overwritten here.
    timer = 0;
    isTimerRunning = false;
    isTimerEnding = false;
    FadeTo(0.0f);
    OnTimerFinishedCB.Invoke();
}

void TurnTimer::FadeTo(float alpha) {
    if (!canvasGroup) return;
    // Only the alpha: the group's touch flags stay as laid out, so the bar never catches
    // touches meant for the table.
    engine::Tweens::Kill(*canvasGroup);
    engine::Tweens::Fade(*canvasGroup, alpha, Constants::QUICK_ANIM_TIME);
}

void TurnTimer::RefreshFill() {
    if (!sliderFill) return;
    // 1 with a full turn left, 0.5 at half time, which blends the two colours equally.
    const float left = std::clamp(timer / Constants::TIME_PER_TURN, 0.0f, 1.0f);
    sliderFill->color = engine::Color::Lerp(kRed, fillColor, left);
}

void TurnTimer::RemapReferences(const engine::CloneMap& map) {
    canvasGroup = map.Get(canvasGroup);
    slider = map.Get(slider);
    sliderFill = map.Get(sliderFill);
    secondsText = map.Get(secondsText);
    secondsBadge = map.Get(secondsBadge);
}
