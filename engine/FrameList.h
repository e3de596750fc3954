#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Scene;
class Transform;

// The components a scene's frame has to call: those not yet started and those with a
// per-frame step that want it. A component joins when it becomes active and enabled (OnEnable)
// or asks for its Update again, and leaves at the next frame after it no longer needs a call,
// so the frame never walks the whole tree nor passes over resting components.
//
// Calls run in hierarchy order (roots in order, each object before its children, components
// in the order they were added). The order is worked out again, from the members' own places
// in the tree, only when a member joined or a move in the tree carried a member along; members
// that leave are just taken out, which keeps the others in order.
class FrameList {
public:
    explicit FrameList(Scene& scene) : scene_(scene) {}
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;

    // Start for the members that have not started, then Update for every member, each only
    // while it is active and enabled.
    void Run();

    // The component became active and enabled.
    void OnEnabled(Component& component);
    // The component asked for its Update again.
    void OnUpdateWanted(Component& component);
    // A member may no longer need a call (switched off, at rest): looked at before the next
    // frame.
    void OnMemberMayLeave() { prune_ = true; }
    // The transform is being moved in the tree (new parent or place among its siblings).
    void OnTreeMove(const Transform& moved);
    // The component is being destroyed.
    void Forget(Component& component);

    // Counts update passes, so a component can tell whether it was enabled before this one.
    uint64_t passCount() const { return passCount_; }
    size_t memberCount() const { return members_.size(); }

private:
    struct Entry {
        Component* component;
        size_t keyBegin;  // in keys_
        size_t keyLength;
    };

    void Join(Component& component);
    void Prune();
    void Reorder();
    void RefreshKeys();
    // Appends the component's place in the tree to keys_: one value per object from its root
    // down (sibling index + 1), a 0, then its index among the object's components.
    Entry MakeEntry(Component& component);
    bool Before(const Entry& a, const Entry& b) const;
    bool InOrder(const Component& component) const;
    void InsertIntoRunningPass(Component& component);

    Scene& scene_;
    std::vector<Component*> members_;
    std::vector<Entry> order_;
    std::vector<int> keys_;
    bool orderStale_ = false;
    bool prune_ = false;
    bool running_ = false;
    // The entry being called while a pass runs; entries inserted or removed before it move it.
    std::ptrdiff_t cursor_ = 0;
    uint64_t passCount_ = 0;
};

}  // namespace engine
