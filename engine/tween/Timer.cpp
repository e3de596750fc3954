/*
 * Keeps at most one delayed call pending per Timer: construction and restart share one path, which
 * kills the old call before scheduling.
 */
#include "engine/tween/Timer.h"

#include <utility>

#include "engine/tween/Tweens.h"

namespace engine {

Timer::Timer(float time, std::function<void()> finishAction) {
    RestartTimer(time, std::move(finishAction));
}

void Timer::RestartTimer(float time, std::function<void()> finishAction) {
    Kill();
    call_ = Tweens::DelayedCall(time, std::move(finishAction));
}

void Timer::Kill() {
    call_.Kill();
}

}  // namespace engine
