#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

// Position, rotation and scale of a scene object relative to its parent, and the ordered
// children. Every object has exactly one; it is the object's first component.
class Transform : public Cloneable<Transform> {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        ForgetWorldPlacement();
    }
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 degrees);
    // Kept beside the Euler angles it is made from, so that reading it costs nothing.
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { SetLocalEulerAngles(q.EulerAngles()); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        ForgetWorldPlacement();
    }

    // World values. The world position is remembered until something changes at this transform
    // or above it; it is the very value the step-by-step product gives.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the tree (exact when no rotation skews it).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    // Vector from local to world without translation, scale included.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 up() const { return TransformDirection({0, 1, 0}); }
    Vector3 right() const { return TransformDirection({1, 0, 0}); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const { return siblingIndex_; }
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    Transform* root();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // For values worked out from the world placement (position, rotation, scale of this
    // transform and those above it) and kept: a number that changes whenever that placement
    // may have changed, once a keeper has asked for it. A keeper stores the number beside its
    // value and makes the value again when the number differs.
    uint64_t PlacementStamp() const;
    // Something beside the transform that world values depend on changed (a rectangle's size):
    // what is kept here and below is worked out again.
    void PlacementChanged() { ForgetWorldPlacement(); }

private:
    friend class Scene;
    friend class GameObject;

    void DetachFromParent();
    void AttachTo(Transform* parent, int index);
    // The world rotation of this transform and of everything below it has to be worked out
    // again. A transform whose cache is stale has stale ones below it, so the walk stops at
    // the first one already marked.
    void ForgetWorldRotation();
    // The world placement of this transform and of everything below it may have changed: kept
    // values are made again. Only transforms that keep something, or have something kept
    // below them, are visited.
    void ForgetWorldPlacement() {
        if (placementKept_) ForgetKeptPlacements();
    }
    void ForgetKeptPlacements();
    // Notes that this transform keeps a value, up to the first parent already noted.
    void NotePlacementKept() const;
    static bool SameBits(Vector3 a, Vector3 b);
    // Renumbers siblings[from, end) after an insert or a removal.
    static void RenumberSiblings(const std::vector<Transform*>& siblings, size_t from);

    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Quaternion localRotation_{};
    // The product of the local rotations from the root down, while worldRotationStale_ is off.
    mutable Quaternion worldRotation_{};
    mutable bool worldRotationStale_ = true;
    Vector3 localScale_{1, 1, 1};
    // Something at this transform or below it keeps a value made from the world placement; on
    // a change here the walk down goes through this transform. Off means nothing below keeps
    // anything, so a change costs nothing.
    mutable bool placementKept_ = false;
    mutable bool worldPositionKnown_ = false;
    mutable Vector3 worldPosition_{};
    mutable uint64_t placementStamp_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The place among the parent's children (or the scene's roots), kept by every insert and
    // removal there, so that asking for it costs nothing.
    int siblingIndex_ = 0;
};

}  // namespace engine
