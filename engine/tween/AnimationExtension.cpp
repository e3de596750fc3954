/*
 * Forwards each short form to the matching Tweens call, filling in the default time where the
 * caller gives none. Showing and hiding a group share FadeCG, which differs only in the flag value
 * and the target alpha.
 */
#include "engine/tween/AnimationExtension.h"

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

TweenHandle AnimationExtension::AnimateLocalPosition(Transform& t, Vector3 pos, float speed) {
    return Tweens::LocalMove(t, pos, speed);
}

TweenHandle AnimationExtension::AnimatePosition(Transform& t, Vector3 pos) {
    return Tweens::Move(t, pos, kDefaultTime);
}

TweenHandle AnimationExtension::AnimateLocalRotation(Transform& t, Vector3 rot, float speed) {
    // Zero is passed on as given; only negative times become 0.25.
    return Tweens::LocalRotate(t, rot, speed < 0 ? kDefaultTime : speed);
}

TweenHandle AnimationExtension::AnimateParentScale(Transform& t, float scaleFactor) {
    // The parent's scale is read once, now, so later changes to it are not followed. A parent at 2
    // with factor 0.5 gives a target of 1.
    const Vector3 parentScale = t.parent() ? t.parent()->localScale() : Vector3{1, 1, 1};
    return Tweens::Scale(t, parentScale * scaleFactor, kDefaultTime);
}

TweenHandle AnimationExtension::ShowCG(CanvasGroup* cg, float animTime) {
    return cg ? FadeCG(*cg, true, animTime) : TweenHandle();
}

TweenHandle AnimationExtension::HideCG(CanvasGroup* cg, float animTime) {
    return cg ? FadeCG(*cg, false, animTime) : TweenHandle();
}

TweenHandle AnimationExtension::FadeCG(CanvasGroup& cg, bool show, float animTime) {
    cg.interactable = show;
    cg.blocksRaycasts = show;
    // The group's alpha follows the latest call: an earlier fade still running would fight it
    // and could land last.
    Tweens::Kill(cg);
    return Tweens::Fade(cg, show ? 1.0f : 0.0f, animTime);
}

}  // namespace engine
