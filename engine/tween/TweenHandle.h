#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

// A non-owning name for a tween. It never dangles: once the tween has ended and its owner (the
// scene's TweenManager or a sequence) has let it go, the handle answers "not active" and its
// operations do nothing. An empty handle (no scene to animate in) behaves the same.
//
// The options return the handle, so they chain:
//   Tweens::Move(t, to, 0.3f).SetDelay(0.1f).OnComplete([this] { Land(); });
template <typename Self, typename T>
class BasicTweenHandle {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(const std::shared_ptr<T>& tween) : tween_(tween) {}

    bool IsActive() const {
        auto t = tween_.lock();
        return t && t->IsActive();
    }
    // The same as IsActive: the layer has no pause.
    bool IsPlaying() const { return IsActive(); }
    void Kill(bool complete = false) const {
        if (auto t = tween_.lock()) t->Kill(complete);
    }
    void Complete() const {
        if (auto t = tween_.lock()) t->Complete();
    }
    // Delay plus every loop (infinite for endless loops); 0 for an empty or ended handle.
    double Duration() const {
        auto t = tween_.lock();
        return t ? t->FullDuration() : 0.0;
    }

    Self SetDelay(float seconds) const {
        return With([&](T& t) { t.SetDelay(seconds); });
    }
    Self SetEase(Ease ease) const {
        return With([&](T& t) { t.SetEase(ease); });
    }
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return With([&](T& t) { t.SetLoops(loops, type); });
    }
    Self SetRelative(bool relative = true) const {
        return With([&](T& t) { t.SetRelative(relative); });
    }
    // Callbacks add up; they run in the order they were added.
    Self OnComplete(std::function<void()> callback) const {
        return With([&](T& t) { t.AddOnComplete(std::move(callback)); });
    }
    Self OnUpdate(std::function<void()> callback) const {
        return With([&](T& t) { t.SetOnUpdate(std::move(callback)); });
    }
    // Ties a tween (typically a generic value tween) to a component or object: Kill-by-target
    // finds it, and the object's destruction ends it.
    template <typename Target>
    Self SetTarget(Target& target) const {
        const TweenTarget of = TweenTarget::Of(target);
        return With([&](T& t) { t.SetTarget(of.key, of.owner); });
    }

    std::shared_ptr<T> lock() const { return tween_.lock(); }

protected:
    template <typename Fn>
    Self With(Fn&& fn) const {
        if (auto t = tween_.lock()) fn(*t);
        return static_cast<const Self&>(*this);
    }

    std::weak_ptr<T> tween_;
};

class TweenHandle : public BasicTweenHandle<TweenHandle, Tween> {
public:
    using BasicTweenHandle::BasicTweenHandle;
};

// A handle to a sequence, with the building operations. Tweens added to it leave the scene's
// list and are driven by the sequence from then on.
class SequenceHandle : public BasicTweenHandle<SequenceHandle, Sequence> {
public:
    using BasicTweenHandle::BasicTweenHandle;

    operator TweenHandle() const { return TweenHandle(std::static_pointer_cast<Tween>(lock())); }

    SequenceHandle Append(const TweenHandle& tween) const {
        return With([&](Sequence& s) { s.Append(tween.lock()); });
    }
    SequenceHandle Join(const TweenHandle& tween) const {
        return With([&](Sequence& s) { s.Join(tween.lock()); });
    }
    SequenceHandle Insert(float atTime, const TweenHandle& tween) const {
        return With([&](Sequence& s) { s.Insert(atTime, tween.lock()); });
    }
    SequenceHandle AppendInterval(float seconds) const {
        return With([&](Sequence& s) { s.AppendInterval(seconds); });
    }
    SequenceHandle AppendCallback(std::function<void()> callback) const {
        return With([&](Sequence& s) { s.AppendCallback(std::move(callback)); });
    }
    SequenceHandle InsertCallback(float atTime, std::function<void()> callback) const {
        return With([&](Sequence& s) { s.InsertCallback(atTime, std::move(callback)); });
    }
};

}  // namespace engine
