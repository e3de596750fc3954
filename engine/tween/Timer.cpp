/*
 * Schedules and cancels through one stored tween handle.
 */
#include "engine/tween/Timer.h"

#include <utility>

#include "engine/tween/Tweens.h"

namespace engine {

Timer::Timer(Scene& scene, float time, std::function<void()> finishAction) {
    RestartTimer(scene, time, std::move(finishAction));
}

void Timer::RestartTimer(Scene& scene, float time, std::function<void()> finishAction) {
    // Overwriting the handle alone would leave the old call pending and beyond cancelling.
    Kill();
    call_ = Tweens::DelayedCall(scene, time, std::move(finishAction));
}

void Timer::Kill() {
    call_.Kill();
}

}  // namespace engine
