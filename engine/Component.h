#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Routine;
class RoutineHandle;

// Maps originals to their copies while an object tree is copied, so that a copied component can
// point at the copies of objects inside the same tree.
class CloneMap;

// Base of everything that lives on a scene object. The scene calls the lifecycle steps:
// Awake once when the object is first active, OnEnable/OnDisable on each change of being active
// and enabled, Start once before the first Update, Update once per frame, OnDestroy at the end.
class Component {
public:
    Component() = default;
    // Copies carry the data fields only; the owner and the lifecycle state are the copy's own.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *gameObject_; }
    // On an object yet (a component made apart is not until the object adopts it).
    bool attached() const { return gameObject_ != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // A deep copy of this component's data (see Cloneable).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on the copy after the whole tree was copied; repoint references here.
    virtual void RemapReferences(const CloneMap&) {}

    // Delayed call of an operation of this component after `seconds` of game time.
    // `name` identifies the call for CancelInvoke(name) and IsInvoking(name).
    void Invoke(std::string name, std::function<void()> action, float seconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Step routines run while the component lives and its object stays active.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Named messages (SendMessage/BroadcastMessage). Register in Awake; receivers are optional.
    void RegisterMessage(const std::string& message, std::function<void()> handler);
    bool ReceiveMessage(const std::string& message);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base does nothing and notes that this class has no per-frame step, so the frame loop
    // stops calling it. An override must not call Component::Update().
    virtual void Update() { updateIsEmpty_ = true; }
    // A component whose Update has nothing to do for a while says so, and the frame loop
    // passes it by until it asks again. Asking while the frame's updates run still reaches
    // this frame's Update when the component comes later in the frame's order, as if it had
    // been called all along. Only a component whose Update would do nothing may step out.
    void SetUpdateWanted(bool wanted);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class FrameList;

    void Attach(GameObject* owner) { gameObject_ = owner; }
    void CallAwake();
    void CallOnEnable();
    void CallOnDisable();
    void CallStart();
    void CallUpdate() { Update(); }
    // Started and known to have no per-frame step, or resting: the frame loop can pass it by.
    bool NeedsNoFrameCall() const { return started_ && (updateIsEmpty_ || !updateWanted_); }
    void CallOnDestroy();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool updateIsEmpty_ = false;
    bool updateWanted_ = true;
    // In the scene's set of components the frame loop looks at (FrameList).
    bool inFrameList_ = false;
    // The scene's update pass count when OnEnable last ran.
    uint64_t enabledInPass_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

// Implements Clone() for a component class by copy construction:
//   class Card : public Cloneable<Card, Draggable> { ... };
template <typename Self, typename Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace engine
