/*
 * Holds the tweens of one scene and moves them along with its clock. Add stamps the start time,
 * Step shows or completes each active top-level tween, and Sweep then removes the ended ones. The
 * kill methods share KillMatching, which marks tweens and leaves removal to the next Sweep.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    tween->SetStartTime(scene_.clock().time());
    tweens_.push_back(std::move(tween));
}

void TweenManager::Step() {
    const Clock& clock = scene_.clock();
    // By index up to the count at entry: callbacks may append (those wait for the next frame)
    // but nothing is removed before Sweep, so the raw pointers stay valid.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (!tween->IsActive() || tween->nested()) continue;
        // Due tweens go through Complete, so they show their exact end values however far the
        // frame overshoots.
        if (clock.IsDue(tween->startTime() + tween->FullDuration()))
            tween->Complete();
        else
            tween->GoTo(clock.time() - tween->startTime());
    }
    Sweep();
}

void TweenManager::Sweep() {
    // A nested tween leaves this list too; its sequence holds its own reference.
    std::erase_if(tweens_,
                  [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->nested(); });
}

int TweenManager::KillMatching(const std::function<bool(const Tween&)>& match, bool complete) {
    int count = 0;
    // A completion callback run by Kill(true) may add tweens: iterate over what is there now.
    const size_t size = tweens_.size();
    for (size_t i = 0; i < size; ++i) {
        Tween* tween = tweens_[i].get();
        // A nested tween can stay listed until the next Sweep. It is skipped here because it is
        // reached through its sequence, and would otherwise be counted twice.
        if (!tween->IsActive() || tween->nested()) continue;
        if (match(*tween)) {
            tween->Kill(complete);
            ++count;
        } else if (Sequence* sequence = tween->AsSequence()) {
            count += sequence->KillNested(match, complete);
        }
    }
    return count;
}

int TweenManager::KillTarget(const void* key, bool complete) {
    // Tweens without a target have a null key, so a null argument would match all of them.
    if (!key) return 0;
    return KillMatching([key](const Tween& t) { return t.targetKey() == key; }, complete);
}

int TweenManager::KillObject(const GameObject& object, bool complete) {
    return KillMatching([&object](const Tween& t) { return t.owner() == &object; }, complete);
}

void TweenManager::OnObjectDestroyed(GameObject& object) {
    KillObject(object, false);
}

void TweenManager::OnComponentDestroyed(const Component& component) {
    // The cast yields the address of the whole object, the same key that TweenTarget::Of builds
    // for a component.
    KillTarget(dynamic_cast<const void*>(&component), false);
    if (dynamic_cast<const RectTransform*>(&component)) KillTarget(&component.transform(), false);
}

void TweenManager::KillAll() {
    // Matching every top-level tween means sequences are killed whole; their inner tweens are no
    // longer driven and need no visit.
    KillMatching([](const Tween&) { return true; }, false);
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->IsActive() && !t->nested();
    }));
}

}  // namespace engine
