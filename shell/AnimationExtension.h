#pragma once

#include "engine/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
class CanvasGroup;
}  // namespace engine

// Short forms of the animations the table and the screens use most. Each returns the handle of
// the animation it started (empty when it started none).
class AnimationExtension {
public:
    // Both default durations are this long.
    static constexpr float kDefaultTime = 0.25f;

    // The local position to `pos` over `speed` seconds.
    static engine::TweenHandle AnimateLocalPosition(engine::Transform& t, engine::Vector3 pos,
                                                    float speed);
    // The world position to `pos` over 0.25 s.
    static engine::TweenHandle AnimatePosition(engine::Transform& t, engine::Vector3 pos);
    // The local rotation to the Euler angles `rot` over `speed` seconds; -1 (any negative
    // time, which could not be meant) means 0.25 s.
    static engine::TweenHandle AnimateLocalRotation(engine::Transform& t, engine::Vector3 rot,
                                                    float speed = -1);
    // The local scale to the parent's local scale times `scaleFactor` over 0.25 s, so the object
    // sits at the parent's size (a root counts its parent's scale as one).
    static engine::TweenHandle AnimateParentScale(engine::Transform& t, float scaleFactor);

    // Fades the touch group in (alpha 1) over `animTime`; its interactable and touch flags go on
    // at once. Nothing without a group.
    static engine::TweenHandle ShowCG(engine::CanvasGroup* cg, float animTime);
    // Fades it out (alpha 0); both flags go off at once. Nothing without a group.
    static engine::TweenHandle HideCG(engine::CanvasGroup* cg, float animTime);

private:
    static engine::TweenHandle FadeCG(engine::CanvasGroup& cg, bool show, float animTime);
};
