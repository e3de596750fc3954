#pragma once

#include <cstdint>

namespace engine {

// Game time of a scene. Advanced once per frame by the scene; time scale 0 freezes everything
// that runs on game time (animations, timers, delayed calls, step routines).
class Clock {
public:
    // Due times within this margin count as reached, so that a wait of 0.3 s ends on the
    // frame whose accumulated time is 0.3 even when float steps sum to 0.29999999.
    static constexpr double kDueEpsilon = 1e-6;

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int64_t frameCount() const { return frameCount_; }

    bool IsDue(double dueTime) const { return time_ + kDueEpsilon >= dueTime; }

    void Advance(float unscaledDelta) {
        unscaledDeltaTime_ = unscaledDelta;
        unscaledTime_ += unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0;
    float deltaTime_ = 0;
    double unscaledTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
};

}  // namespace engine
