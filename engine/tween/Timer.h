#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Scene;

// A one-shot delayed call on game time, run in the animation stage of the given scene (so
// time scale 0 holds it back, and it runs after the frame's per-frame steps and delayed
// calls).
//
// The call belongs to the scene, not to this object: a Timer going out of scope leaves its
// call pending, and a timer that nobody keeps cannot be cancelled. Code run from such a timer
// checks the game phase first. Keep the Timer to restart or cancel it.
class Timer {
public:
    // Schedules nothing; for a timer created before its first use.
    Timer() = default;
    // Schedules `finishAction` once, `time` seconds of the scene's game time from now.
    Timer(Scene& scene, float time, std::function<void()> finishAction);

    // Cancels this timer's pending call, if any, and schedules the new one in `scene`.
    void RestartTimer(Scene& scene, float time, std::function<void()> finishAction);
    // Cancels the pending call, if any.
    void Kill();
    // A call is pending.
    bool IsRunning() const { return call_.IsActive(); }

private:
    TweenHandle call_;
};

}  // namespace engine
