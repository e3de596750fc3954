#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Sequence;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every second loop runs back, for pulses
};

// One value animation over a duration of game time, or, as a plain Tween, a timed wait that
// changes nothing (delayed calls and timers are made of it).
//
// Timeline: `delay` seconds of waiting, then `loops` times `duration` seconds of animation.
// Start values are read when the delay has passed, not at creation, so an animation queued
// behind another starts from where the first one ended.
//
// A tween is driven either by the TweenManager of its scene or by the Sequence that holds it.
// Completion renders the exact end values, then runs the completion callbacks once.
class Tween {
public:
    explicit Tween(float duration = 0);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Options; set them before the tween's first frame.
    void SetDelay(float seconds);
    void SetEase(Ease ease) { ease_ = ease; }
    // `loops` -1 repeats forever (such a tween never completes by itself).
    virtual void SetLoops(int loops, LoopType type);
    // The end value counts from the start value: end = start + given value.
    void SetRelative(bool relative) { relative_ = relative; }
    void AddOnComplete(std::function<void()> callback);
    // Runs after every frame that changed the values, the last one included.
    void SetOnUpdate(std::function<void()> callback) { onUpdate_ = std::move(callback); }
    // What Kill-by-target matches (`key`) and whose destruction ends the tween (`owner`).
    void SetTarget(const void* key, const GameObject* owner) {
        targetKey_ = key;
        owner_ = owner;
    }

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    Ease ease() const { return ease_; }
    bool relative() const { return relative_; }
    const void* targetKey() const { return targetKey_; }
    const GameObject* owner() const { return owner_; }
    // Delay plus every loop; infinite for endless loops.
    double FullDuration() const;

    // Neither completed nor killed. The layer has no pause, so active means playing.
    bool IsActive() const { return state_ == State::Active; }
    bool IsCompleted() const { return state_ == State::Completed; }
    bool IsKilled() const { return state_ == State::Killed; }
    // Its delay has passed and it has read its start values.
    bool HasBegun() const { return begun_; }

    // Jumps to the end values and runs the completion callbacks; nothing when not active.
    // An endless tween ends where its first loop ends.
    void Complete();
    // Stops where it is, without callbacks; with `complete`, Complete() instead.
    void Kill(bool complete = false);

    // --- driven by the TweenManager and by sequences ---

    // Shows the state at `position` seconds after the tween started (delay included).
    void GoTo(double position);
    // Shows the final state without running the completion callbacks.
    void RenderEnd();
    // Marks the tween completed and runs its completion callbacks; used after RenderEnd.
    void FinishWithCallbacks();

    // The tween as a sequence, or null: kills by target look into sequences for every tween
    // they pass, so this is a plain call rather than a cast.
    virtual Sequence* AsSequence() { return nullptr; }

    // Set when a sequence takes the tween; the manager then leaves it to the sequence.
    bool nested() const { return nested_; }
    void MarkNested() { nested_ = true; }
    // Game time at which the manager took the tween (its timeline's zero).
    double startTime() const { return startTime_; }
    void SetStartTime(double time) { startTime_ = time; }
    // The tween has been shown at least once (so its timeline is fixed).
    bool HasBeenStepped() const { return stepped_; }

protected:
    void SetDuration(float seconds);
    // Reads the start values; called once, when the delay has passed.
    virtual void Begin() {}
    // Shows the animation at `local` seconds into one loop, 0..duration.
    virtual void RenderBody(double local);
    // Shows the values for eased progress `eased` (exactly 0 at the start and exactly 1 at the
    // end) and linear progress `linear`.
    virtual void Apply(float /*eased*/, float /*linear*/) {}

private:
    enum class State { Active, Completed, Killed };

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool relative_ = false;
    std::vector<std::function<void()>> onComplete_;
    std::function<void()> onUpdate_;
    const void* targetKey_ = nullptr;
    const GameObject* owner_ = nullptr;
    State state_ = State::Active;
    bool begun_ = false;
    bool stepped_ = false;
    bool nested_ = false;
    double startTime_ = 0;
};

}  // namespace engine
