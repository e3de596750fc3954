/*
 * Starts tweens on transforms and canvas groups and passes their handles back. The transform
 * helpers forward to the tween library with a given or default duration, while showing and hiding
 * a group share one fade routine that also switches its input flags.
 */
#include "shell/AnimationExtension.h"

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

using engine::TweenHandle;
using engine::Tweens;
using engine::Vector3;

TweenHandle AnimationExtension::AnimateLocalPosition(engine::Transform& t, Vector3 pos,
                                                     float speed) {
    return Tweens::LocalMove(t, pos, speed);
}

TweenHandle AnimationExtension::AnimatePosition(engine::Transform& t, Vector3 pos) {
    return Tweens::Move(t, pos, kDefaultTime);
}

TweenHandle AnimationExtension::AnimateLocalRotation(engine::Transform& t, Vector3 rot,
                                                     float speed) {
    // Zero is not negative, so it is passed on as given; only a time below zero selects the
    // default.
    return Tweens::LocalRotate(t, rot, speed < 0 ? kDefaultTime : speed);
}

TweenHandle AnimationExtension::AnimateParentScale(engine::Transform& t, float scaleFactor) {
    // The parent's scale is read once, at the call, so a later change to it does not move the
    // target. With a parent scale of (2, 2, 2) and a factor of 0.5 the target is (1, 1, 1).
    const Vector3 parentScale = t.parent() ? t.parent()->localScale() : Vector3{1, 1, 1};
    return Tweens::Scale(t, parentScale * scaleFactor, kDefaultTime);
}

TweenHandle AnimationExtension::ShowCG(engine::CanvasGroup* cg, float animTime) {
    return cg ? FadeCG(*cg, true, animTime) : TweenHandle();
}

TweenHandle AnimationExtension::HideCG(engine::CanvasGroup* cg, float animTime) {
    return cg ? FadeCG(*cg, false, animTime) : TweenHandle();
}

TweenHandle AnimationExtension::FadeCG(engine::CanvasGroup& cg, bool show, float animTime) {
    // Set before the fade starts, so a group being hidden stops taking input while it is still
    // visible.
    cg.interactable = show;
    cg.blocksRaycasts = show;
    // The group's alpha follows the latest call: an earlier fade still running would fight it
    // and could land last.
    Tweens::Kill(cg);
    return Tweens::Fade(cg, show ? 1.0f : 0.0f, animTime);
}
