#pragma once

#include "engine/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;
class CanvasGroup;

// Short forms of the animations the table and the screens use most. Each returns the handle of
// the animation it started (empty when it started none).
class AnimationExtension {
public:
    // Both default durations are this long.
    static constexpr float kDefaultTime = 0.25f;

    // The local position to `pos` over `speed` seconds.
    static TweenHandle AnimateLocalPosition(Transform& t, Vector3 pos, float speed);
    // The world position to `pos` over 0.25 s.
    static TweenHandle AnimatePosition(Transform& t, Vector3 pos);
    // The local rotation to the Euler angles `rot` over `speed` seconds; -1 (any negative
    // time, which could not be meant) means 0.25 s.
    static TweenHandle AnimateLocalRotation(Transform& t, Vector3 rot, float speed = -1);
    // The local scale to the parent's local scale times `scaleFactor` over 0.25 s, so the object
    // sits at the parent's size (a root counts its parent's scale as one).
    static TweenHandle AnimateParentScale(Transform& t, float scaleFactor);

    // Fades the touch group in (alpha 1) over `animTime`; its interactable and touch flags go on
    // at once. Nothing without a group.
    static TweenHandle ShowCG(CanvasGroup* cg, float animTime);
    // Fades it out (alpha 0); both flags go off at once. Nothing without a group.
    static TweenHandle HideCG(CanvasGroup* cg, float animTime);

private:
    static TweenHandle FadeCG(CanvasGroup& cg, bool show, float animTime);
};

}  // namespace engine
