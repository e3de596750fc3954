/*
 * Keeps one delayed call in call_: a restart, which construction also uses, kills the pending one
 * before scheduling another.
 */
#include "shell/Timer.h"

#include <utility>

#include "engine/tween/Tweens.h"

Timer::Timer(float time, std::function<void()> finishAction) {
    RestartTimer(time, std::move(finishAction));
}

void Timer::RestartTimer(float time, std::function<void()> finishAction) {
    Kill();
    call_ = engine::Tweens::DelayedCall(time, std::move(finishAction));
}

void Timer::Kill() {
    call_.Kill();
}
