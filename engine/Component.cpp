/*
 * Drives a component's lifecycle through Call methods that guard each hook with a flag, so
 * repeated calls do no harm. Changes of the enabled and update-wanted state are passed on to the
 * scene's frame list. Delayed calls and routines are kept by the scene under this component as
 * owner, which lets destruction cancel them together.
 */
#include "engine/Component.h"

#include "engine/FrameList.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or on an inactive object only the flag changes; no hook runs.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled) {
        CallOnEnable();
    } else {
        CallOnDisable();
    }
}

void Component::CallAwake() {
    if (awoken_ || destroyed_) return;
    awoken_ = true;
    Awake();
}

void Component::CallOnEnable() {
    if (enabledCalled_ || destroyed_) return;
    // Set before the hook runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    enabledCalled_ = true;
    FrameList& frames = scene().frameList();
    enabledInPass_ = frames.passCount();
    frames.OnEnabled(*this);
    OnEnable();
}

void Component::CallOnDisable() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    scene().frameList().OnMemberMayLeave();
    OnDisable();
}

void Component::SetUpdateWanted(bool wanted) {
    if (updateWanted_ == wanted) return;
    updateWanted_ = wanted;
    // Without an owner there is no scene to tell, so only the flag is kept.
    if (!gameObject_) return;
    if (wanted) {
        scene().frameList().OnUpdateWanted(*this);
    } else {
        scene().frameList().OnMemberMayLeave();
    }
}

void Component::CallStart() {
    if (started_) return;
    started_ = true;
    Start();
}

void Component::CallOnDestroy() {
    if (destroyed_) return;
    // OnDisable comes before the cancelling below, so delayed calls it schedules are dropped as
    // well.
    CallOnDisable();
    const bool wasAwoken = awoken_;
    // From here on isActiveAndEnabled is false, so StartCoroutine returns an empty handle, even
    // from OnDestroy.
    destroyed_ = true;
    StopAllCoroutines();
    CancelInvoke();
    // A component that never awoke gets no OnDestroy.
    if (wasAwoken) OnDestroy();
}

void Component::Invoke(std::string name, std::function<void()> action, float seconds) {
    scene().invokes().Schedule(this, std::move(name), std::move(action), seconds);
}

void Component::CancelInvoke() { scene().invokes().Cancel(this); }
void Component::CancelInvoke(const std::string& name) { scene().invokes().Cancel(this, name); }
bool Component::IsInvoking(const std::string& name) const {
    return scene().invokes().IsPending(this, name);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) return {};
    return scene().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { scene().routines().Stop(handle); }
void Component::StopAllCoroutines() { scene().routines().StopAll(this); }

void Component::RegisterMessage(const std::string& message, std::function<void()> handler) {
    messages_.emplace_back(message, std::move(handler));
}

bool Component::ReceiveMessage(const std::string& message) {
    // Every handler registered under the name runs, in registration order; the result is false
    // when none matches.
    bool taken = false;
    for (auto& [name, handler] : messages_) {
        if (name == message) {
            handler();
            taken = true;
        }
    }
    return taken;
}

}  // namespace engine
