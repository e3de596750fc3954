/*
 * Maps a position in time to a loop and a point inside it, and carries a tween from active to
 * completed or killed. GoTo shows a running state; Complete shows the end through RenderEnd and
 * then runs the callbacks, two steps that a sequence calls separately. Both ways of rendering call
 * Begin once before the first RenderBody.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Clock.h"

namespace engine {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

void Tween::SetDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
}

void Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

void Tween::AddOnComplete(std::function<void()> callback) {
    if (callback && IsActive()) onComplete_.push_back(std::move(callback));
}

double Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

void Tween::Complete() {
    if (!IsActive()) return;
    RenderEnd();
    FinishWithCallbacks();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        Complete();
        return;
    }
    state_ = State::Killed;
    onComplete_.clear();
}

void Tween::GoTo(double position) {
    if (!IsActive()) return;
    // Set even while the delay still runs, so a waiting tween already counts as stepped and a
    // sequence refuses it.
    stepped_ = true;
    if (position + Clock::kDueEpsilon < delay_) return;
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    const double body = std::max(0.0, position - delay_);
    double local = 0;
    long long loop = 0;
    if (duration_ > 0) {
        const double total = static_cast<double>(duration_) * loops_;
        // Past the end the last loop is held at its full duration; the division below would give
        // the start of one loop too many.
        if (loops_ > 0 && body >= total) {
            loop = loops_ - 1;
            local = duration_;
        } else {
            loop = static_cast<long long>(std::floor(body / duration_));
            local = body - static_cast<double>(loop) * duration_;
        }
    }
    // With delay 0.5, duration 2 and three Yoyo loops, position 3 gives body 2.5, loop 1 and local
    // 0.5, which is mirrored to 1.5.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) local = duration_ - local;
    RenderBody(local);
    if (IsActive() && onUpdate_) onUpdate_();
}

void Tween::RenderEnd() {
    if (!IsActive()) return;
    stepped_ = true;
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    const int lastLoop = loops_ > 0 ? loops_ - 1 : 0;
    // An even number of Yoyo loops ends on the start value.
    const bool backwards = loopType_ == LoopType::Yoyo && lastLoop % 2 == 1;
    RenderBody(backwards ? 0.0 : static_cast<double>(duration_));
    if (IsActive() && onUpdate_) onUpdate_();
}

void Tween::FinishWithCallbacks() {
    if (!IsActive()) return;
    state_ = State::Completed;
    // Moved out first: a callback may add to or kill this tween while the list runs.
    auto callbacks = std::move(onComplete_);
    onComplete_.clear();
    for (auto& callback : callbacks) callback();
}

void Tween::RenderBody(double local) {
    // A zero duration counts as finished, which also avoids dividing by zero.
    const float linear =
        duration_ > 0 ? std::clamp(static_cast<float>(local / duration_), 0.0f, 1.0f) : 1.0f;
    Apply(EaseValue(ease_, linear), linear);
}

}  // namespace engine
