#pragma once

#include <cstddef>
#include <functional>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class Transform;
class RectTransform;
class Scene;
class TweenManager;

// The value-animation layer as the game calls it. Every animation runs over `duration` seconds
// of game time (time scale 0 freezes it) with the default ease, reads its start value when it
// begins (after its delay) and ends exactly on its end value.
//
// An animation of a component runs in that component's scene and ends, without completing,
// when the component's object is destroyed; the others (delayed calls, generic values) run in
// the current scene. With no scene to run in, the handle is empty and a line is logged.
class Tweens {
public:
    // World position, local position, and one axis of either.
    static TweenHandle Move(Transform& t, Vector3 to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle MoveZ(Transform& t, float to, float duration);
    static TweenHandle LocalMove(Transform& t, Vector3 to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMoveZ(Transform& t, float to, float duration);
    // Anchored position (RectTransform::SetAnchoredPosition). The target key is the object's
    // Transform, so Kill(transform) stops these too.
    static TweenHandle AnchorPos(RectTransform& rt, Vector2 to, float duration);
    static TweenHandle AnchorPosX(RectTransform& rt, float to, float duration);
    static TweenHandle AnchorPosY(RectTransform& rt, float to, float duration);

    // Euler angles in degrees, each taking the shorter way round (see EulerTween).
    static TweenHandle Rotate(Transform& t, Vector3 euler, float duration);
    static TweenHandle LocalRotate(Transform& t, Vector3 euler, float duration);

    // Local scale.
    static TweenHandle Scale(Transform& t, Vector3 to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);

    // Transparency of an image, text or touch group. A target that is no component must
    // outlive the tween.
    static TweenHandle Fade(IAlphaTarget& target, float to, float duration);

    // Moves to `to` in `jumps` hops of height `power` (JumpTween); world or local position.
    static TweenHandle Jump(Transform& t, Vector3 to, float power, int jumps, float duration);
    static TweenHandle LocalJump(Transform& t, Vector3 to, float power, int jumps, float duration);

    // Shakes (ShakeTween) of the local position, local rotation and local scale; each ends
    // where it began. A single strength shakes position in the plane (x, y), rotation about
    // z, and scale on every axis.
    static TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& t, float duration, float strength = 1,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& t, float duration, Vector3 strength,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& t, float duration, float strength = 90,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, float strength = 1,
                                  int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Any value through a getter and a setter (colours, counters). Tie it to an object with
    // SetTarget when the setter touches one, so that the object's destruction ends it.
    static TweenHandle ToFloat(std::function<float()> getter, std::function<void(float)> setter,
                               float to, float duration);
    static TweenHandle ToVector2(std::function<Vector2()> getter,
                                 std::function<void(Vector2)> setter, Vector2 to, float duration);
    static TweenHandle ToVector3(std::function<Vector3()> getter,
                                 std::function<void(Vector3)> setter, Vector3 to, float duration);
    static TweenHandle ToColor(std::function<Color()> getter, std::function<void(Color)> setter,
                               Color to, float duration);

    // Runs `callback` once, `seconds` of game time from now (in the animation stage).
    static TweenHandle DelayedCall(float seconds, std::function<void()> callback);
    // The same in `scene`, whichever scene is being stepped or built.
    static TweenHandle DelayedCall(Scene& scene, float seconds, std::function<void()> callback);

    // An empty sequence in the current scene, to fill before its first frame.
    static SequenceHandle NewSequence();

    // Stops every animation of `target` (a component, a touch group, a transform), top level
    // or inside sequences; with `complete` each jumps to its end and calls back. Returns how
    // many were stopped.
    template <typename T>
    static int Kill(const T& target, bool complete = false) {
        return KillTarget(TweenTarget::Of(target), complete);
    }
    // Every animation of the object's transform and components.
    static int Kill(const GameObject& object, bool complete = false);

    // Running top-level animations of the current scene (a sequence counts once).
    static size_t ActiveCount();

private:
    static int KillTarget(TweenTarget target, bool complete);
};

}  // namespace engine
