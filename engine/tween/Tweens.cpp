/*
 * Builds the tweens the game asks for and hands each to a scene's TweenManager, which steps it
 * from then on. Most property functions wrap a component in a getter and a setter and pass these
 * through StartValue, StartAxis or StartShake to Start, which finds the manager, sets the target
 * and adds the tween. Callers get a weak handle, so it is the manager or a sequence that keeps a
 * tween alive. The lambdas hold plain references to what they animate, so a tween has to end
 * before its target goes away.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/EulerTween.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// The owner's scene wins over the current one, so an object's tween follows the clock of the scene
// it lives in. The result is null only when there is neither an owner nor a current scene.
TweenManager* ManagerFor(const GameObject* owner) {
    if (owner) return &owner->scene().tweens();
    if (Scene* scene = Scene::Current()) return &scene->tweens();
    return nullptr;
}

// Hands a new tween to the scene of its target (or the current scene).
template <typename T>
std::shared_ptr<T> Start(std::shared_ptr<T> tween, TweenTarget target = {}) {
    TweenManager* manager = ManagerFor(target.owner);
    if (!manager) {
        Log::Error("Tweens: no scene to run the animation in");
        // A null pointer becomes an empty handle, so chained options do nothing. The tween itself
        // is dropped here, along with its getter and setter.
        return nullptr;
    }
    // The target goes in first, so the tween can already be matched by key when it enters the
    // manager's list.
    tween->SetTarget(target.key, target.owner);
    manager->Add(tween);
    return tween;
}

// Callers name V explicitly, because it cannot be deduced from a lambda; with V fixed, the lambdas
// convert to the std::function parameters.
template <typename V>
TweenHandle StartValue(std::function<V()> getter, std::function<void(const V&)> setter, V to,
                       float duration, TweenTarget target) {
    return TweenHandle(
        Start(std::make_shared<ValueTween<V>>(std::move(getter), std::move(setter), to, duration),
              target));
}

// One axis of a vector property, as a float property.
template <typename Get, typename Set>
TweenHandle StartAxis(Transform& t, int axis, float to, float duration, Get get, Set set) {
    // The spelled-out float& return type lets one helper both read and write an axis; without it
    // the lambda would return a copy and the assignment in the setter would not compile. An axis
    // other than 0 or 1 means z.
    auto component = [axis](Vector3& v) -> float& {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    return StartValue<float>(
        [&t, get, component] {
            Vector3 v = get(t);
            return component(v);
        },
        [&t, get, set, component](const float& value) {
            // The vector is read afresh on every write, so the other two axes keep what anything
            // else has given them. If MoveY has just brought the position to (1, 5, 0) and MoveX
            // writes 2, the result is (2, 5, 0), and both can run together.
            Vector3 v = get(t);
            component(v) = value;
            set(t, v);
        },
        to, duration, TweenTarget::Of(t));
}

// StartAxis passes the transform as an argument, so these four functions adapt the member calls to
// that form. The pair handed over decides between world and local space.
Vector3 WorldPosition(const Transform& t) {
    return t.position();
}
void SetWorldPosition(Transform& t, Vector3 v) {
    t.SetPosition(v);
}
Vector3 LocalPosition(const Transform& t) {
    return t.localPosition();
}
void SetLocalPosition(Transform& t, Vector3 v) {
    t.SetLocalPosition(v);
}

// The random source comes from the transform's own scene, the one whose manager also steps the
// tween.
TweenHandle StartShake(Transform& t, float duration, Vector3 strength, int vibrato,
                       float randomness, bool fadeOut, std::function<Vector3()> get,
                       std::function<void(const Vector3&)> set) {
    return TweenHandle(Start(std::make_shared<ShakeTween>(std::move(get), std::move(set), duration,
                                                          strength, vibrato, randomness, fadeOut,
                                                          t.gameObject().scene().random()),
                             TweenTarget::Of(t)));
}

}  // namespace

TweenHandle Tweens::Move(Transform& t, Vector3 to, float duration) {
    return StartValue<Vector3>([&t] { return t.position(); },
                               [&t](const Vector3& v) { t.SetPosition(v); }, to, duration,
                               TweenTarget::Of(t));
}

TweenHandle Tweens::MoveX(Transform& t, float to, float duration) {
    return StartAxis(t, 0, to, duration, WorldPosition, SetWorldPosition);
}
TweenHandle Tweens::MoveY(Transform& t, float to, float duration) {
    return StartAxis(t, 1, to, duration, WorldPosition, SetWorldPosition);
}
TweenHandle Tweens::MoveZ(Transform& t, float to, float duration) {
    return StartAxis(t, 2, to, duration, WorldPosition, SetWorldPosition);
}

// Works in the parent's space, so a parent that moves meanwhile carries the object along, whereas
// Move steers it through world positions.
TweenHandle Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
    return StartValue<Vector3>([&t] { return t.localPosition(); },
                               [&t](const Vector3& v) { t.SetLocalPosition(v); }, to, duration,
                               TweenTarget::Of(t));
}

TweenHandle Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return StartAxis(t, 0, to, duration, LocalPosition, SetLocalPosition);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return StartAxis(t, 1, to, duration, LocalPosition, SetLocalPosition);
}
TweenHandle Tweens::LocalMoveZ(Transform& t, float to, float duration) {
    return StartAxis(t, 2, to, duration, LocalPosition, SetLocalPosition);
}

// Shares its key with Move on the same object, as both write one position. Run together they
// overwrite each other, and a kill on either the transform or the RectTransform stops both.
TweenHandle Tweens::AnchorPos(RectTransform& rt, Vector2 to, float duration) {
    return StartValue<Vector2>([&rt] { return rt.anchoredPosition(); },
                               [&rt](const Vector2& v) { rt.SetAnchoredPosition(v); }, to, duration,
                               TweenTarget::Of(rt));
}

TweenHandle Tweens::AnchorPosX(RectTransform& rt, float to, float duration) {
    return StartValue<float>([&rt] { return rt.anchoredPosition().x; },
                             [&rt](const float& x) {
                                 // Only x is animated; y is read again at each write, so
                                 // AnchorPosY can run alongside. From (10, 40), writing 12 gives
                                 // (12, 40).
                                 rt.SetAnchoredPosition({x, rt.anchoredPosition().y});
                             },
                             to, duration, TweenTarget::Of(rt));
}

TweenHandle Tweens::AnchorPosY(RectTransform& rt, float to, float duration) {
    return StartValue<float>([&rt] { return rt.anchoredPosition().y; },
                             [&rt](const float& y) {
                                 rt.SetAnchoredPosition({rt.anchoredPosition().x, y});
                             },
                             to, duration, TweenTarget::Of(rt));
}

TweenHandle Tweens::Rotate(Transform& t, Vector3 euler, float duration) {
    // A plain ValueTween would go from 350 to 10 degrees by turning back through 340; EulerTween
    // takes the 20 degrees forward.
    return TweenHandle(Start(std::make_shared<EulerTween>(
                                 [&t] { return t.eulerAngles(); },
                                 [&t](const Vector3& v) { t.SetEulerAngles(v); }, euler, duration),
                             TweenTarget::Of(t)));
}

TweenHandle Tweens::LocalRotate(Transform& t, Vector3 euler, float duration) {
    return TweenHandle(
        Start(std::make_shared<EulerTween>([&t] { return t.localEulerAngles(); },
                                           [&t](const Vector3& v) { t.SetLocalEulerAngles(v); },
                                           euler, duration),
              TweenTarget::Of(t)));
}

TweenHandle Tweens::Scale(Transform& t, Vector3 to, float duration) {
    return StartValue<Vector3>([&t] { return t.localScale(); },
                               [&t](const Vector3& v) { t.SetLocalScale(v); }, to, duration,
                               TweenTarget::Of(t));
}

TweenHandle Tweens::Scale(Transform& t, float to, float duration) {
    // All three axes head for the same value, so uneven proportions are lost: (1, 2, 1) scaled to
    // 2 ends at (2, 2, 2).
    return Scale(t, Vector3{to, to, to}, duration);
}

// The target arrives as an interface, so TweenTarget::Of looks for the component behind it at run
// time. If there is none, the owner is null: the tween runs in the current scene and no object's
// destruction ends it.
TweenHandle Tweens::Fade(IAlphaTarget& target, float to, float duration) {
    return StartValue<float>([&target] { return target.GetAlpha(); },
                             [&target](const float& a) { target.SetAlpha(a); }, to, duration,
                             TweenTarget::Of(target));
}

// The setter replaces the whole position, so a MoveX or MoveY on the same transform would compete
// with the jump instead of blending with it.
TweenHandle Tweens::Jump(Transform& t, Vector3 to, float power, int jumps, float duration) {
    return TweenHandle(
        Start(std::make_shared<JumpTween>([&t] { return t.position(); },
                                          [&t](const Vector3& v) { t.SetPosition(v); }, to, power,
                                          jumps, duration),
              TweenTarget::Of(t)));
}

TweenHandle Tweens::LocalJump(Transform& t, Vector3 to, float power, int jumps, float duration) {
    return TweenHandle(
        Start(std::make_shared<JumpTween>([&t] { return t.localPosition(); },
                                          [&t](const Vector3& v) { t.SetLocalPosition(v); }, to,
                                          power, jumps, duration),
              TweenTarget::Of(t)));
}

// Shakes the local position, so the object still follows its parent while shaking.
TweenHandle Tweens::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return StartShake(
        t, duration, strength, vibrato, randomness, fadeOut, [&t] { return t.localPosition(); },
        [&t](const Vector3& v) { t.SetLocalPosition(v); });
}

TweenHandle Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
    // Strength 2 becomes (2, 2, 0), leaving depth alone. Building a Vector3 also selects the other
    // overload; passing the float on would call this function again.
    return ShakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

TweenHandle Tweens::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return StartShake(
        t, duration, strength, vibrato, randomness, fadeOut, [&t] { return t.localEulerAngles(); },
        [&t](const Vector3& v) { t.SetLocalEulerAngles(v); });
}

TweenHandle Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
    // Only z gets a strength, which keeps a flat object turning within its plane: 90 becomes (0,
    // 0, 90).
    return ShakeRotation(t, duration, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
}

TweenHandle Tweens::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    return StartShake(
        t, duration, strength, vibrato, randomness, fadeOut, [&t] { return t.localScale(); },
        [&t](const Vector3& v) { t.SetLocalScale(v); });
}

TweenHandle Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato,
                               float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                      fadeOut);
}

// The empty target places the tween in the current scene, and a kill by target cannot find it
// until SetTarget is called. That call changes only the key and owner; the tween stays with the
// manager chosen here.
TweenHandle Tweens::ToFloat(std::function<float()> getter, std::function<void(float)> setter,
                            float to, float duration) {
    return StartValue<float>(std::move(getter), std::move(setter), to, duration, {});
}

TweenHandle Tweens::ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                              Vector2 to, float duration) {
    return StartValue<Vector2>(std::move(getter), std::move(setter), to, duration, {});
}

TweenHandle Tweens::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                              Vector3 to, float duration) {
    return StartValue<Vector3>(std::move(getter), std::move(setter), to, duration, {});
}

TweenHandle Tweens::ToColor(std::function<Color()> getter, std::function<void(Color)> setter,
                            Color to, float duration) {
    return StartValue<Color>(std::move(getter), std::move(setter), to, duration, {});
}

// The wait is a plain Tween that changes no value, so its completion callback is the whole effect.
// Killing it without completing means the callback does not run.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    auto wait = Start(std::make_shared<Tween>(seconds));
    // With no current scene there is no tween to hold the callback, so it is dropped without being
    // run.
    if (wait) wait->AddOnComplete(std::move(callback));
    return TweenHandle(wait);
}

// Goes round Start because the scene is given, so no lookup can fail and the handle starts out
// filled. The tween has no target, so a kill by object passes it by; cancel it through the handle.
TweenHandle Tweens::DelayedCall(Scene& scene, float seconds, std::function<void()> callback) {
    auto wait = std::make_shared<Tween>(seconds);
    wait->AddOnComplete(std::move(callback));
    scene.tweens().Add(wait);
    return TweenHandle(wait);
}

// Has no target of its own, so unless SetTarget is called, a kill by object reaches only the
// tweens inside it.
SequenceHandle Tweens::NewSequence() {
    return SequenceHandle(Start(std::make_shared<Sequence>()));
}

// Matches by owner rather than key, which is how one call covers the transform and every
// component. As a non-template overload it is preferred to the Kill template for a GameObject,
// whose key alone would miss those tweens.
int Tweens::Kill(const GameObject& object, bool complete) {
    return object.scene().tweens().KillObject(object, complete);
}

int Tweens::KillTarget(TweenTarget target, bool complete) {
    // Repeats the lookup made in Start. For a target without an owner this means the current scene
    // now, so a tween begun under another current scene is not found.
    TweenManager* manager = ManagerFor(target.owner);
    return manager ? manager->KillTarget(target.key, complete) : 0;
}

size_t Tweens::ActiveCount() {
    Scene* scene = Scene::Current();
    // Tweens in scenes other than the current one are not counted.
    return scene ? scene->tweens().ActiveCount() : 0;
}

}  // namespace engine
